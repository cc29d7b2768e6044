/*
 * Holds one month's journal notes as rows of six cells, each keeping its loaded stored value until
 * edited, and serves them to the view through Qt's table model interface. Loading (loadRows,
 * replaceAll) fills rows from 1 and sets noteCount_, setCell turns a cell into typed text, and
 * amount and amountRefusal decide whether a SUME cell can be booked. Callers walk rows
 * 1..noteCount_ asking amountRefusal first, because amount and readGridNote throw for a stored
 * value that is no amount. Each change emits dataChanged over the model rows it touched; the row
 * count itself never changes.
 */
#include "accounting/journal/journal_grid.h"

#include "common/fields.h"
#include "common/money.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

namespace talmer {

namespace {

// Kept with their padding; journalHeader returns them unchanged.
const char* const kHeaders[kGridColumns] = {" DATA  ", "DOCUMENT", "EXPLICATII",
                                            "CONT DEBITOR", "CONT CREDITOR", "SUME "};
// Column widths in twips, in the order of JournalColumn.
const int kWidths[kGridColumns] = {1200, 1500, 6500, 1500, 1500, 2500};

bool blank(const QString& text) { return common::trimBlanks(text).isEmpty(); }

// A typed amount text as it is booked, rounded to the cent.
double typedAmount(const QString& text)
{
    // For example a typed "12.3456" is booked as 12.35.
    return common::RoundMoney(common::TypedAmountOrLeadingNumber(text));
}

// Why a stored amount is no amount; nullopt when it is one (or NULL).
std::optional<AmountRefusal> storedAmountRefusal(const platform::StoredValue& value, int row)
{
    // The result is thrown away: only whether StoredAmount throws matters here.
    try {
        common::StoredAmount(value);
    } catch (const common::StoredAmountRefused& e) {
        return AmountRefusal{row, e.fault, e.figure};
    }
    return std::nullopt;
}

// A row of typed cells: each text, no stored value.
GridRow typedRow(std::initializer_list<QString> texts)
{
    GridRow row;
    auto text = texts.begin();
    // Reads one text per cell, so `texts` must hold exactly kGridColumns texts.
    for (common::StoredCell& cell : row)
        cell = common::StoredCell::typed(*text++);
    return row;
}

}  // namespace

common::StoredCell StoredTextCell(const platform::StoredValue& value)
{
    return common::StoredCell::loaded(common::StoredValueText(value), value);
}

common::StoredCell StoredAmountCell(const platform::StoredValue& value)
{
    // A NULL gives nullopt, which leaves the text empty.
    QString text;
    try {
        if (const std::optional<double> amount = common::StoredAmount(value))
            text = common::FormatMoney(*amount);
    } catch (const common::StoredAmountRefused& e) {
        // The refused value shows as its figure, while the cell still keeps the stored value, so
        // amountRefusal can find it again later.
        text = e.figure;
    }
    return common::StoredCell::loaded(std::move(text), value);
}

QString AmountRefusalText(const AmountRefusal& refusal, const QString& outcome)
{
    // No fault means the note has no amount stored at all.
    if (!refusal.fault)
        return QStringLiteral("Nota de pe randul %1 nu are nicio suma stocata. %2").arg(refusal.row).arg(outcome);
    return common::StoredAmountRefusalText(QStringLiteral("Nota de pe randul %1 are").arg(refusal.row),
                                           *refusal.fault, refusal.figure, outcome);
}

QString journalHeader(int column)
{
    // A column outside 0..5 gives an empty string instead of reading past the table.
    return (column >= 0 && column < kGridColumns) ? QString::fromLatin1(kHeaders[column])
                                                  : QString();
}

int journalColumnWidth(int column)
{
    return (column >= 0 && column < kGridColumns) ? kWidths[column] : 0;
}

// Only the 2999 note rows are stored, at index row - 1 through rowCells; the header row is built
// on demand.
JournalGrid::JournalGrid(QObject* parent)
    : QAbstractTableModel(parent), cells_(kLastNoteRow)
{
}

int JournalGrid::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so tree views find no children.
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
        return cells_[index.row()][index.column()].text();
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
    // Row 0 reads as the header row even though no cells are stored for it.
    if (row == 0)
        return journalHeader(column);
    if (row < 1 || row > kLastNoteRow)
        return {};
    return rowCells(row)[column].text();
}

void JournalGrid::cellChanged(int row, int column)
{
    // Converts the grid row to its model row before signalling.
    const QModelIndex at = index(row - 1, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void JournalGrid::setCell(int row, int column, const QString& text)
{
    if (row < 1 || row > kLastNoteRow || column < 0 || column >= kGridColumns)
        return;
    rowCells(row)[column].edit(text);
    cellChanged(row, column);
}

common::StoredCell JournalGrid::gridCell(int row, int column) const
{
    if (row < 1 || row > kLastNoteRow || column < 0 || column >= kGridColumns)
        return {};
    return rowCells(row)[column];
}

void JournalGrid::setCell(int row, int column, const common::StoredCell& cell)
{
    // A cell that no longer carries a stored value goes through the text path, so it is stored
    // anew like anything typed.
    if (!cell.untouched()) {
        setCell(row, column, cell.text());
        return;
    }
    if (row < 1 || row > kLastNoteRow || column < 0 || column >= kGridColumns)
        return;
    // Copied whole, so the save can write its stored value back unchanged.
    rowCells(row)[column] = cell;
    cellChanged(row, column);
}

bool JournalGrid::untouched(int row) const
{
    if (row < 1 || row > kLastNoteRow)
        return false;
    const GridRow& c = rowCells(row);
    return std::all_of(c.cbegin(), c.cend(), [](const common::StoredCell& cell) { return cell.untouched(); });
}

void JournalGrid::clearRows(int first, int last)
{
    // Clamped to the note rows: clearRows(0, 5000) empties rows 1..2999, while first > last
    // returns without a signal.
    first = std::max(first, 1);
    last = std::min(last, kLastNoteRow);
    if (first > last)
        return;
    for (int r = first; r <= last; ++r)
        rowCells(r).fill(common::StoredCell{});
    // One signal covers the whole cleared block.
    emit dataChanged(index(first - 1, 0), index(last - 1, kGridColumns - 1));
}

double JournalGrid::amount(int row) const
{
    const common::StoredCell& cell = rowCells(row)[ColSume];
    // Typed text takes precedence over any stored value.
    if (!cell.untouched())
        return typedAmount(cell.text());
    // An untouched cell is read from its stored value: a NULL counts as 0, and a value that is no
    // amount throws from StoredAmount.
    return common::RoundMoney(common::StoredAmount(*cell.stored()).value_or(0));
}

std::optional<AmountRefusal> JournalGrid::amountRefusal(int row) const
{
    const GridRow& c = rowCells(row);
    const common::StoredCell& cell = c[ColSume];
    if (cell.untouched()) {
        // A loaded note with no amount stored is refused as one whose amount is no amount; a
        // blank row (its values all NULL) is no note.
        if (cell.stored()->storage == platform::StorageClass::Null) {
            // Only the five text cells before SUME decide whether the row is a blank row.
            if (std::all_of(c.cbegin(), c.cbegin() + ColSume,
                            [](const common::StoredCell& other) { return blank(other.text()); }))
                return std::nullopt;
            // With no fault and an empty figure, AmountRefusalText picks the no-amount message.
            return AmountRefusal{row, std::nullopt, QString()};
        }
        return storedAmountRefusal(*cell.stored(), row);
    }
    // A typed amount is refused only when it is past the limit; its figure is the trimmed text.
    if (!common::AmountInRange(common::TypedAmountOrLeadingNumber(cell.text())))
        return AmountRefusal{row, common::StoredAmountFault::PastLimit, common::trimBlanks(cell.text())};
    return std::nullopt;
}

std::optional<AmountRefusal> JournalGrid::firstAmountRefusal() const
{
    // Rows after noteCount_ are not checked, so the count has to be current.
    for (int r = 1; r <= noteCount_; ++r)
        if (std::optional<AmountRefusal> refusal = amountRefusal(r))
            return refusal;
    return std::nullopt;
}

bool JournalGrid::isUsed(int row) const
{
    const GridRow& c = rowCells(row);
    if (!blank(c[ColDat].text()) || !blank(c[ColDoc].text()) || !blank(c[ColExplic].text())
        || !blank(c[ColContd].text()) || !blank(c[ColContc].text()))
        return true;
    // A stored value that is no amount makes the row used even when its text reads as zero.
    if (c[ColSume].untouched() && storedAmountRefusal(*c[ColSume].stored(), row))
        return true;
    // For example a row whose only content is a typed "0" is unused, unless it is a loaded note
    // nobody changed.
    return common::TypedAmountOrLeadingNumber(c[ColSume].text()) != 0 || untouched(row);
}

int JournalGrid::countNoteRows()
{
    // Scans down from the last row; the first used row found becomes NoteCount, and if none is
    // used noteCount_ keeps its previous value.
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
    // The ends are put in order, so isSelected can test a range whichever way the rows were given.
    selFirst_ = std::min(rowA, rowB);
    selLast_ = std::max(rowA, rowB);
}

void JournalGrid::clearSelection()
{
    // A first row of 0 means no selection: isSelected requires selFirst_ > 0.
    selFirst_ = 0;
    selLast_ = 0;
}

Note JournalGrid::readGridNote(int row) const
{
    const GridRow& c = rowCells(row);
    Note note;
    note.dat = common::fitText(c[ColDat].text(), kDatWidth);
    note.doc = common::fitText(c[ColDoc].text(), kDocWidth);
    note.explic = common::fitText(c[ColExplic].text(), kExplicWidth);
    // CONTD is taken whole; only the other texts are fitted.
    note.contd = c[ColContd].text();
    note.contc = common::fitText(c[ColContc].text(), kContcWidth);
    // May throw for a stored value that is no amount; callers ask amountRefusal first.
    note.sume = amount(row);
    return note;
}

bool JournalGrid::appendNotes(const QVector<Note>& notes)
{
    // The room check comes before any write, so a refused append leaves the grid unchanged.
    if (notes.size() > freeRows())
        return false;
    if (notes.isEmpty())
        return true;
    const int first = noteCount_ + 1;
    for (const Note& note : notes) {
        ++noteCount_;
        const Note n = fitNote(note);
        // A typed row carries no stored values, so every cell is stored anew.
        rowCells(noteCount_) = typedRow({n.dat, n.doc, n.explic, n.contd, n.contc, common::FormatMoney(n.sume)});
    }
    // The grid keeps its rows: only their cells change, so the view keeps its current cell.
    emit dataChanged(index(first - 1, 0), index(noteCount_ - 1, kGridColumns - 1));
    return true;
}

void JournalGrid::replaceAll(QVector<GridRow> rows)
{
    // Rows beyond 2999 are dropped.
    const int count = std::min<int>(rows.size(), kLastNoteRow);
    // Also covers the old notes above the new count: with noteCount_ 10 and 4 new rows, rows 5..10
    // are emptied and the signal spans rows 1..10.
    const int last = std::max(noteCount_, count);
    for (int r = 1; r <= last; ++r) {
        if (r <= count)
            rowCells(r) = std::move(rows[r - 1]);
        else
            rowCells(r).fill(common::StoredCell{});
    }
    noteCount_ = count;
    // No signal when there were no notes before and none are given.
    if (last >= 1)
        emit dataChanged(index(0, 0), index(last - 1, kGridColumns - 1));
}

void JournalGrid::loadRows(const std::function<bool(GridRow&)>& loadRow)
{
    const int before = noteCount_;
    // Old rows are emptied first, so loadRow always receives an empty row.
    for (int r = 1; r <= before; ++r)
        rowCells(r).fill(common::StoredCell{});
    int count = 0;
    try {
        // The limit is tested before each loadRow call, so loadRow is called at most 2999 times.
        while (count < kLastNoteRow && loadRow(rowCells(count + 1)))
            ++count;
    } catch (...) {
        // A load that fails leaves no note: the rows it filled are emptied again.
        for (int r = 1; r <= std::min(count + 1, kLastNoteRow); ++r)
            rowCells(r).fill(common::StoredCell{});
        noteCount_ = 0;
        if (before >= 1)
            emit dataChanged(index(0, 0), index(before - 1, kGridColumns - 1));
        // Rethrows, so the caller still sees the failure after the grid has been emptied.
        throw;
    }
    noteCount_ = count;
    const int last = std::max(before, count);
    if (last >= 1)
        emit dataChanged(index(0, 0), index(last - 1, kGridColumns - 1));
}

int JournalGrid::removeSelection()
{
    // Set before anything else, so the journal counts as changed even when nothing is removed.
    changed_ = true;
    // Refreshes noteCount_, so used rows past the old count are included.
    countNoteRows();
    QVector<GridRow> kept;
    kept.reserve(noteCount_);
    for (int r = 1; r <= noteCount_; ++r) {
        if (isSelected(r))
            continue;
        // Rows lacking either account are dropped too, not only the selected ones.
        if (!hasBothAccounts(r))
            continue;
        const GridRow& c = rowCells(r);
        // The note as a NoteLine carries it: the texts fitted to their widths, the amount's
        // money text. A stored value that is no amount is no amount to carry: it stays as it
        // stands, to be corrected.
        GridRow row;
        row[ColDat] = c[ColDat].reshaped(common::fitText(c[ColDat].text(), kDatWidth), kDatWidth);
        row[ColDoc] = c[ColDoc].reshaped(common::fitText(c[ColDoc].text(), kDocWidth), kDocWidth);
        row[ColExplic] = c[ColExplic].reshaped(common::fitText(c[ColExplic].text(), kExplicWidth), kExplicWidth);
        row[ColContd] = c[ColContd];
        row[ColContc] = c[ColContc].reshaped(common::fitText(c[ColContc].text(), kContcWidth), kContcWidth);
        // The untouched refused cell is kept as it is; every other path reaches amount(r) only
        // when amount(r) cannot throw.
        row[ColSume] = amountRefusal(r) && c[ColSume].untouched()
            ? c[ColSume]
            : c[ColSume].reshaped(common::FormatMoney(amount(r)));
        kept.append(std::move(row));
    }
    const int keptCount = int(kept.size());
    // replaceAll empties the rows left over above keptCount.
    replaceAll(std::move(kept));
    clearSelection();
    return keptCount;
}

bool JournalGrid::hasBothAccounts(int row) const
{
    const GridRow& c = rowCells(row);
    // CONTC is judged on its fitted first kContcWidth characters, so text beyond that width does
    // not count.
    return !blank(c[ColContd].text()) && !blank(common::fitText(c[ColContc].text(), kContcWidth));
}

std::optional<AmountRefusal> JournalGrid::selectionAmountRefusal() const
{
    // With no selection selLast_ is 0, so the loop runs no rows.
    for (int r = std::max(1, selFirst_); r <= noteCount_ && r <= selLast_; ++r)
        if (hasBothAccounts(r))
            if (std::optional<AmountRefusal> refusal = amountRefusal(r))
                return refusal;
    return std::nullopt;
}

QVector<Note> JournalGrid::selectedNotesWithAccounts() const
{
    QVector<Note> notes;
    for (int r = std::max(1, selFirst_); r <= noteCount_ && r <= selLast_; ++r)
        if (hasBothAccounts(r))
            notes.append(readGridNote(r));
    return notes;
}

}  // namespace talmer
