/*
 * Reads a month's balance table and turns each account's four stored amounts into the eight
 * figures of a balance line. It writes those lines either as a fixed-column text page or as an
 * HTML table. LoadBalanceRequest resolves the month first, then the rows, and the chart last, so
 * each failure gets its own PageResult. A text page is WriteColumnHeads, one WriteBalanceLine per
 * line, then WriteTotalsLine, all with the same layout so the bars line up under the heads.
 * BalanceHtmlOutput is built once, given each line through line() and closed by a single finish().
 */
#include "accounting/reports/balance_report.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>

#include "common/company.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/stored_amount.h"
#include "platform/db.h"
#include "platform/file_names.h"
#include "platform/text_decoding.h"

namespace talmer {

namespace {

// CONT is trimmed and then cut to this many characters when the rows are read.
constexpr int kAccountWidth = 15;
// The name cell between the bars at 0-based columns 11 and 42 of the with-names DashLine holds 30
// characters; each name is fitted to it.
constexpr int kNameCellWidth = 30;
// One more than the 0-based index of the bar after the code cell, the same rule the amount stops
// below follow.
constexpr int kNameBarColumn = 12;

// Columns of the bar before each of the eight amounts, and of the closing bar.
constexpr std::array<int, 8> kBarsWithoutNames{12, 29, 46, 59, 72, 89, 106, 123};
// Each stop is one more than the 0-based index of its '|' in DashLine. Without names the bars
// stand at 11, 28, 45, 58, 71, 88, 105, 122, giving 12, 29 … 123, and the closing bar at 139 gives
// 140. With names, the 30-character name cell moves them to 43 … 154 and 171.
constexpr std::array<int, 8> kBarsWithNames{43, 60, 77, 90, 103, 120, 137, 154};

// Returns a reference to one of the two static arrays; only the layout chooses which.
const std::array<int, 8>& amountBars(BalanceLayout layout)
{
    return layout == BalanceLayout::WithoutNames ? kBarsWithoutNames : kBarsWithNames;
}

// This order fixes the order of both the text cells and the HTML cells, so it has to follow the
// column heads.
std::array<double, 8> amounts(const BalanceFigures& f)
{
    return {f.openingDebit, f.openingCredit, f.turnoverDebit, f.turnoverCredit,
            f.totalDebit,   f.totalCredit,   f.finalDebit,    f.finalCredit};
}

// The amount cells from the first amount bar to the closing bar, then the line end.
void writeAmountCells(common::PrintFileWriter& w, BalanceLayout layout, const BalanceFigures& f)
{
    const auto& bars = amountBars(layout);
    const auto values = amounts(f);
    // Each of the eight amounts gets a bar at its stop with the money text after it. The last tab
    // then puts the closing bar at PageWidth before the line ends.
    for (size_t i = 0; i < bars.size(); ++i)
        w.tab(bars[i]).item(QStringLiteral("|")).money(values[i]);
    w.tab(PageWidth(layout)).item(QStringLiteral("|")).endLine();
}

QString repeated(const QString& text, int times)
{
    QString out;
    out.reserve(text.size() * times);
    // A count of zero leaves the loop unrun and gives an empty string.
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// lastOfRow also closes the table row. addAmounts passes true only for the eighth amount, so every
// row ends after its final credit.
QString amountCell(double amount, bool lastOfRow)
{
    return QStringLiteral("    <TD align=right><FONT size=2><STRONG>") + common::FormatMoney(amount) +
           (lastOfRow ? QStringLiteral("</STRONG></FONT></TD></TR>")
                      : QStringLiteral("</STRONG></FONT></TD>"));
}

}  // namespace

BalanceRows ReadBalanceRows(platform::Database& db, const common::Month& month)
{
    const QString table = month.balanceTable();
    // LoadBalanceRows checks the same table first and turns its absence into NoData; a direct
    // caller gets a DbError here instead.
    if (!db.hasTable(table))
        throw platform::DbError(QStringLiteral("no table ") + table);
    platform::Statement st = db.prepare(QStringLiteral("SELECT CONT, IND, INC, RUD, RUC FROM ") +
                                        platform::quoteIdentifier(table) +
                                        QStringLiteral(" ORDER BY rowid"));
    BalanceRows result;
    while (st.step()) {
        // An amount that is no number (a text, a blob) or that no page can show to the cent
        // refuses the page; a missing value ends the rows.
        BalanceRow row;
        // For example "  411.01  " becomes "411.01"; a longer code keeps only its first 15
        // characters.
        row.account = common::trimBlanks(st.text(0)).left(kAccountWidth);
        std::array<std::optional<double>, 4> amounts;
        // All four amounts are read before the row is judged. So a text, a blob or an over-limit
        // amount throws even in a row whose CONT or another amount has no value. amounts[k] is
        // column 1 + k: IND, INC, RUD, RUC.
        for (int k = 0; k < 4; ++k)
            amounts[size_t(k)] = common::ReportAmount(st, 1 + k, row.account, k);
        if (st.isNull(0) ||
            std::any_of(amounts.begin(), amounts.end(), [](const auto& a) { return !a; })) {
            // The rows before this one stay in the result. LoadBalanceRequest with wholeRowsOnly
            // turns such a result into NoData.
            result.complete = false;
            return result;
        }
        row.ind = common::RoundMoney(*amounts[0]);
        row.inc = common::RoundMoney(*amounts[1]);
        row.rud = common::RoundMoney(*amounts[2]);
        row.ruc = common::RoundMoney(*amounts[3]);
        result.rows.append(row);
    }
    return result;
}

PageResult LoadBalanceRows(const QString& workingFolder, const common::Month& month, BalanceRows& rows)
{
    // A database that cannot be read is a failure that goes to the window, which tells one
    // another program holds from one that is broken: never "no data".
    auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"),
                                       platform::Database::Mode::ReadOnly);
    // A missing table is the one case turned into NoData; a failed read past this point throws.
    if (!db->hasTable(month.balanceTable()))
        return PageResult::NoData;
    // A row with a missing value still gives Written here, with rows.complete set to false.
    rows = ReadBalanceRows(*db, month);
    return PageResult::Written;
}

bool ReadWholeChart(const QString& workingFolder, QVector<common::AccountLine>& lines)
{
    const QFileInfo file(platform::pathIn(workingFolder, QString::fromLatin1(common::kChartFileName)));
    // A chart that does not exist or cannot be read gives false before any record is read.
    if (!file.exists() || !file.isReadable())
        return false;
    bool ok = false;
    // Worked cases of the return below. ok false with some records read gives true, with the cut
    // record left out. ok false with nothing read from a non-empty file gives false. An empty file
    // gives true with no lines.
    lines = common::ReadChart(workingFolder, 0, &ok);
    // A file that exists but could not be read at all counts as unreadable; a record cut
    // short at the end of the file is only left out.
    return ok || !lines.isEmpty() || file.size() == 0;
}

PageResult LoadBalanceRequest(const QString& workingFolder, const QString& monthText,
                              bool withDenominare, bool wholeRowsOnly, BalanceRows& rows,
                              QVector<common::AccountLine>& chart)
{
    // A null month gives AmbiguousMonth before the database is opened, and the window then closes.
    const common::Month* month = common::findMonth(monthText, withDenominare);
    if (!month)
        return PageResult::AmbiguousMonth;
    // NoData, or a failure thrown while reading the rows, stops here, before the chart is opened.
    if (const PageResult loaded = LoadBalanceRows(workingFolder, *month, rows); loaded != PageResult::Written)
        return loaded;
    // Without wholeRowsOnly, the rows read before a row with a missing value are used as they are.
    if (wholeRowsOnly && !rows.complete)
        return PageResult::NoData;
    // The chart is read last, so a month without data never reports an unreadable chart.
    if (!ReadWholeChart(workingFolder, chart))
        return PageResult::ChartUnreadable;
    return PageResult::Written;
}

// The four amounts come as 128-bit cents, so the debit and credit sums cannot overflow before
// SumWithinLimit checks them against the amount limit. Column numbers 0 to 7 are the ones
// BalanceColumnName names.
BalanceFigures LineFigures(const QString& code, __int128 ind, __int128 inc, __int128 rud,
                           __int128 ruc)
{
    const auto shown = [&code](int column, __int128 cents) {
        return common::SumWithinLimit(cents, false, code, column);
    };
    BalanceFigures f;
    f.openingDebit = shown(0, ind);
    f.openingCredit = shown(1, inc);
    f.turnoverDebit = shown(2, rud);
    f.turnoverCredit = shown(3, ruc);
    const __int128 debit = ind + rud;
    const __int128 credit = inc + ruc;
    f.totalDebit = shown(4, debit);
    f.totalCredit = shown(5, credit);
    // Example: ind 10000, inc 0, rud 2500 and ruc 5000 cents give debit 12500 and credit 5000, so
    // only finalDebit is set, from 7500. Equal totals take the credit branch with 0. The side that
    // is not set keeps its default of 0.
    if (debit > credit)
        f.finalDebit = shown(6, debit - credit);
    else
        f.finalCredit = shown(7, credit - debit);
    return f;
}

// The refusal's column number picks the column name that goes into the shared past-limit text.
QString BalanceRefusalText(const common::AmountPastLimit& refusal)
{
    return common::AmountPastLimitText(refusal, common::BalanceColumnName(refusal.column));
}

// writeAmountCells tabs to this column for the closing bar, and the '=' rules are exactly this
// long.
int PageWidth(BalanceLayout layout) { return layout == BalanceLayout::WithoutNames ? 140 : 171; }

QString ColumnHead1(BalanceLayout layout)
{
    return layout == BalanceLayout::WithoutNames
               ? QStringLiteral("|  CONTUL  |        sume precedente          |       rulaje in luna    |"
                                "            total sume           |           S O L D               |")
               : QStringLiteral("|  CONTUL  |     DENUMIRE                 |         sume precedente         |"
                                "       rulaje in luna    |            total sume           |"
                                "           S O L D               |");
}

QString ColumnHead2(BalanceLayout layout)
{
    return layout == BalanceLayout::WithoutNames
               ? QStringLiteral("|          |    debitor     |    creditor    |  debitor   |  creditor  |"
                                "    debitor     |    creditor    |    debitor     |    creditor    |")
               : QStringLiteral("|          |                CONT          |    debitor     |    creditor    |"
                                "  debitor   |  creditor  |    debitor     |    creditor    |    debitor     |"
                                "    creditor    |");
}

QString DashLine(BalanceLayout layout)
{
    return layout == BalanceLayout::WithoutNames
               ? QStringLiteral("|----------|----------------|----------------|------------|------------|"
                                "----------------|----------------|----------------|----------------|")
               : QStringLiteral("|----------|------------------------------|----------------|----------------|"
                                "------------|------------|----------------|----------------|"
                                "----------------|----------------|");
}

QString TitleLine(BalanceLayout layout)
{
    const int indent = layout == BalanceLayout::WithoutNames ? 55 : 77;
    return QString(indent, QLatin1Char(' ')) + QStringLiteral("B A L A N T A   de   V E R I F I C A R E");
}

QString YearMonthLine(const QString& fiscalYear, const QString& monthText)
{
    return QStringLiteral("ANUL: ") + fiscalYear + QStringLiteral(";  LUNA: ") + monthText;
}

void WriteColumnHeads(common::PrintFileWriter& w, BalanceLayout layout)
{
    const QString rule(PageWidth(layout), QLatin1Char('='));
    w.line(rule).line(ColumnHead1(layout)).line(ColumnHead2(layout)).line(rule);
}

void WriteBalanceLine(common::PrintFileWriter& w, BalanceLayout layout, const BalancePageLine& line)
{
    // The code follows the opening bar directly. With names, the name cell starts at its bar at
    // column 12 and is fitted to 30 characters so the amount stops stay in place.
    w.item(QStringLiteral("|")).item(line.code);
    if (layout == BalanceLayout::WithNames)
        w.tab(kNameBarColumn).item(QStringLiteral("|")).item(common::fitText(line.name, kNameCellWidth));
    writeAmountCells(w, layout, line.figures);
    // Every line gets its own dash line, so the page alternates between a line and a rule.
    w.line(DashLine(layout));
}

void WriteTotalsLine(common::PrintFileWriter& w, BalanceLayout layout, const BalanceFigures& totals)
{
    w.line(QString(PageWidth(layout), QLatin1Char('=')));
    // The totals label takes the place of the code and name cells. No dash line follows, so the
    // totals row closes the page body.
    w.item(layout == BalanceLayout::WithoutNames ? QStringLiteral("|TOTALIZARE")
                                                 : QStringLiteral("|TOTALIZARE DE VERIFICARE"));
    writeAmountCells(w, layout, totals);
}

// Writes the whole head, up to an open row, and flushes it at once, so the head goes to the writer
// before any line arrives.
BalanceHtmlOutput::BalanceHtmlOutput(const QString& path, BalanceLayout layout,
                                     const QString& monthText, const QString& typeText)
    : file_(path), withNames_(layout == BalanceLayout::WithNames)
{
    using common::htmlEscape;
    const common::CompanySettings& firm = common::company();
    // The page is written as UTF-8 and says so, so that the browser shows the names right.
    add(QStringLiteral("<HTML>"));
    add(QStringLiteral("<HEAD><meta charset=\"utf-8\"></HEAD>"));
    add(QStringLiteral("<BODY>"));
    add(common::CompanyHeaderHtml(QStringLiteral("<BR>ADRESA:;")));
    add(QStringLiteral("<P align=center><FONT size=6><U>B A L A N T A&nbsp;&nbsp; de&nbsp;&nbsp; "
                       "V E R I F I C A R E<BR></U></FONT></P>"));
    add(QStringLiteral("<P align=left>ANUL: ") + htmlEscape(firm.fiscalYear) +
        QStringLiteral(";  LUNA: ") + htmlEscape(monthText) + QStringLiteral("</P>"));
    // The test is isNull, not isEmpty: an empty but non-null text still writes a TIPUL paragraph
    // with nothing after the colon.
    if (!typeText.isNull())
        add(QStringLiteral("<P align=left>TIPUL:") + htmlEscape(typeText) + QStringLiteral("</P>"));
    add(QStringLiteral("<P align=left>"));
    add(QStringLiteral("<TABLE id=Table1 border=1>"));
    add(QStringLiteral("<TBODY>"));
    add(QStringLiteral("  <TR>"));
    add(QStringLiteral("    <TD rowSpan=2>CONTUL</TD>"));
    // The name column appears only with names, both in this head and in every row, so head and
    // rows agree on their cells.
    if (withNames_)
        add(QStringLiteral("    <TD rowSpan=2>DENUMIREA</TD>"));
    add(QStringLiteral("    <TD colSpan=2>"));
    add(QStringLiteral("      <P align=center>sume precedente</P></TD>"));
    add(QStringLiteral("    <TD colSpan=2>"));
    add(QStringLiteral("      <P align=center>rulaje in luna</P></TD>"));
    add(QStringLiteral("    <TD colSpan=2>"));
    add(QStringLiteral("      <P align=center>total sume</P></TD>"));
    add(QStringLiteral("    <TD colSpan=3>"));
    add(QStringLiteral("      <P align=center>S O L D</P></TD></TR>"));
    add(QStringLiteral("  <TR>"));
    // Four debit and credit pairs, one pair under each group; the fourth CREDITOR also closes the
    // second head row.
    for (int i = 0; i < 4; ++i) {
        add(QStringLiteral("    <TD align=middle>DEBITOR</TD>"));
        add(i < 3 ? QStringLiteral("    <TD align=middle>CREDITOR</TD>")
                  : QStringLiteral("    <TD align=middle>CREDITOR</TD></TR>"));
    }
    // This row stays empty: every line of the balance opens its own.
    add(QStringLiteral("  <TR>"));
    flush();
}

void BalanceHtmlOutput::add(const QString& text)
{
    text_ += text;
    // Every piece ends with CR LF, so each add becomes one line of the file.
    text_ += QStringLiteral("\r\n");
}

void BalanceHtmlOutput::addAmounts(const BalanceFigures& f)
{
    const auto values = amounts(f);
    for (size_t i = 0; i < values.size(); ++i)
        add(amountCell(values[i], i + 1 == values.size()));
}

void BalanceHtmlOutput::flush()
{
    // Hands the buffered text to the atomic writer and empties the buffer, so memory holds about
    // one part of lines at a time.
    file_.write(platform::encodeText(text_));
    text_.resize(0);
}

void BalanceHtmlOutput::line(const BalancePageLine& line)
{
    using common::htmlEscape;
    add(QStringLiteral("  <TR>"));
    add(QStringLiteral("    <TD>") + htmlEscape(line.code) + QStringLiteral("</TD>"));
    if (withNames_)
        add(QStringLiteral("    <TD>") + htmlEscape(line.name) + QStringLiteral("</TD>"));
    addAmounts(line.figures);
    // lines_ counts every line. After the 256th, 512th and so on, the buffer is flushed; finish
    // flushes whatever is left.
    if (++lines_ % kBalanceLinesPerPart == 0)
        flush();
}

bool BalanceHtmlOutput::finish(const BalanceFigures& totals)
{
    add(QStringLiteral("  <TR>"));
    // The totals row uses "****" as its code and, with names, puts the label in the name cell.
    add(QStringLiteral("    <TD>****</TD>"));
    if (withNames_)
        add(QStringLiteral("    <TD>TOTALIZARE DE VERIFICARE</TD>"));
    addAmounts(totals);
    add(QStringLiteral("</TBODY></TABLE>"));
    add(QStringLiteral("INTOCMIT") + repeated(QStringLiteral("&nbsp;"), 100));
    add(repeated(QStringLiteral("&nbsp;"), 12));
    add(repeated(QStringLiteral("&nbsp;"), 21) + QStringLiteral("VERIFICAT</P></BODY></HTML>"));
    // The last part goes to the writer before the commit, so the committed file holds the totals
    // and the end.
    flush();
    return file_.commit();
}

BalancePrintParameters PrintParameters(bool withoutNamesTicked)
{
    // Ticked (without names) gives font base 8.5 and tab column 10; unticked gives 7 and 6.
    // printRun passes both to PrintTextReport.
    return withoutNamesTicked ? BalancePrintParameters{8.5, 10} : BalancePrintParameters{7, 6};
}

}  // namespace talmer
