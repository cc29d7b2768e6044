// The analytic balance: text page (both layouts), browser page, month choices and failures.
#include <gtest/gtest.h>

#include "accounting/reports/analytic_balance.h"
#include "common/money.h"
#include "test_balance_fixture.h"

using namespace talmer;
using balancetest::Book;
using balancetest::crlf;

namespace {

// Expected text page for the March rows without names, one entry per line; crlf joins them with CR
// LF. Each total is the sum of its column, not the difference of other totals. Final debit is
// 349.75 + 1000 + 10 = 1359.75, while total debit minus total credit is 1960.25 - 1650.75 =
// 309.50. The 13-character 4111.CLIENT01 gets a line of its own, and its figures follow on the
// next line after 11 blanks, so its first bar falls in the usual bar column.
const QStringList kMarchWithoutNames = {
    "SOCIETATEA COMERCIALA:FIRMA TEST SRL",
    "ADRESA:STR. LUNGA 1, BRASOV",
    "                                                       B A L A N T A   de   V E R I F I C A R E",
    "ANUL: 2026;  LUNA: MARTIE",
    "============================================================================================================================================",
    "|  CONTUL  |        sume precedente          |       rulaje in luna    |            total sume           |           S O L D               |",
    "|          |    debitor     |    creditor    |  debitor   |  creditor  |    debitor     |    creditor    |    debitor     |    creditor    |",
    "============================================================================================================================================",
    "|101       |0.00            |1000.00         |0.00        |0.00        |0.00            |1000.00         |0.00            |1000.00         |",
    "|----------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|401       |0.00            |200.50          |150.25      |0.00        |150.25          |200.50          |0.00            |50.25           |",
    "|----------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|5311      |500.00          |0.00            |0.00        |150.25      |500.00          |150.25          |349.75          |0.00            |",
    "|----------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|704       |0.00            |0.00            |300.00      |300.00      |300.00          |300.00          |0.00            |0.00            |",
    "|----------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|4111.CLIENT01",
    "           |0.00            |0.00            |1000.00     |0.00        |1000.00         |0.00            |1000.00         |0.00            |",
    "|----------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|8030      |10.00           |0.00            |0.00        |0.00        |10.00           |0.00            |10.00           |0.00            |",
    "|----------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "============================================================================================================================================",
    "|TOTALIZARE|510.00          |1200.50         |1450.25     |450.25      |1960.25         |1650.75         |1359.75         |1050.25         |",
};

// The same page with a 30-character name column. 8030 has a blank name because the chart lacks it.
// The 704 name fills the column exactly. In the totals line the label spans both the account and
// name columns, so the amount columns line up with the rows above.
const QStringList kMarchWithNames = {
    "SOCIETATEA COMERCIALA:FIRMA TEST SRL",
    "ADRESA:STR. LUNGA 1, BRASOV",
    "                                                                             B A L A N T A   de   V E R I F I C A R E",
    "ANUL: 2026;  LUNA: MARTIE",
    "===========================================================================================================================================================================",
    "|  CONTUL  |     DENUMIRE                 |         sume precedente         |       rulaje in luna    |            total sume           |           S O L D               |",
    "|          |                CONT          |    debitor     |    creditor    |  debitor   |  creditor  |    debitor     |    creditor    |    debitor     |    creditor    |",
    "===========================================================================================================================================================================",
    "|101       |Capital subscris varsat       |0.00            |1000.00         |0.00        |0.00        |0.00            |1000.00         |0.00            |1000.00         |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|401       |Furnizori                     |0.00            |200.50          |150.25      |0.00        |150.25          |200.50          |0.00            |50.25           |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|5311      |Casa in lei                   |500.00          |0.00            |0.00        |150.25      |500.00          |150.25          |349.75          |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|704       |Venituri din lucrari executate|0.00            |0.00            |300.00      |300.00      |300.00          |300.00          |0.00            |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|4111.CLIENT01",
    "           |                              |0.00            |0.00            |1000.00     |0.00        |1000.00         |0.00            |1000.00         |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|8030      |                              |10.00           |0.00            |0.00        |0.00        |10.00           |0.00            |10.00           |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "===========================================================================================================================================================================",
    "|TOTALIZARE DE VERIFICARE                 |510.00          |1200.50         |1450.25     |450.25      |1960.25         |1650.75         |1359.75         |1050.25         |",
};

}  // namespace

// The page as the window writes it: blank lines removed, an account the chart lacks with a
// blank name, the first of two chart records named, a 30-character cut of a long name, a
// 13-character account continued on a new line at the bar's column, equal sides giving
// 0.00 on both final columns, and the totals.
TEST(AnalyticPage, MonthPageByteExactInBothLayouts)
{
    // Each test gets its own Book, so TIPAR.TXT and the month tables never leak between tests.
    Book book;
    book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());

    // ASSERT rather than EXPECT, so a failed write stops the test before it compares a page that
    // was never written.
    ASSERT_EQ(WriteAnalyticPage(book.path(), QStringLiteral("MARTIE"), BalanceLayout::WithoutNames),
              PageResult::Written);
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), crlf(kMarchWithoutNames));

    // The second call writes the same TIPAR.TXT. The comparison below passes only if the file is
    // replaced, not appended to.
    ASSERT_EQ(WriteAnalyticPage(book.path(), QStringLiteral("MARTIE"), BalanceLayout::WithNames),
              PageResult::Written);
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), crlf(kMarchWithNames));
}

TEST(AnalyticPage, DenominareReadsTheRedenominatedTable)
{
    // The table filled here is named after the month text followed by _BAL, as with MARTIE_BAL in
    // the other tests.
    Book book;
    // An account stored with blanks around it and longer than 15 characters is trimmed and cut.
    book.fill(QStringLiteral("DENOMINARE_BAL"), {{"5311", 0.05, 0, 0, 0}, {" 4111.1234567890ABC ", 1, 0, 0, 0}});
    // The padded account is trimmed to the 18 characters of 4111.1234567890ABC and then cut to its
    // first 15, 4111.1234567890. That is longer than the account column, so it moves to its own
    // line.
    ASSERT_EQ(WriteAnalyticPage(book.path(), QStringLiteral("DENOMINARE"), BalanceLayout::WithoutNames),
              PageResult::Written);
    const QString page = book.read(QStringLiteral("TIPAR.TXT"));
    // The month text is printed as given in the year and month line, so DENOMINARE appears where a
    // month name usually stands.
    EXPECT_TRUE(page.contains(QStringLiteral("\r\nANUL: 2026;  LUNA: DENOMINARE\r\n")));
    // An opening debit of 0.05 keeps both decimals, which shows small amounts are not rounded
    // away.
    EXPECT_TRUE(page.contains(QStringLiteral("|5311      |0.05            |")));
    EXPECT_TRUE(page.contains(QStringLiteral("\r\n|4111.1234567890\r\n           |1.00            |")));
}

// Texts that select no table: nothing is written.
TEST(AnalyticPage, MonthTextsThatSelectNoTable)
{
    // No table is filled here, so the book holds only what Book itself sets up.
    Book book;
    // A lowercase month, a month with a trailing or leading blank, the empty text, an unknown word
    // and BALANTA are all rejected alike.
    for (const char* text : {"NONE", "martie", "MARTIE ", " MARTIE", "", "BALANTA"}) {
        SCOPED_TRACE(text);
        // The text page and the browser page are checked with the same text. Both must refuse it
        // with AmbiguousMonth rather than NoData.
        EXPECT_EQ(WriteAnalyticPage(book.path(), QString::fromUtf8(text), BalanceLayout::WithNames),
                  PageResult::AmbiguousMonth);
        EXPECT_EQ(WriteAnalyticExport(book.path(), QString::fromUtf8(text), BalanceLayout::WithNames),
                  PageResult::AmbiguousMonth);
    }
    // Nothing is created on refusal, so neither print file may exist afterwards.
    EXPECT_FALSE(book.dir().exists(QStringLiteral("TIPAR.TXT")));
    EXPECT_FALSE(book.dir().exists(QStringLiteral("TIPAR.HTM")));
}

// A table without rows: the page stops after its head (the three empty lines kept, no
// filter), and the month has no data; the browser page of the same table is whole, with zero
// totals.
TEST(AnalyticPage, EmptyTable)
{
    // MAI is never filled, yet the result is NoData rather than AmbiguousMonth. A known month with
    // no rows still selects a table.
    Book book;
    EXPECT_EQ(WriteAnalyticPage(book.path(), QStringLiteral("MAI"), BalanceLayout::WithoutNames),
              PageResult::NoData);
    const QStringList head = {QString(), QString(), QString(), kMarchWithoutNames[0], kMarchWithoutNames[1],
                              kMarchWithoutNames[2], QStringLiteral("ANUL: 2026;  LUNA: MAI"),
                              kMarchWithoutNames[4], kMarchWithoutNames[5], kMarchWithoutNames[6],
                              kMarchWithoutNames[7]};
    // The page is written up to its head even though the call reports NoData.
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), crlf(head));

    // The browser page of the same empty table counts as Written, so an empty month fails only the
    // text page.
    ASSERT_EQ(WriteAnalyticExport(book.path(), QStringLiteral("MAI"), BalanceLayout::WithNames),
              PageResult::Written);
    const QString html = book.read(QStringLiteral("TIPAR.HTM"));
    // In the names layout the totals row starts with a **** account cell and the verification
    // label, followed by bold amount cells.
    EXPECT_TRUE(html.contains(QStringLiteral("    <TD>****</TD>\r\n    <TD>TOTALIZARE DE VERIFICARE</TD>\r\n"
                                             "    <TD align=right><FONT size=2><STRONG>0.00</STRONG></FONT></TD>\r\n")));
    // With no rows, the 8 bold zeros are exactly the totals row's eight amount cells.
    EXPECT_EQ(html.count(QStringLiteral("<STRONG>0.00</STRONG>")), 8);
}

// A row with a missing amount ends the page there: the rows before it stay in the print file.
TEST(AnalyticPage, RowWithoutValueEndsThePage)
{
    // This row has an opening credit of 5, which appears below as the 5.00 after 0.00.
    Book book;
    book.fill(QStringLiteral("IUNIE_BAL"), {{"101", 0, 5, 0, 0}});
    {
        // The scope closes this connection before the next fill and the writer open the same
        // database.
        auto db = platform::Database::open(book.dir().file(QStringLiteral("TALMER.MDB")));
        // RUC is left out of the column list, so this row has no creditor turnover value.
        db->exec(QStringLiteral("INSERT INTO \"IUNIE_BAL\" (CONT, IND, INC, RUD) VALUES ('401', 1, 2, 3)"));
    }
    // Added after the incomplete row, so it can only reach the page if reading goes past that row.
    book.fill(QStringLiteral("IUNIE_BAL"), {{"5311", 7, 0, 0, 0}});
    // Stopping at a bad row reports NoData even though some rows were already printed.
    EXPECT_EQ(WriteAnalyticPage(book.path(), QStringLiteral("IUNIE"), BalanceLayout::WithoutNames),
              PageResult::NoData);
    const QString page = book.read(QStringLiteral("TIPAR.TXT"));
    EXPECT_TRUE(page.contains(QStringLiteral("|101       |0.00            |5.00")));
    // Neither 5311 nor the totals line appears, so the page really ends at the incomplete row
    // instead of skipping it.
    EXPECT_FALSE(page.contains(QStringLiteral("|5311")));
    EXPECT_FALSE(page.contains(QStringLiteral("TOTALIZARE")));
}

TEST(AnalyticPage, MissingChartWritesNothing)
{
    Book book;
    book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
    // With the rows in place, only the missing chart file can cause the failure.
    book.dir().remove(QStringLiteral("CONTURI.MCO"));
    // The names layout is used here, the one that needs account names.
    EXPECT_EQ(WriteAnalyticPage(book.path(), QStringLiteral("MARTIE"), BalanceLayout::WithNames),
              PageResult::ChartUnreadable);
    // The chart is checked before the print file is opened, so a failed chart read leaves no
    // partial page.
    EXPECT_FALSE(book.dir().exists(QStringLiteral("TIPAR.TXT")));
}

// Final balance side and totals, from amounts that do not add up exactly in binary.
TEST(AnalyticLineTest, FinalSideAndRoundedTotals)
{
    // An empty chart, so every name lookup misses.
    const QVector<common::AccountLine> chart;
    const common::ChartNames names(chart);
    struct Case {
        BalanceRow row;
        double finalDebit, finalCredit;
    };
    // A: debit side 100 + 20 = 120 against credit side 30 + 40 = 70, so 50 debit. B mirrors A and
    // gives 50 credit. C: 0.1 + 0.2 is not exactly 0.3 in binary, yet both finals must be 0. D:
    // 1.005 must come out as 1.01 on the debit side.
    const Case cases[] = {
        {{"A", 100, 30, 20, 40}, 50, 0},      // debit excess
        {{"B", 30, 100, 40, 20}, 0, 50},      // credit excess
        {{"C", 0.1, 0.3, 0.2, 0}, 0, 0},      // equal sides in decimal
        {{"D", 1.005, 0, 0, 0}, 1.01, 0},     // amounts are rounded first
    };
    AnalyticTotals totals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.account.toStdString());
        const AnalyticLine line = MakeAnalyticLine(c.row, names);
        // Amounts are compared through FormatMoney strings, so binary residue below a cent cannot
        // fail the check.
        EXPECT_EQ(common::FormatMoney(line.figures.finalDebit), common::FormatMoney(c.finalDebit));
        EXPECT_EQ(common::FormatMoney(line.figures.finalCredit), common::FormatMoney(c.finalCredit));
        // A name the chart lacks is 40 blanks on the line itself, wider than the 30 characters the
        // text layout prints.
        EXPECT_EQ(line.name, QString(40, QLatin1Char(' ')));
        // Totals add the lines as they are made, so they build on the already rounded figures.
        totals.add(line);
    }
    const BalanceFigures t = totals.figures();
    // Opening debit is 100 + 30 + 0.1 + 1.01 = 131.11. The 1.01 comes from D's rounded amount, not
    // 1.005.
    EXPECT_EQ(common::FormatMoney(t.openingDebit), QStringLiteral("131.11"));
    EXPECT_EQ(common::FormatMoney(t.turnoverDebit), QStringLiteral("60.20"));
    // Total debit is 120 + 70 + 0.3 + 1.01 = 191.31. Total credit is 70 + 120 + 0.3 + 0 = 190.30.
    EXPECT_EQ(common::FormatMoney(t.totalDebit), QStringLiteral("191.31"));
    EXPECT_EQ(common::FormatMoney(t.totalCredit), QStringLiteral("190.30"));
    // Final totals add the per-line finals, 50 + 1.01 = 51.01 and 50. They are not the difference
    // 191.31 - 190.30.
    EXPECT_EQ(common::FormatMoney(t.finalDebit), QStringLiteral("51.01"));
    EXPECT_EQ(common::FormatMoney(t.finalCredit), QStringLiteral("50.00"));
}

// The browser page with names, byte for byte; the texts of the chart and of the company
// settings are escaped, the name cell keeps all 40 characters.
TEST(AnalyticExport, PageWithNamesByteExactAndEscaped)
{
    Book book;
    // The company settings are global. The test changes only the name, so the address stays as
    // Book set it.
    common::CompanySettings firm = common::company();
    firm.name = QStringLiteral("A & B <SRL>");
    common::setCompany(firm);
    // The chart text holds & and < >, so it must be escaped in the name cell.
    book.writeChart({{"5311", "Casa & banca <lei>"}});
    book.fill(QStringLiteral("APRILIE_BAL"), {{"5311", 500, 0, 20.5, 150.25}});

    ASSERT_EQ(WriteAnalyticExport(book.path(), QStringLiteral("APRILIE"), BalanceLayout::WithNames),
              PageResult::Written);
    // Each amount cell repeats these pieces around its formatted value.
    const QString cellOpen = QStringLiteral("    <TD align=right><FONT size=2><STRONG>");
    const QString cellClose = QStringLiteral("</STRONG></FONT></TD>");
    // The name cell is the 18-character chart name padded with blanks to 40 and then escaped. The
    // padding stays as blanks inside the cell.
    QStringList expected = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD><meta charset=\"utf-8\"></HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<P align=left>SOCIETATEA COMERCIALA: A &amp; B &lt;SRL&gt;<BR>ADRESA:;STR. LUNGA 1, BRASOV</P>"),
        QStringLiteral("<P align=center><FONT size=6><U>B A L A N T A&nbsp;&nbsp; de&nbsp;&nbsp; V E R I F I C A R E<BR></U></FONT></P>"),
        QStringLiteral("<P align=left>ANUL: 2026;  LUNA: APRILIE</P>"),
        QStringLiteral("<P align=left>"),
        QStringLiteral("<TABLE id=Table1 border=1>"),
        QStringLiteral("<TBODY>"),
        QStringLiteral("  <TR>"),
        QStringLiteral("    <TD rowSpan=2>CONTUL</TD>"),
        QStringLiteral("    <TD rowSpan=2>DENUMIREA</TD>"),
        QStringLiteral("    <TD colSpan=2>"),
        QStringLiteral("      <P align=center>sume precedente</P></TD>"),
        QStringLiteral("    <TD colSpan=2>"),
        QStringLiteral("      <P align=center>rulaje in luna</P></TD>"),
        QStringLiteral("    <TD colSpan=2>"),
        QStringLiteral("      <P align=center>total sume</P></TD>"),
        QStringLiteral("    <TD colSpan=3>"),
        QStringLiteral("      <P align=center>S O L D</P></TD></TR>"),
        QStringLiteral("  <TR>"),
        QStringLiteral("    <TD align=middle>DEBITOR</TD>"),
        QStringLiteral("    <TD align=middle>CREDITOR</TD>"),
        QStringLiteral("    <TD align=middle>DEBITOR</TD>"),
        QStringLiteral("    <TD align=middle>CREDITOR</TD>"),
        QStringLiteral("    <TD align=middle>DEBITOR</TD>"),
        QStringLiteral("    <TD align=middle>CREDITOR</TD>"),
        QStringLiteral("    <TD align=middle>DEBITOR</TD>"),
        QStringLiteral("    <TD align=middle>CREDITOR</TD></TR>"),
        QStringLiteral("  <TR>"),
        QStringLiteral("  <TR>"),
        QStringLiteral("    <TD>5311</TD>"),
        QStringLiteral("    <TD>Casa &amp; banca &lt;lei&gt;                      </TD>"),
    };
    // The row's eight amounts in order: opening 500.00 D and 0.00 C, turnover 20.50 D and 150.25
    // C. Totals are 520.50 D and 150.25 C, and the final 520.50 - 150.25 = 370.25 D with 0.00 C.
    const char* amounts[] = {"500.00", "0.00", "20.50", "150.25", "520.50", "150.25", "370.25", "0.00"};
    for (const char* a : amounts)
        expected << cellOpen + QString::fromLatin1(a) + cellClose;
    // The row closes on the line of its last amount cell.
    expected.last() += QStringLiteral("</TR>");
    expected << QStringLiteral("  <TR>") << QStringLiteral("    <TD>****</TD>")
             << QStringLiteral("    <TD>TOTALIZARE DE VERIFICARE</TD>");
    // With one row, the totals row repeats the same eight amounts.
    for (const char* a : amounts)
        expected << cellOpen + QString::fromLatin1(a) + cellClose;
    expected.last() += QStringLiteral("</TR>");
    // After the table comes a footer of non-breaking spaces between INTOCMIT and VERIFICAT. The
    // body and document close on VERIFICAT's line.
    expected << QStringLiteral("</TBODY></TABLE>")
             << QStringLiteral("INTOCMIT") + QStringLiteral("&nbsp;").repeated(100)
             << QStringLiteral("&nbsp;").repeated(12)
             << QStringLiteral("&nbsp;").repeated(21) + QStringLiteral("VERIFICAT</P></BODY></HTML>");
    // The whole file is compared line by line with CR LF endings, so any change in escaping,
    // padding or spacing fails here.
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.HTM")), crlf(expected));
}

// Without names: nine cells a row, no DENUMIREA head; the export leaves TIPAR.TXT alone.
TEST(AnalyticExport, PageWithoutNamesLeavesThePrintFile)
{
    Book book;
    book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
    // A page left from an earlier run, used to prove that the export does not touch the text print
    // file.
    book.dir().write(QStringLiteral("TIPAR.TXT"), "earlier page\r\n");
    ASSERT_EQ(WriteAnalyticExport(book.path(), QStringLiteral("MARTIE"), BalanceLayout::WithoutNames),
              PageResult::Written);
    const QString html = book.read(QStringLiteral("TIPAR.HTM"));
    EXPECT_FALSE(html.contains(QStringLiteral("DENUMIREA")));
    // Without names the totals row has no verification label, only the **** account and the
    // amounts.
    EXPECT_FALSE(html.contains(QStringLiteral("TOTALIZARE DE VERIFICARE")));
    // In the browser page 4111.CLIENT01 stays in one cell. It is not split across lines as on the
    // text page.
    EXPECT_TRUE(html.contains(QStringLiteral("  <TR>\r\n    <TD>4111.CLIENT01</TD>\r\n") + QStringLiteral(
        "    <TD align=right><FONT size=2><STRONG>0.00</STRONG></FONT></TD>\r\n")));
    // Each of the six account rows and the totals row has eight right-aligned amount cells, which
    // gives 56. The account cells carry no alignment, so they do not count.
    EXPECT_EQ(html.count(QStringLiteral("<TD align=right>")), 7 * 8);  // six rows and the totals row
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), QStringLiteral("earlier page\r\n"));
}
