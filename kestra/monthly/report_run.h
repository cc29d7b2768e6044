// The report runs: each checks its inputs, makes the scratch database again, builds its
// rows into RAPOARTE_A and hands back what the display needs. A refused input or data
// shows its one message and gives no report.
#pragma once

#include "common/chart.h"
#include "kestra/monthly/balance_display.h"
#include "kestra/monthly/report_rows.h"
#include "platform/messages.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Database;
class Transaction;
}

namespace kestra {

// What the report window holds for a run.
struct ReportInputs {
    QString month;       // Combo1
    QString level;       // Text4
    QString firstDate;   // Text1
    QString secondDate;  // Text3
    bool withNames = true;
    // The start of the report run, once the inputs are accepted and the chart is read
    // (the window shows its button busy); a refused input never reaches it.
    std::function<void()> started;
};

// A run whose rows stand in RAPOARTE_A, ready to be shown.
struct PreparedReport {
    DisplayRequest request;
    std::shared_ptr<platform::Database> scratch;
    // The run's hold on DUNSO.MDB: a write transaction begun before its rows were emptied
    // and kept until the layout has read the rows and the totals back (ReleaseScratch), so
    // that another report program on the same folder can neither empty nor fill the table
    // in between. Dropped without a release, it takes the run's rows back.
    std::shared_ptr<platform::Transaction> hold;
};

// Ends the run's hold once its layout has read what it shows: the rows stay in
// RAPOARTE_A. Throws platform::DbError when they cannot be kept.
void ReleaseScratch(const PreparedReport& report);

inline constexpr const char* kNoMonthDataText =
    "Nu exista date in luna selectata. OPERATIUNE ABANDONATA. ";
inline constexpr const char* kFailedText = "OPERATIUNE ESUATA";

std::optional<PreparedReport> RunMonthlyAnalytic(const QString& workingFolder,
                                                 const ReportInputs& inputs);
std::optional<PreparedReport> RunMonthlySynthetic(const QString& workingFolder,
                                                  const ReportInputs& inputs);

// Shared steps of the runs.
namespace run {
// Runs the steps of a report run. An amount or a sum past the amount limit
// (common::AmountPastLimit), or an amount that is no number (common::AmountNotNumber), from
// any step, ends it with its refusal naming the account and the amount, title
// platform::kAttentionTitle, and no report: the run's hold on DUNSO.MDB goes back rolled
// back, as on any failure.
std::optional<PreparedReport> RefusingAmountsPastLimit(
    bool period, const std::function<std::optional<PreparedReport>()>& steps);
// The start of the report run: `inputs.started`, then DUNSO.MDB opened, held for this
// run (PreparedReport::hold) and its rows emptied; the report's request is left for the
// run to fill. While another program holds the file it shows the "not exclusive" message
// (common::kNotExclusiveText) and gives nothing; when the file cannot be opened,
// "OPERATIUNE ESUATA".
std::optional<PreparedReport> OpenEmptiedScratch(const QString& workingFolder,
                                                 const ReportInputs& inputs);
// Replaces the report rows of DUNSO.MDB with `rows` in one transaction. On failure shows
// "OPERATIUNE ESUATA" and returns false: the display never shows a partial or an earlier
// report's rows. An amount past the limit, or a column total of the account rows past it,
// throws common::AmountPastLimit.
bool StoreRows(platform::Database& scratch, const QVector<ReportRow>& rows);
// The analytic rows with the totalling-account rows of TOTALIZARI added (numbered on from
// `counter`), stored as by StoreRows. Shows "OPERATIUNE ESUATA" and returns false when
// TALMER.MDB cannot be read or the rows cannot be stored.
bool StoreAnalyticRows(platform::Database& scratch, const QString& workingFolder,
                       QVector<ReportRow> rows, int counter);
void ShowRefusal(const QString& text, const QString& title);
// The message of a step that failed, title platform::kAttentionTitle: the "not exclusive" text
// (common::kNotExclusiveText) when another program's hold on a database was its cause (a
// platform::DbError that is busy(): a lock not had within the busy timeout, or the
// exclusive file lock of an operation), else "OPERATIUNE ESUATA". A run stops at the first
// such failure, so that a held database costs it one wait.
void ShowFailure(const std::exception& failure);

// The account names of the whole chart for an analytic balance (common::ChartNames, or
// any lookup made from a chart's text with a `whole` flag), made from the chart's text
// without a list of its records. A chart that cannot be read whole shows "OPERATIUNE
// ESUATA" and gives nothing: the balance would show accounts without their names.
template <class Names>
std::optional<Names> WholeChartNames(const QString& workingFolder)
{
    std::optional<Names> names;
    bool whole = false;
    if (const std::optional<QString> text = common::ReadChartText(workingFolder))
        names.emplace(*text, &whole);
    if (!whole) {
        ShowRefusal(QLatin1String(kFailedText), platform::kAttentionTitle);
        return std::nullopt;
    }
    return names;
}

// The chart's prefix groups at the level typed in the level box, with that level. A chart
// that cannot be read whole, an empty chart or an unusable level shows "OPERATIUNE
// ESUATA" and gives nothing.
struct LevelGroups {
    int level = 0;
    QVector<common::PrefixGroup> groups;
};
std::optional<LevelGroups> GroupsAtLevel(const QString& workingFolder, const QString& levelText);
}  // namespace run

}  // namespace kestra
