// A grid of two text columns (an account and a name) under a fixed header row, as the
// chart editor and the totalling accounts window edit them. Grid row 1 is model row 0.
// A cell loaded from a table keeps the value as stored beside the text it shows until a
// typed cell replaces it, so that a save writes an untouched cell back as it was.
#pragma once

#include "common/stored_cell.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <optional>

namespace talmer {

// A row: its account and name cells, each the text shown and, for a cell loaded from a
// table that nobody changed, the value as stored.
struct PairRow {
    common::StoredCell account;
    common::StoredCell name;
};

class TextPairGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    TextPairGrid(QString accountHeader, QString nameHeader, QObject* parent = nullptr);

    int gridRows() const { return int(cells_.size()); }  // rows below the header
    QString account(int row) const;                      // 1-based grid row; "" outside
    QString name(int row) const;
    // The cells of a grid row (1-based), as an edit box is filled from them; empty outside.
    PairRow pair(int row) const;
    // The grid's current row (1-based): the row the accountant last clicked or the window
    // last set.
    int currentRow() const { return current_; }
    void setCurrentRow(int row) { current_ = row; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    // The background of a cell (1-based grid row); none unless a grid colours it.
    virtual QVariant background(int row, int column) const;
    // Sets both cells of an existing row and tells the view.
    void writeRow(int row, PairRow cells);

    QVector<PairRow> cells_;  // grid rows 1.. as model rows 0..
    int current_ = 0;

private:
    QString headers_[2];
};

}  // namespace talmer
