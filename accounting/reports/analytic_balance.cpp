#include "accounting/reports/analytic_balance.h"

#include "common/company.h"
#include "common/fields.h"
#include "common/money.h"

namespace talmer {

AnalyticLine MakeAnalyticLine(const BalanceRow& row, const common::ChartNames& names)
{
    using common::MoneyCents;
    return {row.account, common::fitText(names.name(row.account), kBalanceNameWidth),
            LineFigures(row.account, MoneyCents(row.ind), MoneyCents(row.inc), MoneyCents(row.rud),
                        MoneyCents(row.ruc))};
}

void AnalyticTotals::add(const AnalyticLine& line)
{
    const BalanceFigures& f = line.figures;
    openingDebit_.add(f.openingDebit);
    openingCredit_.add(f.openingCredit);
    turnoverDebit_.add(f.turnoverDebit);
    turnoverCredit_.add(f.turnoverCredit);
    finalDebit_.add(f.finalDebit);
    finalCredit_.add(f.finalCredit);
}

BalanceFigures AnalyticTotals::figures() const
{
    const auto total = [](int column, const common::CentsSum& sum) {
        return common::SumWithinLimit(sum.cents(), true, QString(), column);
    };
    BalanceFigures f;
    f.openingDebit = total(0, openingDebit_);
    f.openingCredit = total(1, openingCredit_);
    f.turnoverDebit = total(2, turnoverDebit_);
    f.turnoverCredit = total(3, turnoverCredit_);
    f.totalDebit = total(4, common::CentsSum(openingDebit_).addCents(turnoverDebit_.cents()));
    f.totalCredit = total(5, common::CentsSum(openingCredit_).addCents(turnoverCredit_.cents()));
    f.finalDebit = total(6, finalDebit_);
    f.finalCredit = total(7, finalCredit_);
    return f;
}

AnalyticTotals ComputeAnalytic(const QVector<BalanceRow>& rows, const common::ChartNames& names,
                               const std::function<void(const AnalyticLine&)>& line)
{
    AnalyticTotals totals;
    for (const BalanceRow& row : rows) {
        const AnalyticLine made = MakeAnalyticLine(row, names);
        totals.add(made);
        line(made);
    }
    return totals;
}

AnalyticBalance ComputeAnalytic(const QVector<BalanceRow>& rows,
                                const QVector<common::AccountLine>& chart)
{
    AnalyticBalance balance;
    balance.lines.reserve(rows.size());
    balance.totals = ComputeAnalytic(rows, common::ChartNames(chart),
                                     [&](const AnalyticLine& line) { balance.lines.append(line); });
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
    int written = 0;
    const AnalyticTotals totals = ComputeAnalytic(rows, names, [&](const AnalyticLine& line) {
        WriteBalanceLine(w, layout, line);
        if (++written % kBalanceLinesPerPart == 0)
            out.flush();
    });
    if (withTotals)
        WriteTotalsLine(w, layout, totals.figures());
}

PageResult WriteAnalyticPage(const QString& workingFolder, const QString& monthText,
                             BalanceLayout layout)
{
    BalanceRows rows;
    QVector<common::AccountLine> chart;
    if (const PageResult loaded = LoadBalanceRequest(workingFolder, monthText, true, false, rows, chart);
        loaded != PageResult::Written)
        return loaded;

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
    BalanceRows rows;
    QVector<common::AccountLine> chart;
    if (const PageResult loaded = LoadBalanceRequest(workingFolder, monthText, true, true, rows, chart);
        loaded != PageResult::Written)
        return loaded;
    BalanceHtmlOutput page(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kHtmlFileName),
                           layout, monthText, QString());
    const AnalyticTotals totals = ComputeAnalytic(rows.rows, common::ChartNames(chart),
                                                  [&](const AnalyticLine& line) { page.line(line); });
    return page.finish(totals.figures()) ? PageResult::Written : PageResult::WriteFailed;
}

}  // namespace talmer
