// Running balances of cash and bank books: plain and rounded forms on small books with
// exact values, template rows walked with the appended ones, empty amounts.
#include "fixtures.h"

#include "updater/accounting/running_balance.h"

#include <gtest/gtest.h>

namespace {

using namespace updatertest;
using updater::BalanceForm;
using updater::RecomputeRunningBalance;

struct BookCase {
    const char* name;
    BalanceForm form;
    std::vector<const char*> inserts;  // (DEBIT, CREDIT, SOLD, ORDINEA) values
    QStringList expected;              // SOLD|ORDINEA per row
};

TEST(RunningBalanceTest, BalancesAndOrderNumbersFollowTableOrder)
{
    const BookCase cases[] = {
        {"three rows, plain", BalanceForm::Plain, {"100,0,5,9", "0,30,5,9", "20.5,0,5,9"},
         {"100.0|1", "70.0|2", "90.5|3"}},
        {"three rows, rounded", BalanceForm::Rounded, {"100,0,5,9", "0,30,5,9", "20.5,0,5,9"},
         {"100.0|1", "70.0|2", "90.5|3"}},
        {"one row below zero", BalanceForm::Plain, {"0,50,NULL,NULL"}, {"-50.0|1"}},
        {"rounded carries the rounded balance", BalanceForm::Rounded, {"10.004,0,0,0", "0.004,0,0,0"},
         {"10.0|1", "10.0|2"}},
        {"plain keeps every digit", BalanceForm::Plain, {"10.004,0,0,0", "0.004,0,0,0"},
         {"10.004|1", "10.008|2"}},
        {"rounded bank book", BalanceForm::Rounded, {"100,0,1,1", "0,30.456,1,1", "0.1,0,1,1"},
         {"100.0|1", "69.54|2", "69.64|3"}},
        {"half-cent rows never add up", BalanceForm::Rounded,
         {"0.004,0,NULL,NULL", "0.004,0,NULL,NULL", "0.004,0,NULL,NULL"}, {"0.0|1", "0.0|2", "0.0|3"}},
        {"an empty amount counts as 0, rounded", BalanceForm::Rounded,
         {"10,0,NULL,NULL", "NULL,5,7,NULL", "1,0,NULL,NULL", "NULL,NULL,NULL,NULL", "2,0,NULL,NULL"},
         {"10.0|1", "5.0|2", "6.0|3", "6.0|4", "8.0|5"}},
        {"an empty amount counts as 0, plain", BalanceForm::Plain,
         {"10,0,NULL,NULL", "0,NULL,NULL,NULL", "NULL,NULL,3,NULL", "20,0,NULL,NULL", "' ',5,NULL,NULL"},
         {"10.0|1", "10.0|2", "10.0|3", "30.0|4", "25.0|5"}},
        {"an amount that is no number keeps the row's balance", BalanceForm::Plain,
         {"10,0,NULL,NULL", "'x',5,7,NULL", "1,0,NULL,NULL"}, {"10.0|1", "7.0|2", "8.0|3"}},
        // A stored text led by U+FEFF, which no reader shows, spells the number after it.
        {"an amount after U+FEFF is the number it spells", BalanceForm::Plain,
         {"10,0,NULL,NULL", "CAST(x'efbbbf35' AS TEXT),0,7,NULL", "1,0,NULL,NULL"},
         {"10.0|1", "15.0|2", "16.0|3"}},
        // Blanks and U+FEFF before it, in either order: still the number it spells.
        {"an amount after blanks and U+FEFF is the number it spells", BalanceForm::Plain,
         {"10,0,NULL,NULL", "CAST(x'2020efbbbf35' AS TEXT),0,7,NULL", "0,CAST(x'efbbbf203120' AS TEXT),NULL,NULL"},
         {"10.0|1", "15.0|2", "14.0|3"}},
        // The row's own balance is empty, so there is none to go on from: the book keeps the
        // balance it had, it does not start again from 0.
        {"an amount that is no number beside an empty balance", BalanceForm::Plain,
         {"10,0,NULL,NULL", "'x',5,NULL,NULL", "1,0,NULL,NULL"}, {"10.0|1", "~|2", "11.0|3"}},
        {"an amount that is no number beside a blank balance", BalanceForm::Rounded,
         {"10,0,NULL,NULL", "0,'x',' ',NULL", "1,0,NULL,NULL"}, {"10.0|1", " |2", "11.0|3"}},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir(false);
        const QString path = dir.file("BOOK.MDB");
        {
            auto db = platform::Database::create(path);
            db->exec("CREATE TABLE CASA (DEBIT DOUBLE, CREDIT DOUBLE, SOLD DOUBLE, ORDINEA LONG)");
            for (const char* values : c.inserts)
                db->exec(QStringLiteral("INSERT INTO CASA VALUES (%1)").arg(QLatin1String(values)));
            RecomputeRunningBalance(*db, "casa", c.form);
        }
        EXPECT_EQ(rows(path, "CASA", "SOLD, ORDINEA"), c.expected);
    }
}

// A row whose save the table refuses (a rule against one of its two fields) keeps what it
// held, SOLD and ORDINEA both; the walk goes on with the balance computed for it.
TEST(RunningBalanceTest, ARefusedSaveKeepsTheWholeRow)
{
    const char* const rules[] = {
        "CREATE TRIGGER no_minus BEFORE UPDATE OF SOLD ON CASA WHEN new.SOLD < 0 "
        "BEGIN SELECT RAISE(ABORT, 'sold negativ'); END",
        "CREATE TRIGGER no_two BEFORE UPDATE OF ORDINEA ON CASA WHEN new.ORDINEA = 2 "
        "BEGIN SELECT RAISE(ABORT, 'ordinea 2'); END",
    };
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        testsupport::TempWorkdir dir(false);
        const QString path = dir.file("BOOK.MDB");
        {
            auto db = platform::Database::create(path);
            db->exec("CREATE TABLE CASA (DEBIT DOUBLE, CREDIT DOUBLE, SOLD DOUBLE, ORDINEA LONG)");
            db->exec("INSERT INTO CASA VALUES (100, 0, 5, 9), (0, 130, 5, 9), (50, 0, 5, 9)");
            db->exec(QString::fromLatin1(rule));
            RecomputeRunningBalance(*db, "CASA", BalanceForm::Plain);
        }
        EXPECT_EQ(rows(path, "CASA", "SOLD, ORDINEA"), (QStringList{"100.0|1", "5.0|9", "20.0|3"}));
    }
}

TEST(RunningBalanceTest, AMissingColumnLeavesTheOtherOneWritten)
{
    testsupport::TempWorkdir dir(false);
    const QString path = dir.file("BOOK.MDB");
    {
        auto db = platform::Database::create(path);
        db->exec("CREATE TABLE A (DEBIT DOUBLE, CREDIT DOUBLE, ORDINEA LONG)");
        db->exec("CREATE TABLE B (DEBIT DOUBLE, CREDIT DOUBLE, SOLD DOUBLE)");
        db->exec("INSERT INTO A VALUES (1, 0, 7), (2, 0, 7)");
        db->exec("INSERT INTO B VALUES (1, 0, 7), (2, 0, 7)");
        RecomputeRunningBalance(*db, "A", BalanceForm::Rounded);
        RecomputeRunningBalance(*db, "B", BalanceForm::Rounded);
    }
    EXPECT_EQ(rows(path, "A", "ORDINEA"), (QStringList{"1", "2"}));
    EXPECT_EQ(rows(path, "B", "SOLD"), (QStringList{"1.0", "3.0"}));
}

}  // namespace
