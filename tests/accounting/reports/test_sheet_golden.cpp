// The account sheet's pages (one account, an account outside the chart, an account
// without rows, every account; text and browser page) against their golden copies.
#include "accounting/reports/account_sheet.h"
#include "test_golden_pages.h"

using namespace talmer;
using goldentest::checkPage;

namespace {

// Builds the request for the March 2004 period, with its dates in day-month-year form; the account
// and the account list pass through unchanged, so each case below differs only in its account.
SheetRequest request(const goldentest::GoldenBook& book, const QString& account, const QStringList& list)
{
    SheetRequest r;
    r.periodStart = QStringLiteral("01-03-2004");
    r.periodEnd = QStringLiteral("31-03-2004");
    r.account = account;
    r.accountList = list;
    // The chart is read from the book's folder for each request, so it is the one that GoldenBook
    // wrote from kChart.
    r.chart = common::ReadChart(book.path());
    return r;
}

}  // namespace

TEST(PageGolden, AccountSheets)
{
    goldentest::GoldenBook book;
    book.fillBook();
    // The extraction runs once, before any page; its account list goes into the request of every
    // case, and the test stops unless its status is Done.
    const PeriodExtraction extraction =
        ExtractAccountSheetPeriod(*book.db, book.path(), "01-03-2004", "31-03-2004");
    ASSERT_EQ(extraction.status, PeriodExtraction::Status::Done);
    // " 5121 " keeps its surrounding spaces. 9999 appears only in a note and is not in kChart.
    // 6028 has no note and is not in kChart. "TOATE CONTURILE" asks for the sheet of every
    // account.
    const struct {
        const char* name;
        QString account;
    } cases[] = {
        {"fisa_5311", QStringLiteral("5311")},
        {"fisa_5121", QStringLiteral(" 5121 ")},
        {"fisa_9999", QStringLiteral("9999")},
        {"fisa_none", QStringLiteral("6028")},
        {"fisa_all", QStringLiteral("TOATE CONTURILE")},
    };
    for (const auto& c : cases) {
        const SheetRequest r = request(book, c.account, extraction.accounts);
        // Each writer overwrites TIPAR.TXT or TIPAR.HTM in the book's folder, so each page is read
        // right after its writer runs and before the next case writes over it.
        WriteAccountSheetText(*book.db, book.path(), r);
        checkPage(QString::fromLatin1(c.name) + QStringLiteral(".txt"), book.dir().read("TIPAR.TXT"));
        WriteAccountSheetHtml(*book.db, book.path(), r);
        checkPage(QString::fromLatin1(c.name) + QStringLiteral(".htm"), book.dir().read("TIPAR.HTM"));
    }
}

