// Redenomination at 10,000 to 1 with the rounding differences booked on the difference
// account, from a month and from the archive, and the reload of a month balance from
// its work-area file.
#include "accounting/archive/redenomination.h"
#include "archive_fixture.h"
#include "common/money.h"
#include "platform/db.h"
#include "support/amount_limits.h"

#include <gtest/gtest.h>

using namespace talmer;
using archivetest::Bal;
using archivetest::Book;

// Each old amount is divided by 10,000 and rounded to the cent on its own, halves away from zero:
// 149 gives 0.0149, hence 0.01; 50 gives 0.005, hence 0.01; -50 gives -0.01; 123456789 gives
// 12345.6789, hence 12345.68.
TEST(Redenomination, AmountsAreDividedAndRoundedOneByOne)
{
    const struct {
        double old;
        double expected;
    } cases[] = {{500, 0.05}, {149, 0.01}, {49, 0}, {50, 0.01},
                 {567, 0.06}, {549, 0.05}, {-50, -0.01}, {123456789, 12345.68}};
    // Streaming c.old names the failing case, which EXPECT_DOUBLE_EQ alone would not.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RedenominatedAmount(c.old), c.expected) << c.old;
}

// Traced: 101 gives IND 0.06 and RUD 0.05, 401 gives INC 0.05 and RUC 0.01, and SMALL rounds to
// zeros yet is kept while the all-zero ZERO row is left out. Debit 0.06 against credit 0.05 puts
// 0.01 on INC of a new 473 row, and RUD 0.05 against RUC 0.01 puts 0.04 on its RUC.
TEST(Redenomination, MonthBalanceWithDifferencesBookedOnANewLastRow)
{
    Book book;
    book.balance("MARTIE_BAL", {{"101", 567, 0, 500, 0},
                                {"401", 0, 549, 0, 149},
                                {"ZERO", 0, 0, 0, 0},
                                {"SMALL", 12, 0, 30, 0}});
    // This row must be gone after each run: the converted table is emptied, not added to.
    book.balance("DENOMINARE_BAL", {{"OLD", 1, 2, 3, 4}});
    const QStringList expected{"101|0.0600|0.0000|0.0500|0.0000", "401|0.0000|0.0500|0.0000|0.0100",
                               "SMALL|0.0000|0.0000|0.0000|0.0000",
                               "473|0.0000|0.0100|0.0000|0.0400"};
    // A second run on the same month gives the same four rows, so running again adds no second
    // difference row.
    for (int run = 0; run < 2; ++run) {
        auto db = book.open();
        // The difference account is trimmed, so " 473 " books on 473.
        ASSERT_TRUE(RedenominateMonth(*db, common::monthAt(3), " 473 "));
        db.reset();
        EXPECT_EQ(book.balanceRows("DENOMINARE_BAL"), expected) << "run " << run;
    }
}

// The source's own 473 row takes the difference in place: INC 20000 becomes 2.00 and 101 gives IND
// 0.06, so credit exceeds debit by 1.94, which lands on IND of that first row instead of an
// appended one.
TEST(Redenomination, DifferenceAccountInTheSourceKeepsItsPlace)
{
    Book book;
    book.balance("MARTIE_BAL", {{"473", 0, 20000, 0, 0}, {"101", 567, 0, 0, 0}});
    auto db = book.open();
    ASSERT_TRUE(RedenominateMonth(*db, common::monthAt(3), "473"));
    db.reset();
    EXPECT_EQ(book.balanceRows("DENOMINARE_BAL"),
              (QStringList{"473|1.9400|2.0000|0.0000|0.0000", "101|0.0600|0.0000|0.0000|0.0000"}));
}

TEST(Redenomination, RefusalsLeaveTheConvertedTable)
{
    Book book;
    // An unbalanced table left by an earlier run: a refused run neither empties it nor
    // books anything on it.
    book.balance("DENOMINARE_BAL", {{"OLD", 1, 0, 0, 0}});
    // Its only record holds three values, so the memo ends inside a record.
    book.archivedBalance("2005-05-01", "\"401\",1,2\r\n");
    auto db = book.open();
    EXPECT_FALSE(RedenominateMonth(*db, common::monthAt(3), "473"));  // no rows
    EXPECT_EQ(RedenominateArchived(*db, "06", "2005", "473"), RedenominationResult::NotFound);
    EXPECT_EQ(RedenominateArchived(*db, "05", "2005", "473"), RedenominationResult::Unreadable);
    db.reset();
    EXPECT_EQ(book.balanceRows("DENOMINARE_BAL"), QStringList{"OLD|1.0000|0.0000|0.0000|0.0000"});
}

// Only the first of two memos of the month is read, as SECOND never shows. The year is trimmed,
// the blank line skipped, the account cut to 15 characters and stripped of trailing spaces, and
// the all-zero Z row left out. 10000 becomes 1.00 on both sides, so no 473 row is added.
TEST(Redenomination, ArchivedBalanceOfTheMonth)
{
    Book book;
    book.archivedBalance("2005-06-01", "\"ABCDEFGHIJKLMNOPQ\",10000,0,0,0\r\n\r\n"
                                       "\"401            \",0,10000,0,0\r\n\"Z\",0,0,0,0\r\n");
    book.archivedBalance("2005-06-01", "\"SECOND\",50000,0,0,0\r\n");
    auto db = book.open();
    ASSERT_EQ(RedenominateArchived(*db, "06", "2005 ", "473"), RedenominationResult::Done);
    db.reset();
    EXPECT_EQ(book.balanceRows("DENOMINARE_BAL"),
              (QStringList{"ABCDEFGHIJKLMNO|1.0000|0.0000|0.0000|0.0000",
                           "401|0.0000|1.0000|0.0000|0.0000"}));
}

// Settlement on an already converted table: equal debit and credit totals add nothing, and an
// empty table stays empty. In the noise case 0.1 plus 0.2 differs from 0.3 only in binary floating
// point, so a 473 row is still appended, with amounts that round to zeros. An existing 473 row
// takes the difference on top of its own amount (1 plus 0.5); with two such rows, the first one
// does.
TEST(RoundingSettlement, Cases)
{
    const struct {
        const char* name;
        std::initializer_list<Bal> rows;
        const char* account;
        QStringList expected;
    } cases[] = {
        {"balanced", {{"A", 1, 0, 2, 0}, {"B", 0, 1, 0, 2}}, "473",
         {"A|1.0000|0.0000|2.0000|0.0000", "B|0.0000|1.0000|0.0000|2.0000"}},
        {"empty", {}, "473", {}},
        {"noise below a hundredth books 0",
         {{"A", 0.1, 0, 0, 0}, {"B", 0.2, 0, 0, 0}, {"C", 0, 0.3, 0, 0}},
         "473",
         {"A|0.1000|0.0000|0.0000|0.0000", "B|0.2000|0.0000|0.0000|0.0000",
          "C|0.0000|0.3000|0.0000|0.0000", "473|0.0000|0.0000|0.0000|0.0000"}},
        {"first of two rows takes it",
         {{"473", 1, 0, 0, 0}, {"473", 0, 0, 0, 0}, {"B", 0, 1.5, 0, 0}},
         "473",
         {"473|1.5000|0.0000|0.0000|0.0000", "473|0.0000|0.0000|0.0000|0.0000",
          "B|0.0000|1.5000|0.0000|0.0000"}},
        {"credit side smaller, both pairs", {{"A", 0, 0.5, 0.25, 0}}, " 47'3 ",
         {"A|0.0000|0.5000|0.2500|0.0000", "47'3|0.5000|0.0000|0.0000|0.2500"}},
    };
    for (const auto& c : cases) {
        Book book;
        book.balance("DENOMINARE_BAL", c.rows);
        auto db = book.open();
        // The account is trimmed and keeps its quote, and each pair is settled apart: A's INC 0.5
        // puts 0.5 on IND, and its RUD 0.25 puts 0.25 on RUC.
        SettleRoundingDifferences(*db, QString::fromLatin1(c.account));
        db.reset();
        EXPECT_EQ(book.balanceRows("DENOMINARE_BAL"), c.expected) << c.name;
    }
}

// The file replaces OLD. Blank and space-only lines are skipped, and the first account is cut to
// 15 characters with trailing spaces stripped. Amounts keep four places without rounding to the
// cent, and an empty amount is read as 0. ZERO is left out, and the second 401 row is kept beside
// the first, not merged.
TEST(WorkAreaReload, ReplacesTheMonthBalanceByTheFile)
{
    Book book;
    book.balance("MARTIE_BAL", {{"OLD", 1, 1, 1, 1}});
    book.write("BALANTA.mar", "\r\n\"401            \",12345.678,0,0,0\r\n   \r\n"
                              "\"ABCDEFGHIJKLMNOPQ\",0,0,-5,0\r\n\"ZERO\",0,0,0,0\r\n"
                              "\"401\",,2,3,4\r\n\r\n");
    auto db = book.open();
    ASSERT_EQ(LoadWorkAreaBalance(*db, book.dir.path(), common::monthAt(3)), ReloadResult::Done);
    db.reset();
    EXPECT_EQ(book.balanceRows("MARTIE_BAL"),
              (QStringList{"401|12345.6780|0.0000|0.0000|0.0000",
                           "ABCDEFGHIJKLMNO|0.0000|0.0000|-5.0000|0.0000",
                           "401|0.0000|2.0000|3.0000|4.0000"}));
    // The file suffix follows the month: month 3 reads BALANTA.mar, month 12 BALANTA.dec.
    EXPECT_EQ(WorkAreaFileName(common::monthAt(12)), "BALANTA.dec");
}

// Records are one a line here, so the first case fails although its ten values would make two
// records. Any bad line refuses the whole file, and MARTIE_BAL keeps its KEEP row.
TEST(WorkAreaReload, AFileThatIsNotOneRecordALineLeavesTheMonthAsItWas)
{
    const struct {
        const char* label;
        QByteArray content;
    } cases[] = {
        {"4 and 6 values a line, 10 in all",
         "\"401            \",1,2,3\r\n4,\"5121           \",5,6,7,8\r\n"},
        {"6 and 4 values a line", "\"401\",1,2,3,4,\"5121\"\r\n5,6,7,8\r\n"},
        {"an amount that is no number", "\"401\",1,0,0,0\r\n\"402\",x,2,3,4\r\n"},
        {"an amount followed by letters", "\"401\",1,0,0,12abc\r\n"},
        {"an amount out of range", "\"401\",1e400,0,0,0\r\n"},
        {"an empty account", "\"\",1,0,0,0\r\n"},
        {"an account cut by a quote of its own", "\"40\"1\",1,0,0,0\r\n"},
        {"an amount cut by a quote of its own", "\"401\",\"1\"2,0,0,0\r\n"},
        {"ends inside a record", "\"401\",1,0,0,0\r\n\"402\",1,2\r\n"},
        {"a line of one value", "\"401\",1,0,0,0\r\n\r\n7\r\n"},
        // Accounts that no chart record can hold.
        {"a bare account holding quotes", "x\"5121\",0,100,0,0\r\n"},
        {"a quoted account holding a CR", "\"51\r21\",0,100,0,0\r\n"},
        {"a quoted account holding a NUL", QByteArray("\"51\0" "21\",0,100,0,0\r\n", 19)},
        {"a quoted account holding \\x01", "\"51\x01" "21\",0,100,0,0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Book book;
        book.balance("MARTIE_BAL", {{"KEEP", 1, 2, 3, 4}});
        book.write("BALANTA.mar", c.content);
        auto db = book.open();
        EXPECT_EQ(LoadWorkAreaBalance(*db, book.dir.path(), common::monthAt(3)),
                  ReloadResult::Unreadable);
        db.reset();
        EXPECT_EQ(book.balanceRows("MARTIE_BAL"), QStringList{"KEEP|1.0000|2.0000|3.0000|4.0000"});
    }
}

// The work-area file takes an amount to the cent or refuses the whole file, as the note
// files do.
TEST(WorkAreaReload, AmountsAtTheLimit)
{
    // The shared limit cases carry the text each amount must be stored as, or null when refused;
    // the three texts added here must all be refused.
    std::vector<testsupport::AmountLimitCase> cases(std::begin(testsupport::kAmountLimitCases),
                                                    std::end(testsupport::kAmountLimitCases));
    for (const char* text : {"999999999999999.4999", "5e15", "99999999999999999999"})
        cases.push_back({text, nullptr});
    for (const testsupport::AmountLimitCase& c : cases) {
        SCOPED_TRACE(c.text);
        Book book;
        book.balance("MARTIE_BAL", {{"KEEP", 1, 2, 3, 4}});
        // The amount under test stands as INC of the second record, after a sound first one.
        book.write("BALANTA.mar", QStringLiteral("\"401\",1,0,0,0\r\n\"5121\",0,%1,0,0\r\n")
                                      .arg(QLatin1String(c.text))
                                      .toLatin1());
        auto db = book.open();
        EXPECT_EQ(LoadWorkAreaBalance(*db, book.dir.path(), common::monthAt(3)),
                  c.money ? ReloadResult::Done : ReloadResult::Unreadable);
        // On refusal the month keeps its old row alone; on success INC of 5121 is read back and
        // formatted to the expected text.
        if (!c.money) {
            EXPECT_EQ(book.rows("MARTIE_BAL", {"CONT"}), QStringList{"KEEP"});
            continue;
        }
        platform::Statement st = db->prepare(QStringLiteral("SELECT INC FROM \"MARTIE_BAL\" WHERE CONT = '5121'"));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(common::FormatMoney(st.real(0)), QLatin1String(c.money));
    }
}

// The first text gives two rows. The leading blank line and the space-only line are skipped, and
// trailing spaces are trimmed from the account. The empty amount reads as 0 and 3e2 as 300. A bare
// account on a line ended by a lone LF is taken as well.
TEST(BalanceRecords, OneRecordALineAndTheFirstBadLine)
{
    QVector<common::BalanceRow> rows;
    int bad = 0;
    ASSERT_TRUE(common::ReadBalanceRecords("\r\n\"401   \",1.5,,-2,3e2\r\n  \r\n402,0,0,0,1\n", rows, &bad));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].cont, "401");
    EXPECT_EQ(rows[0].ind, 1.5);
    EXPECT_EQ(rows[0].inc, 0);
    EXPECT_EQ(rows[0].rud, -2);
    EXPECT_EQ(rows[0].ruc, 300);
    EXPECT_EQ(rows[1].cont, "402");
    EXPECT_FALSE(common::ReadBalanceRecords("401,1,0,0,0\r\n\r\n402,1,0,0\r\n403,1,0,0,0,0\r\n",
                                            rows, &bad));
    EXPECT_EQ(bad, 3);
    // The two rows from the first call are gone: a failed read leaves the vector empty.
    EXPECT_TRUE(rows.isEmpty());
}

// An archived memo is read with records that may run over lines: a record starts a line
// and, short of five values at its line end, goes on over the next lines. One record a
// line stays the rule of the work-area files.
TEST(BalanceRecords, ARecordMayRunOverLinesButStartsALine)
{
    const struct {
        const char* label;
        const char* text;
        int overLines;  // records read, or minus the line the first bad record starts on
        int oneLine;
    } cases[] = {
        {"one record a line", "\"401\",1,0,0,0\r\n\r\n\"402\",0,1,0,0\r\n", 2, 2},
        {"a record over two lines", "\"401\",1,0,0,0\r\n\"A\",-12.25,.5,\r\n0,0\r\n", 2, -2},
        {"a record over three lines", "\"A\",1\r\n2\r\n  \r\n3,4\r\n\"B\",1,0,0,0\r\n", 2, -1},
        {"ends inside a record", "\"401\",1,0,0,0\r\n\"402\",1,\r\n2\r\n", -2, -2},
        {"two records on one line", "\"401\",1,0,0,0,\"402\",1,0,0,0\r\n", -1, -1},
        // A decimal comma adds a value to each line: five such lines would make six
        // records of shifted values.
        {"a decimal comma on every line",
         "\"401\",1250,5,0,0,0\r\n\"402\",2,5,0,0,0\r\n\"403\",3,5,0,0,0\r\n"
         "\"404\",4,5,0,0,0\r\n\"405\",5,5,0,0,0\r\n",
         -1, -1},
        {"a record that runs on with six values", "\"401\",1,0\r\n0,0,0\r\n\"402\",1,0,0,0\r\n", -1, -1},
        {"an account holding a line break", "\"401\",1,0,0,0\r\n\"51\r\n21\",0,1,0,0\r\n", -2, -2},
        // Accounts are quoted and amounts bare: a quoted value where an amount stands is an
        // account out of place, never an amount.
        {"an account alone on the line after a short record",
         "\"401\",1,0,0,0\r\n\"402            \",7,8,9\r\n\"403            \"\r\n", -2, -2},
        {"a quoted amount", "\"401\",1,0,\"0\",0\r\n", -1, -1},
        {"a quoted amount on the next line", "\"401\",1,0\r\n\"0\",0\r\n", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& [span, expected] : {std::pair{common::RecordSpan::RunsOverLines, c.overLines},
                                              std::pair{common::RecordSpan::OneLine, c.oneLine}}) {
            QVector<common::BalanceRow> rows;
            int bad = 0;
            const bool read = common::ReadBalanceRecords(QString::fromLatin1(c.text), rows, &bad, span);
            EXPECT_EQ(read ? int(rows.size()) : -bad, expected) << (span == common::RecordSpan::OneLine);
        }
    }
}

// A missing file and one ending inside a record both keep KEEP; a file of blank lines alone reads
// as no records and empties the month.
TEST(WorkAreaReload, UnreadableFileLeavesTheTableAndAnEmptyFileEmptiesIt)
{
    Book book;
    book.balance("MARTIE_BAL", {{"KEEP", 1, 0, 0, 0}});
    auto db = book.open();
    EXPECT_EQ(LoadWorkAreaBalance(*db, book.dir.path(), common::monthAt(3)),
              ReloadResult::Unreadable);  // no file
    book.write("BALANTA.mar", "\"401\",1,0,0,0\r\n\"402\",1,2\r\n");
    EXPECT_EQ(LoadWorkAreaBalance(*db, book.dir.path(), common::monthAt(3)),
              ReloadResult::Unreadable);  // ends inside a record
    EXPECT_EQ(book.rows("MARTIE_BAL", {"CONT"}), QStringList{"KEEP"});

    book.write("BALANTA.mar", "  \r\n\r\n");
    EXPECT_EQ(LoadWorkAreaBalance(*db, book.dir.path(), common::monthAt(3)), ReloadResult::Done);
    EXPECT_EQ(db->count("MARTIE_BAL"), 0);
}
