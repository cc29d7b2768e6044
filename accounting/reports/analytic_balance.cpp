#include "accounting/reports/analytic_balance.h"

#include "common/company.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/files.h"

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

common::PrintFileWriter AnalyticPage(const AnalyticBalance& balance, BalanceLayout layout,
                                     const QString& monthText, bool withTotals)
{
    common::PrintFileWriter w;
    w.endLine().endLine().endLine();
    for (const QString& line : common::CompanyHeaderLines())
        w.line(line);
    w.line(TitleLine(layout));
    w.line(YearMonthLine(common::company().fiscalYear, monthText));
    WriteColumnHeads(w, layout);
    for (const AnalyticLine& line : balance.lines)
        WriteBalanceLine(w, layout, line);
    if (withTotals)
        WriteTotalsLine(w, layout, balance.totals.figures());
    return w;
}

QString AnalyticHtml(const AnalyticBalance& balance, BalanceLayout layout, const QString& monthText)
{
    return BalanceHtml(layout, monthText, QString(), balance.lines, balance.totals.figures());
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

    const AnalyticBalance balance = ComputeAnalytic(rows.rows, chart);
    // A table without rows, or a row without values, ends the page before its totals: the
    // print file keeps what was written up to there.
    const bool complete = rows.complete && !rows.rows.isEmpty();
    const common::PrintFileWriter page = AnalyticPage(balance, layout, monthText, complete);
    if (!page.save(workingFolder) || !complete)
        return PageResult::NoData;
    try {
        common::StripBlankLines(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kPrintFileName));
    } catch (const std::exception&) {
        return PageResult::FilterFailed;
    }
    return PageResult::Written;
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
    const AnalyticBalance balance = ComputeAnalytic(rows.rows, chart);
    if (!platform::writeTextAtomic(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kHtmlFileName),
                                   AnalyticHtml(balance, layout, monthText)))
        return PageResult::WriteFailed;
    return PageResult::Written;
}

}  // namespace talmer
