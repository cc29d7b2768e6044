/*
 * Renders the journal grid as a fixed-column text page and as an HTML page, and writes each to its
 * file in the working folder with platform::writeTextAtomic. JournalPagesRefusal checks the grid
 * beforehand: it returns a message naming the first note whose amount cannot be taken, or a total
 * past the amount limit, and an empty string when the pages can be written. Both renderers read
 * the cell texts through JournalGrid::cell for rows 1..noteCount() and add up the rounded amounts
 * into a closing total.
 */
#include "accounting/journal/journal_output.h"

#include "accounting/journal/journal_grid.h"
#include "common/company.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/printfile.h"
#include "platform/atomic_file.h"

namespace talmer {

namespace {

// The rule line is 106 characters wide, ending at the column of the closing bar.
const QString kEquals(106, QLatin1Char('='));

}  // namespace

QString JournalPagesRefusal(const JournalGrid& grid)
{
    // The total in whole cents, as exact as the amounts it adds.
    common::CentsSum total;
    // Stops at the first refused row, because grid.amount would throw for it.
    for (int r = 1; r <= grid.noteCount(); ++r) {
        if (const std::optional<AmountRefusal> refusal = grid.amountRefusal(r))
            return AmountRefusalText(*refusal, QStringLiteral("Pagina jurnalului nu a fost scrisa."));
        // Reached only after the refusal check, so amount cannot throw here.
        total.add(grid.amount(r));
    }
    // Each amount can be in range while their sum is not, so the total is checked on its own.
    if (!total.inRange())
        return QStringLiteral("Totalul notelor, %1, %2. Pagina jurnalului nu a fost scrisa.")
            .arg(common::FormatCentsGrouped(total.cents()), common::OverAmountLimitText());
    // An empty string means both pages may be written.
    return QString();
}

QString JournalPageText(const JournalGrid& grid, const QString& monthText)
{
    common::PrintFileWriter w;
    for (const QString& line : common::CompanyHeaderLines())
        w.line(line);
    w.line(QString());
    w.line(QStringLiteral("                        JURNALUL OPERATIUNILOR CONTABILE"));
    w.line(QStringLiteral("LUNA:") + monthText);
    w.line(kEquals);
    w.line(QStringLiteral("|   DATA   | DOCUMENT |         E X P L I C A T I I            "
                          "|CONT DEBITOR|CONT CREDIT.|   S U M E     |"));
    w.line(QStringLiteral("| OPERAT.  |JUSTIFIC. |         privind operatiunea            "
                          "|            |            |               |"));
    w.line(kEquals);
    double total = 0;
    for (int r = 1; r <= grid.noteCount(); ++r) {
        // The amount is parsed from the text the cell shows, which for a loaded amount is its
        // money text.
        const double amount =
            common::RoundMoney(common::TypedAmountOrLeadingNumber(grid.cell(r, ColSume)));
        total += common::RoundMoney(amount);
        const QString credit =
            common::trimBlanks(common::trimBlanks(grid.cell(r, ColContc)).left(15));
        // The tab positions line up each bar with the header lines above; the fitted widths of 10,
        // 10 and 40 keep each text inside its column.
        w.item(QStringLiteral("|")).item(common::fitText(grid.cell(r, ColDat), 10));
        w.tab(12).item(QStringLiteral("|")).item(common::fitText(grid.cell(r, ColDoc), 10));
        w.tab(23).item(QStringLiteral("|")).item(common::fitText(grid.cell(r, ColExplic), 40));
        w.tab(64).item(QStringLiteral("|")).item(common::trimBlanks(grid.cell(r, ColContd)));
        w.tab(77).item(QStringLiteral("|")).item(credit);
        w.tab(90).item(QStringLiteral("|")).item(common::FormatMoney(amount));
        w.tab(106).item(QStringLiteral("|")).endLine();
        w.line(QStringLiteral("|----------|----------|----------------------------------------"
                              "|------------|------------|---------------|"));
    }
    w.line(kEquals);
    w.item(QStringLiteral("      T O T A L I Z A R E :"));
    // The total sits under the SUME column, closed by the same bar at 106.
    w.tab(90).item(QStringLiteral("|")).item(common::FormatMoney(total));
    w.tab(106).item(QStringLiteral("|")).endLine();
    return w.text();
}

QString JournalHtmlText(const JournalGrid& grid, const QString& monthText)
{
    using common::htmlEscape;
    const QString crlf = QStringLiteral("\r\n");
    QString html;
    // Every line ends in CRLF.
    auto add = [&](const QString& line) { html += line + crlf; };
    add(QStringLiteral("<HTML>"));
    add(QStringLiteral("<HEAD><meta charset=\"utf-8\"></HEAD>"));
    add(QStringLiteral("<BODY>"));
    add(common::CompanyHeaderHtml(QStringLiteral("<BR>ADRESA:;")));
    add(QStringLiteral("<P align=center><FONT size=6><U>JURNALUL&nbsp;&nbsp; OPERATIUNILOR"
                       "&nbsp;&nbsp; CONTABILE<BR></U></FONT></P>"));
    add(QStringLiteral("<P align=left>ANUL: ") + htmlEscape(common::company().fiscalYear)
        + QStringLiteral(";  LUNA: ") + htmlEscape(monthText) + QStringLiteral("</P>"));
    add(QStringLiteral("<TABLE border=1>"));
    add(QStringLiteral("<TR>"));
    add(QStringLiteral("<TD><P align=center>DATA </P></TD>"));
    add(QStringLiteral("<TD>DOCUMENT</TD>"));
    add(QStringLiteral("<TD>EXPLICATII</TD>"));
    add(QStringLiteral("<TD>CONT DEBITOR</TD>"));
    add(QStringLiteral("<TD>CONT CREDITOR</TD>"));
    add(QStringLiteral("<TD>SUME</TD></TR>"));
    const QString plain = QStringLiteral("    <TD><FONT size=2>");
    const QString plainEnd = QStringLiteral("</FONT></TD>");
    const QString centred = QStringLiteral("    <TD align=center><FONT size=2><STRONG>");
    const QString strongEnd = QStringLiteral("</STRONG></FONT></TD>");
    double total = 0;
    for (int r = 1; r <= grid.noteCount(); ++r) {
        const double amount = common::TypedAmountOrLeadingNumber(grid.cell(r, ColSume));
        // The total adds amounts rounded to the cent, the same way the text page adds them.
        total += common::RoundMoney(amount);
        add(QStringLiteral("  <TR>"));
        // Cell texts are escaped; the amounts are money texts written without escaping.
        add(plain + htmlEscape(grid.cell(r, ColDat)) + plainEnd);
        add(plain + htmlEscape(grid.cell(r, ColDoc)) + plainEnd);
        add(plain + htmlEscape(grid.cell(r, ColExplic)) + plainEnd);
        add(centred + htmlEscape(common::trimBlanks(grid.cell(r, ColContd))) + strongEnd);
        add(centred + htmlEscape(common::trimBlanks(grid.cell(r, ColContc))) + strongEnd);
        add(QStringLiteral("    <TD align=right><FONT size=2><STRONG>") + common::FormatMoney(amount)
            + QStringLiteral("</STRONG></FONT></TD></TR>"));
    }
    add(QStringLiteral("<TR>"));
    add(QStringLiteral("<TD colSpan=5><P align=left><STRONG>TOTALIZARE DE CONTROL</STRONG></P></TD>"));
    add(QStringLiteral("<TD>") + common::FormatMoney(total) + QStringLiteral("</TD></TR>"));
    add(QStringLiteral("</TABLE>"));
    // The 89 non-breaking spaces keep the two signature words far apart on one line.
    add(QStringLiteral("<P align=left>INTOCMIT") + QStringLiteral("&nbsp;").repeated(89)
        + QStringLiteral("VERIFICAT</P></BODY></HTML>"));
    return html;
}

bool WriteJournalPage(const QString& workingFolder, const JournalGrid& grid,
                      const QString& monthText)
{
    // The page goes to the print file of the working folder; the result tells the caller whether
    // the write succeeded.
    return platform::writeTextAtomic(workingFolder + QLatin1Char('/') + common::kPrintFileName,
                                     JournalPageText(grid, monthText));
}

bool WriteJournalHtml(const QString& workingFolder, const JournalGrid& grid,
                      const QString& monthText)
{
    return platform::writeTextAtomic(workingFolder + QLatin1Char('/') + common::kHtmlFileName,
                                     JournalHtmlText(grid, monthText));
}

}  // namespace talmer
