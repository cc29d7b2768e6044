/*
 * Tests the account-sheet report: ParseTypedDate and DayText, ExtractAccountSheetPeriod, which
 * fills the fcontului work table and the BALANTAF.TMP balance extract from the archive, and the
 * sheet builders and writers that read both to produce TIPAR.TXT or TIPAR.HTM. Each test builds an
 * ArchiveFolder fixture, seeds notes and balances through it or writes straight into fcontului,
 * and usually runs the extraction before asking for a sheet. This is the order the writers rely
 * on. Other checks cover which files each step may touch, all-accounts output in list order,
 * bounded memory on large tables, and failure when the work table changes under a running sheet.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>

#include "accounting/reports/account_sheet.h"
#include "common/money.h"
#include "support/memory.h"
#include "test_account_sheet_fixture.h"

using namespace talmer;
using sheettest::ArchiveFolder;

namespace {

// The browser page of 531 for 01-03-2004 .. 31-03-2004: every text escaped.
const char* kPage531 =
    "<HTML>\r\n"
    "<HEAD><META charset=\"utf-8\"></HEAD>\r\n"
    "<BODY>\r\n"
    "<P align=left>SOCIETATEA COMERCIALA: ALFA &amp; BETA SRL<BR>ADRESA: Str. Mare 1</P>\r\n"
    "<P align=center><FONT size=6><U>F I S A&nbsp;&nbsp; C O N T U L U I</U></FONT></P>\r\n"
    "<P align=left></U></FONT>SIMBOL CONT: 531            &nbsp;&nbsp;&nbsp; DENUMIRE: CASA IN LEI                             &nbsp;</P>\r\n"
    "<TABLE border=1>\r\n"
    "<TR>\r\n"
    "<TD><P align=center>DATA </P></TD>\r\n"
    "<TD>DOCUMENT</TD>\r\n"
    "<TD>EXPLICATII</TD>\r\n"
    "<TD>CONT CORESP.</TD>\r\n"
    "<TD>DEBIT</TD>\r\n"
    "<TD>CREDIT</TD>\r\n"
    "<TD>D/C</TD>\r\n"
    "<TD>SOLD</TD></TR>\r\n"
    "<TR>\r\n"
    "<TD><FONT size=2>01-03-2004</FONT></TD>\r\n"
    "<TD><FONT size=2> ******** </FONT></TD>\r\n"
    "<TD><FONT size=2>SOLD R E P O R T A T                    </FONT></TD>\r\n"
    "<TD><P align=center><FONT size=2><STRONG>  ******       </STRONG></FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2>0.00</FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2>0.00</FONT></P></TD>\r\n"
    "<TD><P align=center><FONT size=2> D </FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2><STRONG>750.00</STRONG></FONT></P></TD></TR>\r\n"
    "<TR>\r\n"
    "<TD><FONT size=2>05-03-2004</FONT></TD>\r\n"
    "<TD><FONT size=2>F1        </FONT></TD>\r\n"
    "<TD><FONT size=2>Incasare client                         </FONT></TD>\r\n"
    "<TD><P align=center><FONT size=2><STRONG>411            </STRONG></FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2>100.00</FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2>0.00</FONT></P></TD>\r\n"
    "<TD><P align=center><FONT size=2> D </FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2><STRONG>850.00</STRONG></FONT></P></TD></TR>\r\n"
    "<TR>\r\n"
    "<TD><FONT size=2>10-03-2004</FONT></TD>\r\n"
    "<TD><FONT size=2>C2        </FONT></TD>\r\n"
    "<TD><FONT size=2>Plata &lt;furnizor&gt; &amp; co                   </FONT></TD>\r\n"
    "<TD><P align=center><FONT size=2><STRONG>401            </STRONG></FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2>0.00</FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2>250.00</FONT></P></TD>\r\n"
    "<TD><P align=center><FONT size=2> D </FONT></P></TD>\r\n"
    "<TD><P align=right><FONT size=2><STRONG>600.00</STRONG></FONT></P></TD></TR>\r\n"
    "<TR>\r\n"
    "<TD colSpan=4><P align=left><STRONG>TOTALIZARE DE CONTROL</STRONG></P></TD>\r\n"
    "<TD>100.00</TD>\r\n"
    "<TD>250.00</TD>\r\n"
    "<TD>***</TD>\r\n"
    "<TD>*****</TD></TR>\r\n"
    "</TABLE>\r\n"
    "<P align=left>INTOCMIT&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;VERIFICAT</P></BODY></HTML>\r\n"
    ;

// One-account request for 531 over March 2004. The chart is read from the fixture folder, so
// accounts the fixture charts get their names and others print blank.
SheetRequest request531(const ArchiveFolder& f)
{
    SheetRequest r;
    r.periodStart = QStringLiteral("01-03-2004");
    r.periodEnd = QStringLiteral("31-03-2004");
    r.account = QStringLiteral("531");
    r.chart = common::ReadChart(f.dir.path());
    return r;
}

// Debit side documents of the work table, in table order; checks that every note gave
// its debit row and then its credit row.
QStringList workTableNotes(platform::Database& db)
{
    // Rowid order is the order the extraction wrote the rows, which the pairing check below
    // depends on.
    auto st = db.prepare(QStringLiteral(
        "SELECT DOC, CONT, CCORESP, SUMED, SUMEC FROM fcontului ORDER BY rowid"));
    QStringList docs;
    // Each iteration takes two rows. The first must be a note's debit row, and its document
    // becomes the returned entry.
    while (st.step()) {
        const QString doc = st.text(0), cont = st.text(1), other = st.text(2);
        const double amount = st.real(3);
        // A debit row carries nothing on the credit side. The document is streamed so a failure
        // names the note.
        EXPECT_EQ(st.real(4), 0.0) << doc.toStdString();
        // An odd row count leaves a debit row without a partner. That is reported once, and the
        // loop stops instead of reading past the end.
        if (!st.step()) {
            ADD_FAILURE() << "credit row missing for " << doc.toStdString();
            break;
        }
        // The credit row mirrors its debit row: same document, with the account and corresponding
        // account swapped. For example, F1 debited to 531 against 411 reappears as 411 against
        // 531.
        EXPECT_EQ(st.text(0), doc);
        EXPECT_EQ(st.text(1), other);
        EXPECT_EQ(st.text(2), cont);
        EXPECT_EQ(st.real(3), 0.0);
        // The credited amount equals the debited one, and the debit side of the credit row is
        // zero.
        EXPECT_EQ(st.real(4), amount);
        docs.append(doc);
    }
    return docs;
}

}  // namespace

// Each entry pairs typed text with the date it must yield. An invalid QDate() marks text that must
// be rejected.
TEST(AccountSheetDates, TypedDates)
{
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"15-03-2004", QDate(2004, 3, 15)}, {" 1.3.2004 ", QDate(2004, 3, 1)},
        {"1/2/99", QDate(1999, 2, 1)},      {"5-4-04", QDate(2004, 4, 5)},
        {"2004-03-15", QDate(2004, 3, 15)}, {"29-02-2004", QDate(2004, 2, 29)},
        {"31-02-2004", QDate()},            {"29-02-2003", QDate()},
        {"", QDate()},                      {"abc", QDate()},
        {"15-13-2004", QDate()},            {"15-03-2004x", QDate()},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseTypedDate(QString::fromUtf8(c.text));
        // value_or(QDate()) turns a rejected parse (nullopt) into an invalid date, so accepted and
        // rejected cases compare the same way. Worked cases: "1/2/99" reads day first with a
        // two-digit year, giving 1 February 1999, and "29-02-2003" fails because 2003 is not a
        // leap year.
        EXPECT_EQ(parsed.value_or(QDate()), c.date) << c.text;
    }
    // DayText zero-pads day and month, so 1 March 2004 prints as 01-03-2004.
    EXPECT_EQ(DayText(QDate(2004, 3, 1)), QStringLiteral("01-03-2004"));
}

TEST(AccountSheetExtraction, TakesTheEndMonthBalanceAndLeavesThePrintFileAlone)
{
    ArchiveFolder f;
    f.marchBook();
    f.dir.write("TIPAR.TXT", "last report\r\n");

    // The start date carries surrounding blanks, so the extraction must trim it before parsing.
    const auto result = ExtractAccountSheetPeriod(*f.db, f.dir.path(), " 01-03-2004 ", "31-03-2004");
    ASSERT_EQ(result.status, PeriodExtraction::Status::Done);
    // The account list is sorted, with the all-accounts entry "TOATE CONTURILE" appended last.
    EXPECT_EQ(result.accounts, (QStringList{"401", "411", "531", "TOATE CONTURILE"}));
    EXPECT_EQ(workTableNotes(*f.db), (QStringList{"F1", "C2"}));
    // The March 2004 memo, the first of that month and year, without its blank line.
    EXPECT_EQ(f.dir.read("BALANTAF.TMP"),
              (ArchiveFolder::line("531", 1000, 200, 300, 500) + ArchiveFolder::line("401", 0, 300, 0, 250) +
               ArchiveFolder::line("411", 500, 0, 100, 0))
                  .toUtf8());
    // Extraction leaves the print file as it found it. Only the sheet writers may replace
    // TIPAR.TXT.
    EXPECT_EQ(f.dir.read("TIPAR.TXT"), QByteArray("last report\r\n"));
}

// Each case lists the expected documents in the order the work table holds them.
TEST(AccountSheetExtraction, PeriodBounds)
{
    const struct {
        const char* start;
        const char* end;
        QStringList notes;
    } cases[] = {
        // From the start day to the last day of the end date's month.
        // Notes in archive order: E was archived before B, C and D.
        {"15-03-2004", "02-04-2004", {"E", "B", "C", "D"}},
        {"20-04-2004", "05-04-2004", {"E", "D"}},
        // A year end inside the period.
        {"31-12-2003", "01-01-2004", {"Y1", "Y2"}},
        // End month before the start month: nothing, yet the balance exists.
        {"01-05-2004", "30-04-2004", {}},
    };
    // A fresh folder per case, so no case sees a work table left by the one before.
    for (const auto& c : cases) {
        ArchiveFolder f;
        f.note("2003-12-30", "Y0", "", "411", "531", 1);
        f.note("2003-12-31", "Y1", "", "411", "531", 1);
        f.note("2004-01-01", "Y2", "", "411", "531", 1);
        f.note("2004-03-14", "A", "", "411", "531", 1);
        f.note("2004-04-30", "E", "", "411", "531", 1);  // archived later, dated earlier
        f.note("2004-03-15", "B", "", "411", "531", 1);
        f.note("2004-04-19", "C", "", "411", "531", 1);
        f.note("2004-04-20", "D", "", "411", "531", 1);
        f.note("2004-05-01", "F", "", "411", "531", 1);
        // Balances exist for January and April 2004 only. A period whose end month has one of them
        // can be extracted.
        f.balance("2004-01-01", ArchiveFolder::line("411", 1, 0, 0, 0));
        f.balance("2004-04-01", ArchiveFolder::line("411", 2, 0, 0, 0));

        // Case one traced: the period runs from 15-03-2004 to 30-04-2004. A (14 March) and F (1
        // May) fall outside, and E comes first because it was archived first.
        const auto result = ExtractAccountSheetPeriod(*f.db, f.dir.path(), c.start, c.end);
        ASSERT_EQ(result.status, PeriodExtraction::Status::Done) << c.start;
        EXPECT_EQ(workTableNotes(*f.db), c.notes) << c.start << " " << c.end;
        // Both sides of every note here are 411 and 531, so the list holds those two plus the
        // all-accounts entry. An empty period still lists the all-accounts entry.
        EXPECT_EQ(result.accounts, c.notes.isEmpty()
                                       ? QStringList{"TOATE CONTURILE"}
                                       : QStringList({"411", "531", "TOATE CONTURILE"}))
            << c.start;
    }
}

TEST(AccountSheetExtraction, AccountListTrimsAndMergesAccounts)
{
    ArchiveFolder f;
    f.note("2004-03-01", "N1", "", "411", "5121", 10);
    f.note("2004-03-02", "N2", "", "5121", "411 ", 20);
    f.note("2004-03-03", "N3", "", "7", "7", 30);  // same account on both sides
    f.balance("2004-03-01", ArchiveFolder::line("411", 1, 0, 0, 0));

    // A one-day request still reaches the end of March, so all three notes dated 1 to 3 March are
    // taken.
    const auto result = ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "01-03-2004");
    // "411 " is trimmed and merged with "411", and 7, which appears on both sides of N3, is listed
    // once.
    EXPECT_EQ(result.accounts, (QStringList{"411", "5121", "7", "TOATE CONTURILE"}));
    EXPECT_EQ(workTableNotes(*f.db), (QStringList{"N1", "N2", "N3"}));
}

TEST(AccountSheetExtraction, NoPeriodOrNoBalanceEmptiesTheWorkTable)
{
    ArchiveFolder f;
    f.marchBook();
    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    f.dir.write("TIPAR.TXT", "last report\r\n");

    // July 2004 has no archived balance, so the extraction reports NoBalance and returns no
    // accounts.
    const auto noBalance = ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-07-2004");
    EXPECT_EQ(noBalance.status, PeriodExtraction::Status::NoBalance);
    EXPECT_TRUE(noBalance.accounts.isEmpty());
    // The work table filled by the previous extraction is emptied instead of being left with March
    // rows.
    EXPECT_EQ(f.db->count("fcontului"), 0);
    // The extract file is kept but emptied, so a later sheet cannot read March's balances. The
    // print file is not touched.
    EXPECT_TRUE(f.dir.exists("BALANTAF.TMP"));
    EXPECT_EQ(f.dir.read("BALANTAF.TMP"), QByteArray());
    EXPECT_EQ(f.dir.read("TIPAR.TXT"), QByteArray("last report\r\n"));

    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    // An empty end date gives NoPeriod, which also empties the work table.
    const auto noPeriod = ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "");
    EXPECT_EQ(noPeriod.status, PeriodExtraction::Status::NoPeriod);
    EXPECT_EQ(f.db->count("fcontului"), 0);
}

TEST(AccountSheetExtraction, FailedRewriteKeepsTheWorkTable)
{
    ArchiveFolder f;
    f.marchBook();
    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    // The extract cannot be replaced: a folder stands in its place.
    QFile::remove(f.dir.file("BALANTAF.TMP"));
    // With a directory in its place, BALANTAF.TMP cannot be written as a file.
    ASSERT_TRUE(QDir(f.dir.path()).mkdir("BALANTAF.TMP"));
    // The failed rewrite surfaces as an exception rather than a status.
    EXPECT_ANY_THROW(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004"));
    // The four rows (F1 and C2, a debit and a credit row each) survive the failure. The work table
    // is not cleared ahead of a rewrite that then fails.
    EXPECT_EQ(f.db->count("fcontului"), 4);
}

TEST(AccountSheetText, OneAccountMatchesThePage)
{
    ArchiveFolder f;
    f.marchBook();
    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    // The whole text file must match the fixture's expected 531 sheet byte for byte.
    WriteAccountSheetText(*f.db, f.dir.path(), request531(f));
    EXPECT_EQ(f.dir.read("TIPAR.TXT"), QByteArray(sheettest::kSheet531));
}

// An archived balance whose last record lacks values, whose amount is no number within the
// amount limit, or whose account is no account gives no closing balance for that account:
// no sheet is written, rather than one that works back from zero or shows "inf".
TEST(AccountSheetText, BalanceExtractNotReadWholeWritesNoSheet)
{
    // Each last record follows a valid 411 record, so only the 531 entry of the extract is
    // unreadable.
    const struct {
        const char* label;
        QString lastRecord;
    } cases[] = {
        {"a record short of values", "\"531\",1000,200\r\n"},
        {"an amount past any number", "\"531\",1000,1e400,0,0\r\n"},
        {"an amount that is no number", "\"531\",1000,abc,0,0\r\n"},
        {"an amount that is not a number", "\"531\",1000,nan,0,0\r\n"},
        {"an amount past the amount limit", "\"531\",1000,1e16,0,0\r\n"},
        {"an empty account", "\"\",1000,0,0,0\r\n"},
        {"an account cut by a quote", "\"531\"21,1000,0,0,0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ArchiveFolder f;
        f.note("2004-05-05", "F1", "Incasare client", "531", "411", 100);
        f.balance("2004-05-01", ArchiveFolder::line("411", 500, 0, 100, 0) + c.lastRecord);
        // Extraction copies the bad record without judging it and still reports Done. The failure
        // must come from the writers.
        ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-05-2004", "31-05-2004").status,
                  PeriodExtraction::Status::Done);
        f.dir.write("TIPAR.TXT", "earlier");
        f.dir.write("TIPAR.HTM", "earlier");
        SheetRequest r = request531(f);
        r.periodStart = QStringLiteral("01-05-2004");
        r.periodEnd = QStringLiteral("31-05-2004");
        // Both writers throw for every case.
        EXPECT_ANY_THROW(WriteAccountSheetText(*f.db, f.dir.path(), r));
        EXPECT_ANY_THROW(WriteAccountSheetHtml(*f.db, f.dir.path(), r));
        // Both print files keep their earlier content, so a failed sheet never leaves a partial or
        // replaced page.
        EXPECT_EQ(f.dir.read("TIPAR.TXT"), QByteArray("earlier"));
        EXPECT_EQ(f.dir.read("TIPAR.HTM"), QByteArray("earlier"));
    }
}

// The closing balance comes from the 531 line of the extract. Earlier balances are worked back
// from it by undoing each row from the last one up.
TEST(AccountSheetText, BackwardBalancesAndSideMarks)
{
    struct Row {
        double debit, credit;
    };
    const struct {
        const char* name;
        QString extract;  // BALANTAF.TMP
        QVector<Row> rows;
        QStringList marks;  // brought-forward line first
        QStringList solds;
        double totalDebit, totalCredit;
    } cases[] = {
        {"closing 600 from the balance", ArchiveFolder::line("531", 1000, 200, 300, 500),
         {{100, 0}, {0, 250}}, {" D ", " D ", " D "}, {"750.00", "850.00", "600.00"}, 100, 250},
        {"credit balance", ArchiveFolder::line("531", 0, 40, 0, 0), {{0, 10}},
         {" C ", " C "}, {"30.00", "40.00"}, 0, 10},
        {"balance worked back through zero", ArchiveFolder::line("531", 0, 0, 0, 0),
         {{50, 0}, {0, 50}}, {"***", " D ", "***"}, {"0.00", "50.00", "0.00"}, 50, 50},
        // 0.3 - 0.2 - 0.1 leaves a tiny negative remainder: the mark follows 0.00.
        {"rounding remainder", ArchiveFolder::line("531", 0.3, 0, 0, 0), {{0.1, 0}, {0.2, 0}},
         {"***", " D ", " D "}, {"0.00", "0.10", "0.30"}, 0.3, 0},
        {"first extract line counts", ArchiveFolder::line("531", 5, 0, 0, 0) +
                                          ArchiveFolder::line("531", 9, 0, 0, 0),
         {}, {" D "}, {"5.00"}, 0, 0},
        {"no rows, no extract line", ArchiveFolder::line("401", 5, 0, 0, 0), {},
         {"***"}, {"0.00"}, 0, 0},
    };
    for (const auto& c : cases) {
        ArchiveFolder f;
        // Rows go straight into the work table with the account padded as ' 531 ', and the sheet
        // is asked for "531 ". Both sides must be trimmed to match.
        auto insert = f.db->prepare(QStringLiteral(
            "INSERT INTO fcontului (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC) "
            "VALUES ('2004-03-02', 'D', 'E', ' 531 ', '401', ?1, ?2)"));
        for (const Row& r : c.rows) {
            insert.bind(1, r.debit).bind(2, r.credit).run();
            insert.reset();
        }
        // The extract is written by hand, so no extraction runs and only the rows inserted above
        // are read.
        f.dir.write("BALANTAF.TMP", c.extract.toUtf8());

        const AccountSheetBook book(*f.db, f.dir.path());
        // Case one traced: closing 600, minus debit 100, plus credit 250, gives a brought-forward
        // balance of 750. Forward from there the balances are 850 after the debit and 600 after
        // the credit.
        const AccountSheet sheet = book.buildAccountSheet("531 ", "01-03-2004");
        QStringList marks, solds;
        for (const SheetLine& l : sheet.lines) {
            // The mark carries the side and the printed amount is the absolute value. For a credit
            // balance of -40 this gives " C " and 40.00.
            marks << SideMark(l.sold);
            solds << common::FormatMoney(std::fabs(l.sold));
        }
        EXPECT_EQ(marks, c.marks) << c.name;
        EXPECT_EQ(solds, c.solds) << c.name;
        EXPECT_EQ(common::FormatMoney(sheet.totalDebit), common::FormatMoney(c.totalDebit)) << c.name;
        EXPECT_EQ(common::FormatMoney(sheet.totalCredit), common::FormatMoney(c.totalCredit)) << c.name;
    }
}

// The amounts of the work table come out rounded to hundredths exactly as RoundMoney rounds
// them, whether they were stored rounded or not.
TEST(AccountSheetText, AmountsAreRoundedLikeRoundMoney)
{
    // Values whose binary form sits just off a half-cent (1.005, 2.675), exact halves in both
    // signs, tiny and large amounts, and a whole number.
    const double amounts[] = {0.1 + 0.2, 1.005,  2.675,     0.125,         -0.125,   -0.07,
                              1234567.89, 100.5, 0.01,      0.004999,      -12.345,  999999999999.99,
                              1e-9, 42.0};
    ArchiveFolder f;
    auto insert = f.db->prepare(QStringLiteral(
        "INSERT INTO fcontului (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC) "
        "VALUES ('2004-03-02', 'D', 'E', '531', '401', ?1, ?2)"));
    for (double amount : amounts) {
        // Each row debits the amount and credits its negation, so both signs go through the
        // rounding.
        insert.bind(1, amount).bind(2, -amount).run();
        insert.reset();
    }
    f.dir.write("BALANTAF.TMP", QByteArray());
    const AccountSheet sheet = AccountSheetBook(*f.db, f.dir.path()).buildAccountSheet("531", "01-03-2004");
    // One line per inserted row, plus the brought-forward line at index 0. That is why row i is
    // compared with lines[i + 1].
    ASSERT_EQ(sheet.lines.size(), std::size(amounts) + 1);
    for (size_t i = 0; i < std::size(amounts); ++i) {
        const SheetLine& line = sheet.lines[i + 1];
        // Exact equality, not a tolerance. The sheet must give the very double RoundMoney gives.
        EXPECT_EQ(line.sumed, common::RoundMoney(amounts[i])) << amounts[i];
        EXPECT_EQ(line.sumec, common::RoundMoney(-amounts[i])) << amounts[i];
    }
}

TEST(AccountSheetText, AllAccountsAndAnAccountOutsideTheChart)
{
    ArchiveFolder f;
    f.marchBook();
    f.note("2004-03-20", "X", "", "9999", "411", 1);
    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    SheetRequest r = request531(f);
    // The all-accounts entry is written with blanks around it and must still be recognised after
    // trimming.
    r.account = QStringLiteral(" TOATE CONTURILE ");
    // 9999 is listed although the chart has no entry for it.
    r.accountList = QStringList{"401", "411", "531", "9999", "TOATE CONTURILE"};
    WriteAccountSheetText(*f.db, f.dir.path(), r);
    const QString text = QString::fromUtf8(f.dir.read("TIPAR.TXT"));
    const QString endMark =
        QStringLiteral("\r\n***end fisa***end fisa***end fisa***end fisa***end fisa***end fisa***end "
                       "fisa***end fisa***end fisa***end fisa***end fisa***end fi\r\n\r\n");

    // Four accounts give four complete sheets, each with its own title, company header and end
    // mark. The all-accounts entry produces none.
    EXPECT_EQ(text.count(QStringLiteral("F I S A    C O N T U L U I")), 4);
    EXPECT_EQ(text.count(QStringLiteral("SOCIETATEA COMERCIALA:")), 4);
    EXPECT_EQ(text.count(endMark), 4);
    // The file ends right after the last sheet's end mark.
    EXPECT_TRUE(text.endsWith(endMark));
    // The 531 sheet is the one page of the one-account run, followed by its end mark.
    EXPECT_TRUE(text.contains(QString::fromUtf8(sheettest::kSheet531) + endMark));
    // 9999 is not in the chart: blank symbol and name.
    EXPECT_TRUE(text.contains(QStringLiteral("SIMBOL CONT: ") + QString(15, ' ') + "\r\n" +
                              "DENUMIRE CONT: " + QString(40, ' ') + "\r\n"));
    // The same note seen from the debit side: 411 with 531 as corresponding account.
    EXPECT_TRUE(text.contains(QStringLiteral("|05-03-2004|F1        |Incasare client                          "
                                             "|531            |0.00          |100.00        |")));
}

TEST(AccountSheetHtml, OneAccountPageEscapesItsTexts)
{
    ArchiveFolder f;
    f.marchBook();
    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    f.dir.write("TIPAR.TXT", "last report\r\n");
    // The HTML writer must give the exact page of kPage531, with &, < and > in texts escaped.
    WriteAccountSheetHtml(*f.db, f.dir.path(), request531(f));
    EXPECT_EQ(f.dir.read("TIPAR.HTM"), QByteArray(kPage531));
    // Writing the browser page does not touch the text print file.
    EXPECT_EQ(f.dir.read("TIPAR.TXT"), QByteArray("last report\r\n"));
}

// Only 401 and 531 are listed, so the page holds two sheet blocks under a single plural heading.
TEST(AccountSheetHtml, AllAccountsPage)
{
    ArchiveFolder f;
    f.marchBook();
    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    SheetRequest r = request531(f);
    r.account = QStringLiteral("TOATE CONTURILE");
    r.accountList = QStringList{"401", "531", "TOATE CONTURILE"};
    WriteAccountSheetHtml(*f.db, f.dir.path(), r);
    const QString page = QString::fromUtf8(f.dir.read("TIPAR.HTM"));
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    EXPECT_EQ(page.count(QStringLiteral("C O N T U R I L O R")), 1);
    EXPECT_EQ(page.count(QStringLiteral("C O N T U L U I")), 0);
    EXPECT_EQ(page.count(QStringLiteral("<TABLE border=1>")), 2);
    // Each block closes with the end-mark paragraph, which carries the body and html closing tags.
    EXPECT_EQ(page.count(QStringLiteral("<P>end fisa **** end fisa*** end fisa*** end fisa*** end fisa*** "
                                        "fisa*** end fisa*** end fisa***</P></BODY></HTML>\r\n")),
              2);
    ASSERT_GE(lines.size(), 3);
    // The page still ends with the signature line, followed by a final CRLF. Splitting on CRLF
    // therefore leaves an empty last element.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("<P align=left>INTOCMIT&nbsp;")));
    EXPECT_EQ(lines.last(), QString());
    // Each block follows its table with the end-mark line.
    EXPECT_EQ(page.count(QStringLiteral("</TABLE>\r\n<P>end fisa")), 2);
}

TEST(AccountSheetPages, IncompleteRequest)
{
    SheetRequest r;
    r.periodStart = QStringLiteral("01-03-2004");
    r.periodEnd = QStringLiteral("31-03-2004");
    // An account of blanks counts as missing. No chart is set at any point, and the request is
    // still complete once an account is given.
    r.account = QStringLiteral("   ");
    EXPECT_FALSE(SheetRequestComplete(r));
    r.account = QStringLiteral("531");
    EXPECT_TRUE(SheetRequestComplete(r));
    // An end date that names no real day makes the request incomplete again.
    r.periodEnd = QStringLiteral("31-02-2004");
    EXPECT_FALSE(SheetRequestComplete(r));
}

// Every account's sheets come in the order of the list, whatever that order: a list in
// byte order is read in one sorted pass, any other (out of order, an account twice, an
// account with blanks) account by account; both give each account's own sheet.
TEST(AccountSheetText, AllAccountsInTheListsOrder)
{
    ArchiveFolder f;
    f.marchBook();
    f.note("2004-03-20", "X", "", "9999", "411", 1);
    ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
              PeriodExtraction::Status::Done);
    const QString endMark =
        QStringLiteral("\r\n***end fisa***end fisa***end fisa***end fisa***end fisa***end fisa***end "
                       "fisa***end fisa***end fisa***end fisa***end fisa***end fi\r\n\r\n");
    // The expected output for one account is its one-account sheet followed by the end mark, which
    // the one-account file lacks.
    const auto sheetOf = [&](const QString& account) {
        SheetRequest r = request531(f);
        r.account = account;
        WriteAccountSheetText(*f.db, f.dir.path(), r);
        return QString::fromUtf8(f.dir.read("TIPAR.TXT")) + endMark;
    };
    // The lists are: one in byte order, one shuffled, one with a repeat and blanks around 411, and
    // one with accounts the work table has no rows for (100, 5311).
    const QStringList lists[] = {
        {"401", "411", "531", "9999", "TOATE CONTURILE"},
        {"9999", "531", "401", "TOATE CONTURILE", "411"},
        {"531", "401", "531", " 411 "},
        {"100", "401", "5311", "9999"},
    };
    for (const QStringList& list : lists) {
        QString expected;
        // The expected text is every listed account's own sheet in list order, repeats included,
        // with the all-accounts entry skipped.
        for (const QString& account : list)
            if (account != QLatin1String("TOATE CONTURILE"))
                expected += sheetOf(account);
        SheetRequest r = request531(f);
        r.account = QStringLiteral("TOATE CONTURILE");
        r.accountList = list;
        // The whole all-accounts file must equal that concatenation exactly.
        WriteAccountSheetText(*f.db, f.dir.path(), r);
        EXPECT_EQ(QString::fromUtf8(f.dir.read("TIPAR.TXT")), expected) << list.join(u',').toStdString();
    }
}

// The sheets of a large work table go out as they are read: the memory a page takes does
// not grow with the rows of the account or of the book (120,000 rows here; a sheet built
// whole would hold over 30 MB of them).
TEST(AccountSheetText, LargeSheetsInLittleMemory)
{
    ArchiveFolder f;
    // 120,000 rows spread over March 1 to 28, since i / 4286 reaches 27 at most. Every third row
    // is on 401 and the rest on 531, with small amounts cycling on each side.
    f.db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 119999) "
        "INSERT INTO fcontului (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC) "
        "SELECT printf('2004-03-%02d', 1 + i / 4286), 'F' || i, 'Nota contabila ' || i, "
        "CASE WHEN i % 3 = 0 THEN '401' ELSE '531' END, '411', (i % 1000) / 100.0, "
        "(i % 7) / 100.0 FROM n"));
    // 531 closes on 1000 debit, and 401 has no extract line.
    f.dir.write("BALANTAF.TMP", ArchiveFolder::line("531", 1000, 0, 0, 0).toUtf8());
    for (const char* account : {"531", "TOATE CONTURILE"}) {
        SheetRequest r = request531(f);
        r.account = QString::fromLatin1(account);
        r.accountList = QStringList{"401", "531", "TOATE CONTURILE"};
        {
            // Peak growth is measured separately for each writer, in both the one-account and the
            // all-accounts run.
            const testsupport::PeakMemory peak;
            WriteAccountSheetText(*f.db, f.dir.path(), r);
            // The bound is 12 MB, well below the 30 MB a fully built sheet would take.
            EXPECT_LT(peak.growthKb(), 12 * 1024) << account;
        }
        {
            const testsupport::PeakMemory peak;
            WriteAccountSheetHtml(*f.db, f.dir.path(), r);
            EXPECT_LT(peak.growthKb(), 12 * 1024) << account << " browser page";
        }
    }
    // The last line of 531's sheet holds its closing balance.
    const QByteArray page = f.dir.read("TIPAR.TXT");
    // The file read here is from the last text write, the all-accounts run. The 531 sheet's last
    // row must show 1000.00 on the debit side just before the table's closing rule.
    EXPECT_TRUE(page.contains("| D |1000.00       |\r\n|----------|"));
}

// The rows are read twice, summed and then written: a work table changed between the two
// reads (another program's extraction) fails the sheet instead of giving balances that do
// not meet the closing balance.
TEST(AccountSheetText, WorkTableChangedBetweenTheReadsFailsTheSheet)
{
    // Each change alters the rows or sums of 531: an added row, raised credits, and removed debit
    // rows.
    const char* const changes[] = {
        "INSERT INTO fcontului (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC) "
        "VALUES ('2004-03-31', 'N', 'noua', '531', '401', 5, 0)",
        "UPDATE fcontului SET SUMEC = SUMEC + 1 WHERE CONT = '531'",
        "DELETE FROM fcontului WHERE CONT = '531' AND SUMED > 0",
    };
    for (const char* change : changes) {
        ArchiveFolder f;
        f.marchBook();
        ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
                  PeriodExtraction::Status::Done);
        for (const bool all : {false, true}) {
            // The book is built before the change. One pass reads only 531 and the other reads
            // every account.
            const AccountSheetBook book(*f.db, f.dir.path(), all ? std::nullopt : std::optional<QString>("531"));
            // A second connection to the folder's database file makes the change, as another
            // program would.
            auto other = platform::Database::open(f.dir.file("TALMER.MDB"));
            other->exec(QString::fromLatin1(change));
            // One account's rows read alone; every account's rows in one sorted read.
            struct Nothing : SheetSink {
                void begin(const QString&) override {}
                void line(const SheetLine&) override {}
                void end(double, double) override {}
            } nothing;
            // The all-accounts pass goes through writeSheets and the one-account pass through
            // buildAccountSheet. Both must throw std::runtime_error.
            if (all)
                EXPECT_THROW(book.writeSheets({"401", "411", "531"}, "01-03-2004", nothing), std::runtime_error)
                    << change;
            else
                EXPECT_THROW(book.buildAccountSheet("531", "01-03-2004"), std::runtime_error) << change;
            // Re-extracting restores the work table, so the next pass of the loop starts from
            // unchanged March rows.
            ASSERT_EQ(ExtractAccountSheetPeriod(*f.db, f.dir.path(), "01-03-2004", "31-03-2004").status,
                      PeriodExtraction::Status::Done);
        }
    }
}
