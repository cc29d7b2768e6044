// The analytic trial balance of a month: one line per row of the balance table, with the
// account's name from the chart of accounts, and the totals; as text page and browser page.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "accounting/reports/balance_report.h"
#include "common/chart.h"
#include "common/money.h"
#include "common/printfile.h"

namespace talmer {

// The ten values of one account's line: the code is the account (trimmed, at most 15
// characters), the name its 40-character chart name (blanks when the chart lacks it).
using AnalyticLine = BalancePageLine;

// The line of a row, its sums taken in whole cents (LineFigures); a total sum or final
// balance past the amount limit throws common::AmountPastLimit.
AnalyticLine MakeAnalyticLine(const BalanceRow& row, const common::ChartNames& names);

// The six running totals, each line's rounded values added in whole cents.
class AnalyticTotals {
public:
    void add(const AnalyticLine& line);
    // The eight amounts of the totals line (the total sums derived from the running totals).
    // A total past the amount limit throws common::AmountPastLimit for its column.
    BalanceFigures figures() const;

private:
    common::CentsSum openingDebit_;
    common::CentsSum openingCredit_;
    common::CentsSum turnoverDebit_;
    common::CentsSum turnoverCredit_;
    common::CentsSum finalDebit_;
    common::CentsSum finalCredit_;
};

struct AnalyticBalance {
    QVector<AnalyticLine> lines;
    AnalyticTotals totals;
};

// The one row loop of the analytic balance: each row's line, handed to `line` as it is
// made (the pages write it at once), and the totals of them all. A line past the amount
// limit throws common::AmountPastLimit: a page being written then is not kept.
AnalyticTotals ComputeAnalytic(const QVector<BalanceRow>& rows, const common::ChartNames& names,
                               const std::function<void(const AnalyticLine&)>& line);
// The same with the lines held.
AnalyticBalance ComputeAnalytic(const QVector<BalanceRow>& rows,
                                const QVector<common::AccountLine>& chart);

// The text page of the rows, written into `out` line by line as each line is made: three
// empty lines, the head, a line and a dash line per account, then (when `withTotals`) the
// "=" line and the totals line.
void WriteAnalyticText(common::PrintFileOutput& out, const QVector<BalanceRow>& rows,
                       const common::ChartNames& names, BalanceLayout layout,
                       const QString& monthText, bool withTotals);

// View run: writes TIPAR.TXT of the month named by `monthText` (a month name or
// "DENOMINARE") without its blank lines. On NoData the file holds the lines written
// before the failure (the head for a table without rows), blank lines included. An amount
// or sum the page would show past the amount limit throws common::AmountPastLimit, and
// the earlier file stays as it was (so for the export).
PageResult WriteAnalyticPage(const QString& workingFolder, const QString& monthText,
                             BalanceLayout layout);
// Export run: writes TIPAR.HTM. A table without rows gives the page with zero totals.
PageResult WriteAnalyticExport(const QString& workingFolder, const QString& monthText,
                               BalanceLayout layout);

}  // namespace talmer
