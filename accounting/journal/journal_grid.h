// The journal grid: the working copy of one month's notes while the journal window is
// open, with the window state that every journal operation shares (NoteCount,
// JournalChanged, the selection of highlighted rows). Row 0 is the header row; notes
// live in rows 1 to 2999. The grid is also the table model behind the window's view:
// model row i is grid row i + 1, and the headers are the model's column headers.
#pragma once

#include "accounting/journal/noteline.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <array>

namespace talmer {

inline constexpr int kGridRows = 3000;     // header row included
inline constexpr int kLastNoteRow = 2999;  // a month holds at most 2999 notes
inline constexpr int kGridColumns = 6;

enum JournalColumn { ColDat = 0, ColDoc, ColExplic, ColContd, ColContc, ColSume };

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
    void setCell(int row, int column, const QString& text);
    // Empties the six cells of rows first..last.
    void clearRows(int first, int last);

    // A row is used when one of its text cells is not blank or its amount reads non-zero.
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
    // fitted to their widths, CONTD whole, SUME the rounded leading number of the amount.
    Note readGridNote(int row) const;
    // Fills a row from a note: the fitted texts, CONTD as is, the amount's money text.
    void writeNote(int row, const Note& note);
    // Writes notes into rows NoteCount + 1 onwards and advances NoteCount. Refuses (and
    // changes nothing) when they would go beyond row 2999.
    bool appendNotes(const QVector<Note>& notes);
    // Room left after NoteCount.
    int freeRows() const { return kLastNoteRow - noteCount_; }

    // Replaces rows 1..max(NoteCount, rows.size()) by the given rows of six cell texts
    // and sets NoteCount to their number (rows beyond 2999 are not taken).
    void replaceAll(const QVector<std::array<QString, kGridColumns>>& rows);

    // Removal of the selected rows: the rows 1..NoteCount outside the selection that
    // have both accounts come back from row 1 in NoteLine form; the selection is cleared
    // and JournalChanged set. Returns the number of rows kept.
    int removeSelection();

    // Rows 1..NoteCount whose note has both accounts (used by template saving),
    // limited to the selection.
    QVector<Note> selectedNotesWithAccounts() const;

private:
    std::array<QString, kGridColumns>& rowCells(int row) { return cells_[row - 1]; }
    const std::array<QString, kGridColumns>& rowCells(int row) const { return cells_[row - 1]; }

    QVector<std::array<QString, kGridColumns>> cells_;
    int noteCount_ = 0;
    bool changed_ = false;
    int selFirst_ = 0;
    int selLast_ = 0;
};

}  // namespace talmer
