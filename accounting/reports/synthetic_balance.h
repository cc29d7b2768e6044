// The synthetic trial balance of a month: the rows of the balance table summed by account
// prefix (class, group, synthetic account or any length 0 to 9), one line per prefix group
// of the chart of accounts; as text page and browser page.
#pragma once

#include <QString>
#include <QVector>

#include "accounting/reports/balance_report.h"
#include "common/chart.h"
#include "common/printfile.h"

namespace talmer {

inline constexpr const char* kSyntheticTypeText = "BALANTA DE VERIFICARE A CONTURILOR SINTETICE";

// The level box holds one character: a digit 0 to 9 gives that level, anything else 0.
int SyntheticLevel(const QString& levelText);

// One line of the synthetic balance: a prefix group and the figures of its rows' sums.
struct SyntheticGroupLine {
    QString code;  // the prefix, without blanks
    QString name;  // 40 characters: the name of the group's first chart record, or blanks
    bool inChart = true;  // false for a prefix that is no group of the chart
    BalanceFigures figures;  // the eight amounts, taken once in whole cents (LineFigures)
};

struct SyntheticBalance {
    QVector<SyntheticGroupLine> lines;
    BalanceFigures totals;
};

// Every row is summed into the group of its prefix, wherever it stands in the table. The
// groups that have rows come in chart order; prefixes that are no group of the chart follow,
// each on a line of its own, in the order in which they first occur in the table. A group's
// sum or a total past the amount limit throws common::AmountPastLimit.
SyntheticBalance ComputeSynthetic(const QVector<BalanceRow>& rows,
                                  const QVector<common::AccountLine>& chart, int level);

// The text page, written into `out` line by line: head (company, title, "TIPUL:", year and
// month, column heads), then with `withLines` the group lines, the "=" line and the totals
// line.
void WriteSyntheticText(common::PrintFileOutput& out, const SyntheticBalance& balance,
                        BalanceLayout layout, const QString& monthText, const QString& typeText,
                        bool withLines);

// Text page run: a month name or "DENOMINARE". On NoData TIPAR.TXT holds the head only. An
// amount or sum the page would show past the amount limit throws common::AmountPastLimit
// before anything is written (so for the export).
PageResult WriteSyntheticPage(const QString& workingFolder, const QString& monthText,
                              const QString& levelText, const QString& typeText,
                              BalanceLayout layout);
// Export run: the twelve month names only. On any failure TIPAR.HTM is left as it was.
PageResult WriteSyntheticExport(const QString& workingFolder, const QString& monthText,
                                const QString& levelText, const QString& typeText,
                                BalanceLayout layout);

}  // namespace talmer
