// The month balance table is read three ways, each with a rule of its own for a row that
// lacks a value: the processing and the archive refuse the table, TALMER's balance pages
// end at that row, KESTRA reads the row with 0 for a missing amount. One table, read by
// all three, keeps the three rules apart. An amount that is no number (a text, a blob) is
// refused by all three alike: they read a stored amount one way.
#include <gtest/gtest.h>

#include "accounting/processing/month_balance.h"
#include "accounting/reports/balance_report.h"
#include "common/months.h"
#include "common/stored_amount.h"
#include "platform/db.h"
#include "kestra/kestra_fixture.h"
#include "kestra/monthly/report_rows.h"
#include "support/stored_amounts.h"

namespace {

// MARTIE: a row of amounts, a row without its account, a row without an amount, a row of
// amounts.
void fillMarch(const kestratest::Book& book)
{
    book.balance(QStringLiteral("MARTIE_BAL"), {{" 401 ", 10.005, 0, 0, 0}});
    auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
    db->exec(QStringLiteral("INSERT INTO \"MARTIE_BAL\" (CONT, IND, INC, RUD, RUC) "
                            "VALUES (NULL, 5, 0, 0, 0), ('5311', NULL, 1, 0, 0), "
                            "('602', 1, 2, 3, 4)"));
}

class MonthBalanceReaders : public ::testing::Test {
protected:
    void SetUp() override { fillMarch(book); }

    kestratest::Book book;
};

TEST_F(MonthBalanceReaders, EachReaderKeepsItsOwnRuleForAMissingValue)
{
    // KESTRA: every row, the account as stored, a missing amount 0, no rounding.
    const QVector<kestra::SourceRow> kestraRows =
        kestra::ReadMonthBalance(book.path(), QStringLiteral("MARTIE_BAL"));
    ASSERT_EQ(kestraRows.size(), 4);
    EXPECT_EQ(kestraRows[0].account, QStringLiteral(" 401 "));
    EXPECT_DOUBLE_EQ(kestraRows[0].ind, 10.005);
    EXPECT_TRUE(kestraRows[1].nullAccount);
    EXPECT_DOUBLE_EQ(kestraRows[1].ind, 5);
    EXPECT_FALSE(kestraRows[2].nullAccount);
    EXPECT_DOUBLE_EQ(kestraRows[2].ind, 0);
    EXPECT_DOUBLE_EQ(kestraRows[2].inc, 1);
    EXPECT_EQ(kestraRows[3].account, QStringLiteral("602"));

    auto db = platform::Database::open(book.dir().file("TALMER.MDB"),
                                       platform::Database::Mode::ReadOnly);

    // TALMER's balance pages: the rows before the first one with a missing value, the
    // account trimmed and the amounts rounded, and the table marked incomplete.
    const talmer::BalanceRows pageRows = talmer::ReadBalanceRows(*db, *common::findMonth("MARTIE"));
    EXPECT_FALSE(pageRows.complete);
    ASSERT_EQ(pageRows.rows.size(), 1);
    EXPECT_EQ(pageRows.rows[0].account, QStringLiteral("401"));
    EXPECT_DOUBLE_EQ(pageRows.rows[0].ind, 10.01);

    // The processing (and the archive through it): the table cannot be read.
    QVector<common::BalanceRow> processingRows;
    EXPECT_EQ(talmer::ReadMonthBalance(*db, QStringLiteral("MARTIE_BAL"), processingRows),
              talmer::MonthBalanceRead::Unreadable);
}

TEST(MonthBalanceReadersOfAmounts, EveryReaderRefusesAnAmountThatIsNoNumber)
{
    for (const testsupport::NoNumberAmount& amount : testsupport::kNoNumberAmounts) {
        for (const char* column : testsupport::kBalanceAmountColumns) {
            SCOPED_TRACE(std::string(amount.label) + " in " + column);
            kestratest::Book book;
            fillMarch(book);
            ASSERT_TRUE(testsupport::StoreNoNumberAmount(book.dir().file("TALMER.MDB"),
                                                         QStringLiteral("MARTIE_BAL"),
                                                         QStringLiteral("401"), column, amount));
            EXPECT_THROW(kestra::ReadMonthBalance(book.path(), QStringLiteral("MARTIE_BAL")),
                         common::StoredAmountRefused);
            auto db = platform::Database::open(book.dir().file("TALMER.MDB"),
                                               platform::Database::Mode::ReadOnly);
            EXPECT_THROW(talmer::ReadBalanceRows(*db, *common::findMonth("MARTIE")),
                         common::StoredAmountRefused);
            QVector<common::BalanceRow> processingRows;
            EXPECT_EQ(talmer::ReadMonthBalance(*db, QStringLiteral("MARTIE_BAL"), processingRows),
                      talmer::MonthBalanceRead::Unreadable);
        }
    }
}

}  // namespace
