#include "accounting/journal/journal_grid.h"

#include "common/fields.h"
#include "common/money.h"

#include <QBrush>
#include <QColor>

namespace talmer {

namespace {

const char* const kHeaders[kGridColumns] = {" DATA  ", "DOCUMENT", "EXPLICATII",
                                            "CONT DEBITOR", "CONT CREDITOR", "SUME "};
const int kWidths[kGridColumns] = {1200, 1500, 6500, 1500, 1500, 2500};

bool blank(const QString& text) { return common::trimBlanks(text).isEmpty(); }

}  // namespace

QString journalHeader(int column)
{
    return (column >= 0 && column < kGridColumns) ? QString::fromLatin1(kHeaders[column])
                                                  : QString();
}

int journalColumnWidth(int column)
{
    return (column >= 0 && column < kGridColumns) ? kWidths[column] : 0;
}

JournalGrid::JournalGrid(QObject* parent)
    : QAbstractTableModel(parent), cells_(kLastNoteRow)
{
}

int JournalGrid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kLastNoteRow;
}

int JournalGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant JournalGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cells_[index.row()][index.column()];
    return {};
}

QVariant JournalGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return journalHeader(section);
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(0, 192, 0));
        return {};
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

QString JournalGrid::cell(int row, int column) const
{
    if (column < 0 || column >= kGridColumns)
        return {};
    if (row == 0)
        return journalHeader(column);
    if (row < 1 || row > kLastNoteRow)
        return {};
    return rowCells(row)[column];
}

void JournalGrid::setCell(int row, int column, const QString& text)
{
    if (row < 1 || row > kLastNoteRow || column < 0 || column >= kGridColumns)
        return;
    QString& target = rowCells(row)[column];
    if (target == text)
        return;
    target = text;
    const QModelIndex at = index(row - 1, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void JournalGrid::clearRows(int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, kLastNoteRow);
    if (first > last)
        return;
    for (int r = first; r <= last; ++r)
        for (QString& c : rowCells(r))
            c.clear();
    emit dataChanged(index(first - 1, 0), index(last - 1, kGridColumns - 1));
}

bool JournalGrid::isUsed(int row) const
{
    const auto& c = rowCells(row);
    return !blank(c[ColDat]) || !blank(c[ColDoc]) || !blank(c[ColExplic]) || !blank(c[ColContd])
        || !blank(c[ColContc]) || common::TypedAmountOrLeadingNumber(c[ColSume]) != 0;
}

int JournalGrid::countNoteRows()
{
    for (int r = kLastNoteRow; r >= 1; --r) {
        if (isUsed(r)) {
            noteCount_ = r;
            break;
        }
    }
    return noteCount_;
}

void JournalGrid::setSelection(int rowA, int rowB)
{
    selFirst_ = std::min(rowA, rowB);
    selLast_ = std::max(rowA, rowB);
}

void JournalGrid::clearSelection()
{
    selFirst_ = 0;
    selLast_ = 0;
}

Note JournalGrid::readGridNote(int row) const
{
    const auto& c = rowCells(row);
    Note note;
    note.dat = common::fitText(c[ColDat], kDatWidth);
    note.doc = common::fitText(c[ColDoc], kDocWidth);
    note.explic = common::fitText(c[ColExplic], kExplicWidth);
    note.contd = c[ColContd];
    note.contc = common::fitText(c[ColContc], kContcWidth);
    note.sume = common::RoundMoney(common::TypedAmountOrLeadingNumber(c[ColSume]));
    return note;
}

void JournalGrid::writeNote(int row, const Note& note)
{
    if (row < 1 || row > kLastNoteRow)
        return;
    const Note n = fitNote(note);
    auto& c = rowCells(row);
    c[ColDat] = n.dat;
    c[ColDoc] = n.doc;
    c[ColExplic] = n.explic;
    c[ColContd] = n.contd;
    c[ColContc] = n.contc;
    c[ColSume] = common::FormatMoney(n.sume);
    emit dataChanged(index(row - 1, 0), index(row - 1, kGridColumns - 1));
}

bool JournalGrid::appendNotes(const QVector<Note>& notes)
{
    if (notes.size() > freeRows())
        return false;
    if (notes.isEmpty())
        return true;
    const int first = noteCount_ + 1;
    for (const Note& note : notes) {
        ++noteCount_;
        const Note n = fitNote(note);
        auto& c = rowCells(noteCount_);
        c = {n.dat, n.doc, n.explic, n.contd, n.contc, common::FormatMoney(n.sume)};
    }
    // The grid keeps its rows: only their cells change, so the view keeps its current cell.
    emit dataChanged(index(first - 1, 0), index(noteCount_ - 1, kGridColumns - 1));
    return true;
}

void JournalGrid::replaceAll(const QVector<std::array<QString, kGridColumns>>& rows)
{
    const int count = std::min<int>(rows.size(), kLastNoteRow);
    const int last = std::max(noteCount_, count);
    for (int r = 1; r <= last; ++r) {
        if (r <= count)
            rowCells(r) = rows[r - 1];
        else
            for (QString& c : rowCells(r))
                c.clear();
    }
    noteCount_ = count;
    if (last >= 1)
        emit dataChanged(index(0, 0), index(last - 1, kGridColumns - 1));
}

int JournalGrid::removeSelection()
{
    changed_ = true;
    countNoteRows();
    QVector<Note> kept;
    kept.reserve(noteCount_);
    for (int r = 1; r <= noteCount_; ++r) {
        if (isSelected(r))
            continue;
        const Note note = readGridNote(r);
        if (blank(note.contd) || blank(note.contc))
            continue;
        kept.append(note);
    }
    QVector<std::array<QString, kGridColumns>> rows;
    rows.reserve(kept.size());
    for (const Note& n : kept)
        rows.append({n.dat, n.doc, n.explic, n.contd, n.contc, common::FormatMoney(n.sume)});
    replaceAll(rows);
    clearSelection();
    return rows.size();
}

QVector<Note> JournalGrid::selectedNotesWithAccounts() const
{
    QVector<Note> notes;
    for (int r = std::max(1, selFirst_); r <= noteCount_ && r <= selLast_; ++r) {
        const Note note = readGridNote(r);
        if (blank(note.contd) || blank(note.contc))
            continue;
        notes.append(note);
    }
    return notes;
}

}  // namespace talmer
