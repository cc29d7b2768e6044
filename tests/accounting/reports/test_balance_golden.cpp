// The analytic and synthetic balance pages (both layouts, text and browser page, whole and
// cut short by a month without rows or a row without values) against their golden copies.
#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/synthetic_balance.h"
#include "test_golden_pages.h"

using namespace talmer;
using goldentest::checkPage;

TEST(PageGolden, BalancePages)
{
    goldentest::GoldenBook book;
    book.fillBook();
    const struct {
        const char* name;
        BalanceLayout layout;
    } layouts[] = {{"names", BalanceLayout::WithNames}, {"codes", BalanceLayout::WithoutNames}};
    for (const auto& l : layouts) {
        const QString suffix = QString::fromLatin1(l.name);
        ASSERT_EQ(WriteAnalyticPage(book.path(), QStringLiteral("MARTIE"), l.layout), PageResult::Written);
        checkPage(QStringLiteral("bala_") + suffix + QStringLiteral(".txt"), book.dir().read("TIPAR.TXT"));
        ASSERT_EQ(WriteAnalyticExport(book.path(), QStringLiteral("MARTIE"), l.layout), PageResult::Written);
        checkPage(QStringLiteral("bala_") + suffix + QStringLiteral(".htm"), book.dir().read("TIPAR.HTM"));
        for (const char* level : {"1", "3"}) {
            const QString name = QStringLiteral("sintetic") + QString::fromLatin1(level) + u'_' + suffix;
            ASSERT_EQ(WriteSyntheticPage(book.path(), QStringLiteral("MARTIE"), QString::fromLatin1(level),
                                         QStringLiteral("SINTETICĂ <grad>"), l.layout),
                      PageResult::Written);
            checkPage(name + QStringLiteral(".txt"), book.dir().read("TIPAR.TXT"));
            ASSERT_EQ(WriteSyntheticExport(book.path(), QStringLiteral("MARTIE"), QString::fromLatin1(level),
                                           QStringLiteral("SINTETICĂ <grad>"), l.layout),
                      PageResult::Written);
            checkPage(name + QStringLiteral(".htm"), book.dir().read("TIPAR.HTM"));
        }
    }
}

// A month whose balance table holds no rows, and one whose rows stop at a row without
// values: the analytic page keeps what was written (its blank head lines included).
TEST(PageGolden, IncompleteBalancePages)
{
    goldentest::GoldenBook book;
    book.fill(QStringLiteral("APRILIE_BAL"), {});
    book.fill(QStringLiteral("MAI_BAL"), {{"101", 0, 1000, 0, 0}, {"401", 0, 450, 300.35, 0}});
    auto db = platform::Database::open(book.dir().file(QStringLiteral("TALMER.MDB")));
    db->exec(QStringLiteral("INSERT INTO \"MAI_BAL\" (CONT, IND) VALUES ('5311', 1)"));
    db->exec(QStringLiteral("INSERT INTO \"MAI_BAL\" (CONT, IND, INC, RUD, RUC) VALUES ('704', 1, 2, 3, 4)"));
    for (const char* month : {"APRILIE", "MAI"}) {
        ASSERT_EQ(WriteAnalyticPage(book.path(), QString::fromLatin1(month), BalanceLayout::WithNames),
                  PageResult::NoData);
        checkPage(QStringLiteral("bala_") + QString::fromLatin1(month) + QStringLiteral(".txt"),
                  book.dir().read("TIPAR.TXT"));
        ASSERT_EQ(WriteSyntheticPage(book.path(), QString::fromLatin1(month), QStringLiteral("1"),
                                     QStringLiteral("S"), BalanceLayout::WithNames),
                  PageResult::NoData);
        checkPage(QStringLiteral("sintetic_") + QString::fromLatin1(month) + QStringLiteral(".txt"),
                  book.dir().read("TIPAR.TXT"));
    }
}
