#include "kestra/monthly/report_run.h"

#include "common/chart.h"
#include "common/database_failure.h"
#include "common/months.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "kestra/monthly/report_rows.h"
#include "kestra/monthly/scratch.h"

namespace kestra {

void ReleaseScratch(const PreparedReport& report)
{
    if (report.hold)
        report.hold->commit();
}

namespace run {

void ShowRefusal(const QString& text, const QString& title)
{
    platform::showMessage(text, title, platform::MessageIcon::None, platform::MessageButtons::Ok);
}

void ShowFailure(const std::exception& failure)
{
    ShowRefusal(common::DatabaseFailureText(failure, QLatin1String(kFailedText)),
                platform::kAttentionTitle);
}

std::optional<PreparedReport> RefusingAmountsPastLimit(
    bool period, const std::function<std::optional<PreparedReport>()>& steps)
{
    try {
        return steps();
    } catch (const common::AmountPastLimit& refusal) {
        const QString column = common::BalanceColumnName(refusal.column, period);
        ShowRefusal(common::AmountPastLimitText(refusal, column), platform::kAttentionTitle);
        return std::nullopt;
    } catch (const common::AmountNotNumber& refusal) {
        const QString column = common::BalanceColumnName(refusal.column, period);
        ShowRefusal(common::AmountNotNumberText(refusal, column), platform::kAttentionTitle);
        return std::nullopt;
    }
}

std::optional<PreparedReport> OpenEmptiedScratch(const QString& workingFolder,
                                                 const ReportInputs& inputs)
{
    if (inputs.started)
        inputs.started();
    PreparedReport report;
    try {
        report.scratch = OpenScratchDatabase(workingFolder);
        // The write lock from here to the layout's reading: a second report program waits
        // for it, and refuses its own report when it cannot have it.
        report.hold = std::make_shared<platform::Transaction>(*report.scratch);
    } catch (const std::exception& e) {
        ShowFailure(e);
        return std::nullopt;
    }
    try {
        ClearReportRows(*report.scratch);
    } catch (const std::exception&) {
    }
    return report;
}

bool StoreRows(platform::Database& scratch, const QVector<ReportRow>& rows)
{
    try {
        ReportRowWriter writer(scratch);
        for (const ReportRow& r : rows)
            writer.add(r);
        writer.checkTotals();
        writer.commit();
        return true;
    } catch (const common::AmountPastLimit&) {
        throw;
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
}

bool StoreAnalyticRows(platform::Database& scratch, const QString& workingFolder,
                       QVector<ReportRow> rows, int counter)
{
    QVector<TotallingAccount> totalling;
    try {
        totalling = ReadTotallingAccounts(workingFolder);
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
    AddTotallingRows(rows, totalling, counter);
    return StoreRows(scratch, rows);
}

std::optional<LevelGroups> GroupsAtLevel(const QString& workingFolder, const QString& levelText)
{
    // Every record, however long the chart; a level that cannot be used fails the same way
    // whatever the chart holds.
    LevelGroups groups;
    bool whole = false;
    if (const auto level = GroupLevel(levelText)) {
        if (const std::optional<QString> text = common::ReadChartText(workingFolder)) {
            groups.level = *level;
            groups.groups = common::BuildPrefixGroups(*text, *level, &whole);
        }
    }
    // An empty chart makes no group.
    if (!whole || groups.groups.isEmpty()) {
        ShowRefusal(QLatin1String(kFailedText), platform::kAttentionTitle);
        return std::nullopt;
    }
    return groups;
}

}  // namespace run

namespace {

const common::Month* checkMonth(const QString& text)
{
    const common::Month* month = common::findMonth(text, true);
    if (!month)
        run::ShowRefusal(QLatin1String(common::kAmbiguousMonthText),
                         QLatin1String(common::kAmbiguousMonthTitle));
    return month;
}

// The month's rows; a table without rows (or no table) is "no data", a database that cannot
// be read is a failure.
std::optional<QVector<SourceRow>> monthRows(const QString& workingFolder, const common::Month& m)
{
    QVector<SourceRow> rows;
    try {
        rows = ReadMonthBalance(workingFolder, m.balanceTable());
    } catch (const common::AmountPastLimit&) {
        throw;
    } catch (const common::AmountNotNumber&) {
        throw;
    } catch (const std::exception& e) {
        run::ShowFailure(e);
        return std::nullopt;
    }
    if (rows.isEmpty()) {
        run::ShowRefusal(QLatin1String(kNoMonthDataText), platform::kAttentionTitle);
        return std::nullopt;
    }
    return rows;
}

std::optional<PreparedReport> monthlyAnalytic(const QString& workingFolder, const ReportInputs& inputs)
{
    ResetScratchDatabase(workingFolder);
    const common::Month* month = checkMonth(inputs.month);
    if (!month)
        return std::nullopt;
    // The names need the whole chart, as the groups of the synthetic balance do.
    const auto names = run::WholeChartNames<common::ChartNames>(workingFolder);
    if (!names)
        return std::nullopt;
    auto report = run::OpenEmptiedScratch(workingFolder, inputs);
    if (!report)
        return std::nullopt;
    // The totalling accounts are read first; a failure to read them counts once the month
    // is known to hold rows, as the steps come. A database held by another program is
    // refused at once: the month would wait for it again.
    std::optional<QVector<TotallingAccount>> totalling;
    try {
        totalling = ReadTotallingAccounts(workingFolder);
    } catch (const platform::DbError& e) {
        if (e.busy()) {
            run::ShowFailure(e);
            return std::nullopt;
        }
    } catch (const std::exception&) {
    }
    // Each row of the month goes into RAPOARTE_A as it is read, summed for the totalling
    // rows on its way, with no list of the rows held; the rows are kept only once all of
    // them and the totalling rows are in.
    TotallingSums totals(totalling.value_or(QVector<TotallingAccount>()));
    std::optional<ReportRowWriter> writer;
    int counter = 0;
    try {
        ForEachMonthBalanceRow(workingFolder, month->balanceTable(), [&](const SourceRow& b) {
            const ReportRow row = MonthAnalyticRow(b, *names, counter);
            totals.add(row);
            if (!writer)
                writer.emplace(*report->scratch);
            writer->add(row);
        });
    } catch (const common::AmountPastLimit&) {
        throw;
    } catch (const common::AmountNotNumber&) {
        throw;
    } catch (const std::exception& e) {
        // The month could not be read, or its rows not stored.
        run::ShowFailure(e);
        return std::nullopt;
    }
    if (counter == 0) {
        run::ShowRefusal(QLatin1String(kNoMonthDataText), platform::kAttentionTitle);
        return std::nullopt;
    }
    if (!totalling) {
        run::ShowRefusal(QLatin1String(kFailedText), platform::kAttentionTitle);
        return std::nullopt;
    }
    try {
        for (const ReportRow& row : totals.rows(counter))
            writer->add(row);
        writer->checkTotals();
        writer->commit();
    } catch (const common::AmountPastLimit&) {
        throw;
    } catch (const std::exception& e) {
        run::ShowFailure(e);
        return std::nullopt;
    }
    report->request = {BalanceKind::Analytic, false, inputs.withNames, MonthHeadLine(inputs.month)};
    return report;
}

std::optional<PreparedReport> monthlySynthetic(const QString& workingFolder, const ReportInputs& inputs)
{
    ResetScratchDatabase(workingFolder);
    const common::Month* month = checkMonth(inputs.month);
    if (!month)
        return std::nullopt;
    // The groups need the whole chart and a usable level.
    const auto groups = run::GroupsAtLevel(workingFolder, inputs.level);
    if (!groups)
        return std::nullopt;
    auto report = run::OpenEmptiedScratch(workingFolder, inputs);
    if (!report)
        return std::nullopt;
    auto balance = monthRows(workingFolder, *month);
    if (!balance)
        return std::nullopt;
    // The rows are rounded where they stand: nothing else reads them.
    if (!run::StoreRows(*report->scratch, SumPrefixGroups(groups->groups, groups->level,
                                                          RoundedRows(std::move(*balance)))))
        return std::nullopt;
    report->request = {BalanceKind::Synthetic, false, inputs.withNames, MonthHeadLine(inputs.month)};
    return report;
}

}  // namespace

std::optional<PreparedReport> RunMonthlyAnalytic(const QString& workingFolder,
                                                 const ReportInputs& inputs)
{
    return run::RefusingAmountsPastLimit(false, [&] { return monthlyAnalytic(workingFolder, inputs); });
}

std::optional<PreparedReport> RunMonthlySynthetic(const QString& workingFolder,
                                                  const ReportInputs& inputs)
{
    return run::RefusingAmountsPastLimit(false, [&] { return monthlySynthetic(workingFolder, inputs); });
}

}  // namespace kestra
