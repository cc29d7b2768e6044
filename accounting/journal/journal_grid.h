// The journal grid: the working copy of one month's notes while the journal window is
// open, with the window state that every journal operation shares (NoteCount,
// JournalChanged, the selection of highlighted rows). Row 0 is the header row; notes
// live in rows 1 to 2999. The grid is also the table model behind the window's view:
// model row i is grid row i + 1, and the headers are the model's column headers.
//
// Each cell keeps, beside the text it shows, the stored value it was loaded from (storage
// class and bytes) until its text is changed: the journal save writes such a cell back as
// it is stored, and only what the person changed is stored anew.
#pragma once

#include "accounting/journal/noteline.h"
#include "common/stored_amount.h"
#include "common/stored_cell.h"
#include "platform/db_stored.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace talmer {

inline constexpr int kGridRows = 3000;     // header row included
inline constexpr int kLastNoteRow = 2999;  // a month holds at most 2999 notes
inline constexpr int kGridColumns = 6;

enum JournalColumn { ColDat = 0, ColDoc, ColExplic, ColContd, ColContc, ColSume };

// A row of six cells, each the text it shows and, while that text is the one it was loaded
// with, the stored value behind it. A cell typed, or rewritten by an operation with another
// text, holds no stored value: it holds what its text says.
using GridRow = std::array<common::StoredCell, kGridColumns>;

// A cell loaded from a text column (DAT, DOC, EXPLIC, CONTD, CONTC): its text decoded as
// stored text is read everywhere (platform::decodeStoredText: UTF-8, else Windows-1250; a blob's
// bytes alike), a number with every digit it holds, a NULL as an empty cell.
common::StoredCell StoredTextCell(const platform::StoredValue& value);
// A cell loaded from the amount column SUME, read by the one amount reader
// (common::StoredAmount): an amount as its money text, a NULL as an empty cell, and a value
// that is no amount (a text, a blob, a number not finite or past the amount limit) as it
// stands (common::StoredValueFigure: '12abc', X'3132', inf, every digit of 1e300).
common::StoredCell StoredAmountCell(const platform::StoredValue& value);

// A note whose amount the journal cannot take as an amount: a stored value that is no
// amount (a text, a blob, a number not finite or past the limit), a loaded note whose
// amount is stored as NULL (a blank row, its texts blank and its amount NULL, is no note),
// or a typed amount past the limit. The save, the ordering and the pages refuse such a
// journal, naming the note, until an amount is typed in its cell.
struct AmountRefusal {
    int row = 0;
    // Why the amount cannot be taken; nullopt: the note has no amount stored (NULL).
    std::optional<common::StoredAmountFault> fault;
    QString figure;  // the amount as it stands
};
// The refusal's message: "Nota de pe randul <row> are suma <figure>, care ..." (or "... nu
// are nicio suma stocata.") and then `outcome` ("Jurnalul nu a fost salvat.").
QString AmountRefusalText(const AmountRefusal& refusal, const QString& outcome);

// Header text of a column (" DATA  ", "DOCUMENT", ..., "SUME ").
QString journalHeader(int column);
// Width of a column in twips (1200, 1500, 6500, 1500, 1500, 2500).
int journalColumnWidth(int column);

class JournalGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit JournalGrid(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Cell text of a note row (1..2999); row 0 gives the header.
    QString cell(int row, int column) const;
    // Changes a cell's text: it then holds what was typed, no stored value. Setting the
    // text it already shows changes nothing.
    void setCell(int row, int column, const QString& text);
    // The cell as it stands (its text and its stored value); a row or column outside the
    // notes gives an empty cell.
    common::StoredCell gridCell(int row, int column) const;
    // Sets a cell from a box or the cell editor (common::StoredBox::cell()): a cell that
    // holds a stored value is put as it is, its text and stored value; a typed cell sets its
    // text as setCell above does.
    void setCell(int row, int column, const common::StoredCell& cell);
    // Whether every cell of the row still holds the value it was loaded with: a loaded note
    // nobody changed.
    bool untouched(int row) const;
    // Empties the six cells of rows first..last.
    void clearRows(int first, int last);

    // The amount a row's SUME cell stands for, rounded to the cent: a typed text as it is
    // booked (common::TypedAmountOrLeadingNumber), a stored value as it stands (a NULL as
    // 0). Throws common::StoredAmountRefused for a stored value that is no amount.
    double amount(int row) const;
    // Why a row's amount cannot be taken (a stored value that is no amount, a loaded note
    // with no amount stored, a typed amount past the limit); nullopt when it can.
    std::optional<AmountRefusal> amountRefusal(int row) const;
    // The first of rows 1..NoteCount whose amount cannot be taken.
    std::optional<AmountRefusal> firstAmountRefusal() const;

    // A row is used when one of its text cells is not blank or its amount reads non-zero,
    // when its amount cell holds a stored value that is no amount, and when it is a loaded
    // note nobody changed (untouched): the save writes such a note back whole.
    bool isUsed(int row) const;
    // NoteCount = the last used row; keeps its value when no row is used.
    int countNoteRows();
    int noteCount() const { return noteCount_; }
    void setNoteCount(int n) { noteCount_ = n; }

    bool journalChanged() const { return changed_; }
    void setJournalChanged(bool changed) { changed_ = changed; }

    // The selection (the rows the window highlights): rows between the two given.
    void setSelection(int rowA, int rowB);
    void clearSelection();
    int selectionFirst() const { return selFirst_; }
    int selectionLast() const { return selLast_; }
    bool isSelected(int row) const { return row >= selFirst_ && row <= selLast_ && selFirst_ > 0; }

    // The six values of a row as a NoteLine carries them: DAT, DOC, EXPLIC and CONTC
    // fitted to their widths, CONTD whole, SUME the row's amount (amount(): throws for a
    // stored value that is no amount).
    Note readGridNote(int row) const;
    // Writes notes into rows NoteCount + 1 onwards and advances NoteCount. Refuses (and
    // changes nothing) when they would go beyond row 2999.
    bool appendNotes(const QVector<Note>& notes);
    // Room left after NoteCount.
    int freeRows() const { return kLastNoteRow - noteCount_; }

    // Replaces rows 1..max(NoteCount, rows.size()) by the given rows, each cell with its
    // stored value, and sets NoteCount to their number (rows beyond 2999 are not taken).
    void replaceAll(QVector<GridRow> rows);
    // The same with rows loaded in place: `loadRow` fills the next row (an empty row, from
    // row 1 on) and returns false when there is none left to load; at most 2999 are asked
    // for.
    void loadRows(const std::function<bool(GridRow&)>& loadRow);

    // Removal of the selected rows: the rows 1..NoteCount outside the selection that
    // have both accounts come back from row 1 in NoteLine form, each cell keeping its stored
    // value where its text changed only by the padding (an amount cell holding a stored
    // value that is no amount is carried as it is); the selection is cleared and
    // JournalChanged set. Returns the number of rows kept.
    int removeSelection();

    // Whether a row has a debit account and a credit account (CONTD not blank, CONTC not
    // blank in its first 15 characters), as the removal and the templates take a note.
    bool hasBothAccounts(int row) const;
    // Rows 1..NoteCount whose note has both accounts (used by template saving),
    // limited to the selection. Throws common::StoredAmountRefused for such a row whose
    // amount cell holds a stored value that is no amount (selectionAmountRefusal).
    QVector<Note> selectedNotesWithAccounts() const;
    // The first of those rows whose amount cannot be taken.
    std::optional<AmountRefusal> selectionAmountRefusal() const;

private:
    GridRow& rowCells(int row) { return cells_[row - 1]; }
    const GridRow& rowCells(int row) const { return cells_[row - 1]; }
    void cellChanged(int row, int column);

    QVector<GridRow> cells_;
    int noteCount_ = 0;
    bool changed_ = false;
    int selFirst_ = 0;
    int selLast_ = 0;
};

}  // namespace talmer
