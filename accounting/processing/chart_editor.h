// The chart editor's grid and its file steps: the loaded records, ten rows for the
// additions of one visit, the save in chart order and the drop of blank-named records.
#pragma once

#include "accounting/processing/text_pair_grid.h"
#include "common/chart.h"

#include <QString>
#include <QVector>

namespace talmer {

class ChartEditorGrid : public TextPairGrid {
    Q_OBJECT
public:
    static constexpr int kAdditionRows = 10;

    explicit ChartEditorGrid(QObject* parent = nullptr);

    // Reads CONTURI.MCO whole (no record limit) into rows 1..L and adds ten empty rows.
    // Returns false when the file cannot be read whole; the grid then holds what was read
    // and loadedWhole() stays false unless the file does not exist at all.
    bool load(const QString& workingFolder);
    bool loadedWhole() const { return loadedWhole_; }

    int loadedCount() const { return loaded_; }   // L
    int recordCount() const { return records_; }  // N

    // ADAUGA: writes the boxes' cells into row N + 1 and makes it current.
    // Returns false (nothing written, N unchanged) when no row is left for it.
    bool add(PairRow cells);
    // MODIFICA: writes the boxes' cells into the current row (any row of the grid).
    void modify(PairRow cells);

    // Records of grid rows 1..K, fitted to 15 and 40, in chart order.
    QVector<common::AccountLine> recordsInChartOrder(int k) const;

private:
    int loaded_ = 0;
    int records_ = 0;
    bool loadedWhole_ = false;
};

enum class ChartWriteResult { Written, Unsafe, Failed };

// Writes `lines` to CONTURI.MCO as AccountLine records, replacing the file atomically.
// Refuses (Unsafe) a record holding a double quote or a line break.
ChartWriteResult WriteChart(const QString& workingFolder, const QVector<common::AccountLine>& lines);

enum class ChartDropResult { Rewritten, Unreadable, Failed };

// The closing step: rewrites CONTURI.MCO without the records whose name, padded to 40,
// begins with a blank; the order is kept. A file that cannot be read whole is left alone.
ChartDropResult DropBlankNamedRecords(const QString& workingFolder);

}  // namespace talmer
