#include "accounting/reports/analytic_balance.h"

#include "common/company.h"
#include "common/fields.h"
#include "common/money.h"

namespace talmer {

AnalyticLine MakeAnalyticLine(const BalanceRow& row, const common::ChartNames& names)
{
    AnalyticLine line;
    line.code = row.account;
    line.name = common::fitText(names.name(row.account), kBalanceNameWidth);
    BalanceFigures& f = line.figures;
    f.openingDebit = common::RoundMoney(row.ind);
    f.openingCredit = common::RoundMoney(row.inc);
    f.turnoverDebit = common::RoundMoney(row.rud);
    f.turnoverCredit = common::RoundMoney(row.ruc);
    f.totalDebit = f.openingDebit + f.turnoverDebit;
    f.totalCredit = f.openingCredit + f.turnoverCredit;
    // The side is decided on the unrounded difference of the rounded sums; equal sides
    // give 0 on both.
    if (f.totalDebit - f.totalCredit > 0) {
        f.finalDebit = f.totalDebit - f.totalCredit;
        f.finalCredit = 0;
    } else {
        f.finalDebit = 0;
        f.finalCredit = f.totalCredit - f.totalDebit;
    }
    return line;
}

void AnalyticTotals::add(const AnalyticLine& line)
{
    using common::RoundMoney;
    const BalanceFigures& f = line.figures;
    openingDebit_ = RoundMoney(openingDebit_) + RoundMoney(f.openingDebit);
    openingCredit_ = RoundMoney(openingCredit_) + RoundMoney(f.openingCredit);
    turnoverDebit_ = RoundMoney(turnoverDebit_) + RoundMoney(f.turnoverDebit);
    turnoverCredit_ = RoundMoney(turnoverCredit_) + RoundMoney(f.turnoverCredit);
    finalDebit_ = RoundMoney(finalDebit_) + RoundMoney(f.finalDebit);
    finalCredit_ = RoundMoney(finalCredit_) + RoundMoney(f.finalCredit);
}

BalanceFigures AnalyticTotals::figures() const
{
    using common::RoundMoney;
    BalanceFigures f;
    f.openingDebit = openingDebit_;
    f.openingCredit = openingCredit_;
    f.turnoverDebit = turnoverDebit_;
    f.turnoverCredit = turnoverCredit_;
    f.totalDebit = RoundMoney(openingDebit_) + RoundMoney(turnoverDebit_);
    f.totalCredit = RoundMoney(openingCredit_) + RoundMoney(turnoverCredit_);
    f.finalDebit = finalDebit_;
    f.finalCredit = finalCredit_;
    return f;
}

AnalyticBalance ComputeAnalytic(const QVector<BalanceRow>& rows,
                                const QVector<common::AccountLine>& chart)
{
    const common::ChartNames names(chart);
    AnalyticBalance balance;
    balance.lines.reserve(rows.size());
    for (const BalanceRow& row : rows) {
        balance.lines.append(MakeAnalyticLine(row, names));
        balance.totals.add(balance.lines.last());
    }
    return balance;
}

void WriteAnalyticText(common::PrintFileOutput& out, const QVector<BalanceRow>& rows,
                       const common::ChartNames& names, BalanceLayout layout,
                       const QString& monthText, bool withTotals)
{
    common::PrintFileWriter& w = out.writer();
    w.endLine().endLine().endLine();
    for (const QString& line : common::CompanyHeaderLines())
        w.line(line);
    w.line(TitleLine(layout));
    w.line(YearMonthLine(common::company().fiscalYear, monthText));
    WriteColumnHeads(w, layout);
    AnalyticTotals totals;
    int written = 0;
    for (const BalanceRow& row : rows) {
        const AnalyticLine line = MakeAnalyticLine(row, names);
        totals.add(line);
        WriteBalanceLine(w, layout, line);
        if (++written % kBalanceLinesPerPart == 0)
            out.flush();
    }
    if (withTotals)
        WriteTotalsLine(w, layout, totals.figures());
}

PageResult WriteAnalyticPage(const QString& workingFolder, const QString& monthText,
                             BalanceLayout layout)
{
    const common::Month* month = common::findMonth(monthText, true);
    if (!month)
        return PageResult::AmbiguousMonth;
    BalanceRows rows;
    if (const PageResult loaded = LoadBalanceRows(workingFolder, *month, rows); loaded != PageResult::Written)
        return loaded;
    QVector<common::AccountLine> chart;
    if (!ReadWholeChart(workingFolder, chart))
        return PageResult::ChartUnreadable;

    // A table without rows, or a row without values, ends the page before its totals: the
    // print file keeps what was written up to there, blank lines included. A whole page
    // goes out without its blank lines.
    const bool complete = rows.complete && !rows.rows.isEmpty();
    common::PrintFileOutput page(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kPrintFileName),
                                 complete);
    WriteAnalyticText(page, rows.rows, common::ChartNames(chart), layout, monthText, complete);
    if (!page.commit())
        return PageResult::WriteFailed;
    return complete ? PageResult::Written : PageResult::NoData;
}

PageResult WriteAnalyticExport(const QString& workingFolder, const QString& monthText,
                               BalanceLayout layout)
{
    const common::Month* month = common::findMonth(monthText, true);
    if (!month)
        return PageResult::AmbiguousMonth;
    BalanceRows rows;
    if (const PageResult loaded = LoadBalanceRows(workingFolder, *month, rows); loaded != PageResult::Written)
        return loaded;
    if (!rows.complete)
        return PageResult::NoData;
    QVector<common::AccountLine> chart;
    if (!ReadWholeChart(workingFolder, chart))
        return PageResult::ChartUnreadable;
    const common::ChartNames names(chart);
    BalanceHtmlOutput page(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kHtmlFileName),
                           layout, monthText, QString());
    AnalyticTotals totals;
    for (const BalanceRow& row : rows.rows) {
        const AnalyticLine line = MakeAnalyticLine(row, names);
        totals.add(line);
        page.line(line);
    }
    return page.finish(totals.figures()) ? PageResult::Written : PageResult::WriteFailed;
}

}  // namespace talmer
