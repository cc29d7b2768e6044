// The journal page (TIPAR.TXT) and the journal browser page (TIPAR.HTM), byte for byte.
#include "accounting/journal/journal_grid.h"
#include "accounting/journal/journal_output.h"
#include "common/company.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

using namespace talmer;

namespace {

class JournalOutput : public testing::Test {
protected:
    void SetUp() override
    {
        // The company settings are global, so they are saved here and put back in TearDown for the
        // tests that follow.
        saved = common::company();
        // Name, address, then "0" and the year that the browser page prints after ANUL. The &, <
        // and > check the escaping on the browser page.
        common::setCompany({QStringLiteral("SC TEST & FIU SRL"), QStringLiteral("STR. <MARE> 1"),
                            QStringLiteral("0"), QStringLiteral("2026")});
        // The third row has a 12-character date, a 13-character debit account (the column is 12
        // wide) and the amount "abc", which the pages print as 0.00.
        const std::array<QString, kGridColumns> rows[3] = {
            {"05-03-2026", "F12", "INCASARE", "531", "411", "1250.5"},
            {"06-03-2026", "CH7", "PLATA <furnizor>", " 401 ", "5121", "300"},
            {"123456789012", "X", "", "4426.01.02.03", "4427", "abc"},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < kGridColumns; ++c)
                grid.setCell(r + 1, c, rows[r][c]);
        // Counts the three filled rows as notes before any page is made from the grid.
        grid.countNoteRows();
    }
    void TearDown() override { common::setCompany(saved); }

    common::CompanySettings saved;
    JournalGrid grid;
    testsupport::TempWorkdir dir;
};

// Both pages end every line with CRLF, the last included, and are compared as UTF-8 bytes.
QByteArray lines(const QStringList& list) { return (list.join("\r\n") + "\r\n").toUtf8(); }

TEST_F(JournalOutput, JournalPage)
{
    // 106 is the table width: columns of 10, 10, 40, 12, 12 and 15 characters plus seven bars.
    const QString eq(106, u'=');
    const QString sep = QStringLiteral(
        "|----------|----------|----------------------------------------|------------|------------|---------------|");
    // The 13-character debit account overflows its 12-wide column, so the line breaks after it.
    // The rest continues on a new line after 76 blanks (1 + 10 + 1 + 10 + 1 + 40 + 1 + 12), under
    // the credit column. The total is 1250.50 + 300.00 + 0.00, and 27 + 62 = 89 characters put it
    // under the amount column.
    const QByteArray expected = lines({
        "SOCIETATEA COMERCIALA:SC TEST & FIU SRL",
        "ADRESA:STR. <MARE> 1",
        "",
        "                        JURNALUL OPERATIUNILOR CONTABILE",
        "LUNA:MARTIE",
        eq,
        "|   DATA   | DOCUMENT |         E X P L I C A T I I            |CONT DEBITOR|CONT CREDIT.|   S U M E     |",
        "| OPERAT.  |JUSTIFIC. |         privind operatiunea            |            |            |               |",
        eq,
        "|05-03-2026|F12       |INCASARE                                |531         |411         |1250.50        |",
        sep,
        "|06-03-2026|CH7       |PLATA <furnizor>                        |401         |5121        |300.00         |",
        sep,
        "|1234567890|X         |                                        |4426.01.02.03",
        QString(76, u' ') + "|4427        |0.00           |",
        sep,
        eq,
        "      T O T A L I Z A R E :" + QString(62, u' ') + "|1550.50        |",
    });
    ASSERT_TRUE(WriteJournalPage(dir.path(), grid, QStringLiteral("MARTIE")));
    EXPECT_EQ(dir.read(QStringLiteral("TIPAR.TXT")), expected);
}

TEST_F(JournalOutput, JournalBrowserPage)
{
    // Unlike the text page, the browser page keeps the 12-character date whole and escapes &, <
    // and >. Its total matches the text page's: 1550.50.
    const QByteArray expected = lines({
        "<HTML>",
        "<HEAD><meta charset=\"utf-8\"></HEAD>",
        "<BODY>",
        "<P align=left>SOCIETATEA COMERCIALA: SC TEST &amp; FIU SRL<BR>ADRESA:;STR. &lt;MARE&gt; 1</P>",
        "<P align=center><FONT size=6><U>JURNALUL&nbsp;&nbsp; OPERATIUNILOR&nbsp;&nbsp; CONTABILE<BR></U></FONT></P>",
        "<P align=left>ANUL: 2026;  LUNA: MARTIE</P>",
        "<TABLE border=1>",
        "<TR>",
        "<TD><P align=center>DATA </P></TD>",
        "<TD>DOCUMENT</TD>",
        "<TD>EXPLICATII</TD>",
        "<TD>CONT DEBITOR</TD>",
        "<TD>CONT CREDITOR</TD>",
        "<TD>SUME</TD></TR>",
        "  <TR>",
        "    <TD><FONT size=2>05-03-2026</FONT></TD>",
        "    <TD><FONT size=2>F12</FONT></TD>",
        "    <TD><FONT size=2>INCASARE</FONT></TD>",
        "    <TD align=center><FONT size=2><STRONG>531</STRONG></FONT></TD>",
        "    <TD align=center><FONT size=2><STRONG>411</STRONG></FONT></TD>",
        "    <TD align=right><FONT size=2><STRONG>1250.50</STRONG></FONT></TD></TR>",
        "  <TR>",
        "    <TD><FONT size=2>06-03-2026</FONT></TD>",
        "    <TD><FONT size=2>CH7</FONT></TD>",
        "    <TD><FONT size=2>PLATA &lt;furnizor&gt;</FONT></TD>",
        "    <TD align=center><FONT size=2><STRONG>401</STRONG></FONT></TD>",
        "    <TD align=center><FONT size=2><STRONG>5121</STRONG></FONT></TD>",
        "    <TD align=right><FONT size=2><STRONG>300.00</STRONG></FONT></TD></TR>",
        "  <TR>",
        "    <TD><FONT size=2>123456789012</FONT></TD>",
        "    <TD><FONT size=2>X</FONT></TD>",
        "    <TD><FONT size=2></FONT></TD>",
        "    <TD align=center><FONT size=2><STRONG>4426.01.02.03</STRONG></FONT></TD>",
        "    <TD align=center><FONT size=2><STRONG>4427</STRONG></FONT></TD>",
        "    <TD align=right><FONT size=2><STRONG>0.00</STRONG></FONT></TD></TR>",
        "<TR>",
        "<TD colSpan=5><P align=left><STRONG>TOTALIZARE DE CONTROL</STRONG></P></TD>",
        "<TD>1550.50</TD></TR>",
        "</TABLE>",
        "<P align=left>INTOCMIT" + QStringLiteral("&nbsp;").repeated(89) + "VERIFICAT</P></BODY></HTML>",
    });
    ASSERT_TRUE(WriteJournalHtml(dir.path(), grid, QStringLiteral("MARTIE")));
    EXPECT_EQ(dir.read(QStringLiteral("TIPAR.HTM")), expected);
}

TEST_F(JournalOutput, EmptyJournalHasHeadsAndZeroTotal)
{
    JournalGrid empty;
    // A journal with no notes still gets every head line and a total of 0.00.
    const QString page = JournalPageText(empty, QStringLiteral("MAI"));
    const QStringList pageLines = page.split(QStringLiteral("\r\n"));
    ASSERT_EQ(pageLines.size(), 12);  // nine heads, equals, total, and the final line end
    // Index 9 is the closing line of equals signs, directly after the second head line of equals
    // signs, since no note rows lie between them.
    EXPECT_EQ(pageLines[9], QString(106, u'='));
    EXPECT_TRUE(pageLines[10].endsWith(QStringLiteral("|0.00           |")));
    EXPECT_TRUE(JournalHtmlText(empty, QStringLiteral("MAI")).contains(QStringLiteral("<TD>0.00</TD></TR>")));
}

// A page is made only when every amount and the total are within the amount limit: its
// money texts would show them changed. The total is named to the cent, grouped.
TEST_F(JournalOutput, AmountsAndTotalsPastTheLimitRefuseThePages)
{
    // The fixture's total of 1550.50 is within the limit, so the refusal text is empty.
    EXPECT_EQ(JournalPagesRefusal(grid), QString());
    const QString limit = QStringLiteral("o suma poate avea cel mult 9,999,999,999,999.99. "
                                         "Pagina jurnalului nu a fost scrisa.");
    // Each amount and the total may be at most 9,999,999,999,999.99 either way. The maximum and
    // its negative total 0 and pass. Two amounts within the limit can total 19,999,999,999,999.97
    // or -10,000,000,000,000.01 and be refused. A single amount past the limit is named by its row
    // and its text as typed.
    const struct {
        QStringList amounts;
        QString refusal;
    } cases[] = {
        {{"9999999999999.99", "-9999999999999.99"}, QString()},
        {{"9999999999999.99", "9999999999999.98"},
         "Totalul notelor, 19,999,999,999,999.97, depaseste limita sumelor: " + limit},
        {{"-9999999999999.99", "-0.02"},
         "Totalul notelor, -10,000,000,000,000.01, depaseste limita sumelor: " + limit},
        {{"5", "12345678901234.56"},
         "Nota de pe randul 2 are suma 12345678901234.56, care depaseste limita sumelor: " + limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amounts.join(' ').toStdString());
        JournalGrid notes;
        for (int r = 0; r < c.amounts.size(); ++r) {
            // Both accounts are filled so that every amount row counts as a note.
            notes.setCell(r + 1, ColContd, "531");
            notes.setCell(r + 1, ColContc, "411");
            notes.setCell(r + 1, ColSume, c.amounts[r]);
        }
        // The note count must cover the rows just filled before the refusal is asked for.
        notes.countNoteRows();
        EXPECT_EQ(JournalPagesRefusal(notes), c.refusal);
    }
}

}  // namespace
