/*
 * Backs a two-column Qt table model with cells_, one PairRow per grid row, and maps the 1-based
 * grid rows of the public accessors to 0-based model rows. Subclasses fill cells_, colour cells by
 * overriding background, and change a row through writeRow, which also tells the views.
 */
#include "accounting/processing/text_pair_grid.h"

#include <utility>

namespace talmer {

TextPairGrid::TextPairGrid(QString accountHeader, QString nameHeader, QObject* parent)
    : QAbstractTableModel(parent), headers_{std::move(accountHeader), std::move(nameHeader)}
{
}

QString TextPairGrid::account(int row) const
{
    // Any row outside 1..gridRows(), such as 0 or gridRows()+1, gives an empty text.
    return row >= 1 && row <= cells_.size() ? cells_[row - 1].account.text() : QString();
}

QString TextPairGrid::name(int row) const
{
    return row >= 1 && row <= cells_.size() ? cells_[row - 1].name.text() : QString();
}

PairRow TextPairGrid::pair(int row) const
{
    return row >= 1 && row <= cells_.size() ? cells_[row - 1] : PairRow{};
}

void TextPairGrid::writeRow(int row, PairRow cells)
{
    // writeRow never grows cells_, so a subclass must resize before writing past the end.
    if (row < 1 || row > cells_.size())
        return;
    cells_[row - 1] = std::move(cells);
    emit dataChanged(index(row - 1, 0), index(row - 1, 1));
}

QVariant TextPairGrid::background(int, int) const { return {}; }

int TextPairGrid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cells_.size());
}

int TextPairGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TextPairGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= cells_.size())
        return {};
    const auto& row = cells_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == 0 ? row.account.text() : row.name.text();
    case Qt::BackgroundRole:
        // background takes the 1-based grid row, hence the +1.
        return background(index.row() + 1, index.column());
    default:
        return {};
    }
}

QVariant TextPairGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section == 0 || section == 1 ? headers_[section] : QString();
    // Vertical headers number the rows from 1, as the grid rows are numbered.
    return section + 1;
}

}  // namespace talmer
