/*
 * Holds the chart file's records as rows of account and name cells for editing, and writes the
 * chart back. load reads every record, appends ten empty rows and counts loaded and current
 * records. add fills the row after the last record, while modify overwrites the current row.
 * recordsInChartOrder fits the first k rows and sorts them for WriteChart, which writes the file
 * atomically. DropBlankNamedRecords reads, filters and rewrites the file through that same writer.
 */
#include "accounting/processing/chart_editor.h"

#include "common/fields.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"

#include <QFile>

namespace talmer {

namespace {
// Record widths for the account and name texts, as AccountLine records hold them.
constexpr int kAccountWidth = 15;
constexpr int kNameWidth = 40;
}  // namespace

ChartEditorGrid::ChartEditorGrid(QObject* parent)
    : TextPairGrid(QStringLiteral("CONTUL"), QStringLiteral("DENUMIRE CONT"), parent)
{
}

bool ChartEditorGrid::load(const QString& workingFolder)
{
    bool ok = false;
    // The editor keeps every record: a chart longer than the readers' list limit must not
    // come back from a save shortened.
    const QVector<common::AccountLine> lines = common::ReadChart(workingFolder, 0, &ok);
    beginResetModel();
    cells_.clear();
    cells_.reserve(lines.size() + kAdditionRows);
    for (const common::AccountLine& line : lines)
        cells_.append(PairRow{common::StoredCell::typed(line.account), common::StoredCell::typed(line.name)});
    // The ten empty rows are the only room add has: add refuses once records_ reaches
    // cells_.size().
    cells_.resize(cells_.size() + kAdditionRows);
    loaded_ = int(lines.size());
    records_ = loaded_;
    current_ = loaded_;
    // A missing file loses nothing when written: the save then creates it.
    loadedWhole_ = ok || !QFile::exists(platform::pathIn(
                             workingFolder, QString::fromLatin1(common::kChartFileName)));
    endResetModel();
    return ok;
}

bool ChartEditorGrid::add(PairRow cells)
{
    // Example: 5 loaded records give 15 rows, so ten calls succeed and the eleventh returns false
    // with nothing written.
    if (records_ + 1 > cells_.size())
        return false;
    ++records_;
    writeRow(records_, std::move(cells));
    current_ = records_;
    return true;
}

void ChartEditorGrid::modify(PairRow cells)
{
    writeRow(current_, std::move(cells));
}

QVector<common::AccountLine> ChartEditorGrid::recordsInChartOrder(int k) const
{
    QVector<common::AccountLine> lines;
    // A k past the grid is cut to its row count; a negative k reserves nothing and yields an empty
    // list.
    k = std::min<int>(k, int(cells_.size()));
    lines.reserve(std::max(0, k));
    for (int i = 0; i < k; ++i)
        lines.append({common::fitText(cells_[i].account.text(), kAccountWidth),
                      common::fitText(cells_[i].name.text(), kNameWidth)});
    common::SortChart(lines);
    return lines;
}

ChartWriteResult WriteChart(const QString& workingFolder, const QVector<common::AccountLine>& lines)
{
    QString text;
    text.reserve(lines.size() * 62);
    for (const common::AccountLine& line : lines) {
        // One unwritable record refuses the whole save, so the file is never left half-written.
        if (common::hasQuoteOrBreak(line.account) || common::hasQuoteOrBreak(line.name))
            return ChartWriteResult::Unsafe;
        text += common::AccountLineText(line.account, line.name);
    }
    const QString path = platform::pathIn(workingFolder, QString::fromLatin1(common::kChartFileName));
    return platform::writeTextAtomic(path, text) ? ChartWriteResult::Written
                                                 : ChartWriteResult::Failed;
}

ChartDropResult DropBlankNamedRecords(const QString& workingFolder)
{
    bool ok = false;
    const QVector<common::AccountLine> lines = common::ReadChart(workingFolder, 0, &ok);
    // A partly read chart is not rewritten, since rewriting it would lose the unread records.
    if (!ok)
        return ChartDropResult::Unreadable;
    QVector<common::AccountLine> kept;
    kept.reserve(lines.size());
    for (const common::AccountLine& line : lines) {
        // Names are already padded to 40: an empty name reads as blanks.
        if (!line.name.startsWith(QLatin1Char(' ')))
            kept.append(line);
    }
    // Unsafe and Failed both report Failed here.
    switch (WriteChart(workingFolder, kept)) {
    case ChartWriteResult::Written:
        return ChartDropResult::Rewritten;
    default:
        return ChartDropResult::Failed;
    }
}

}  // namespace talmer
