// The journal window JURNAL_BUN: the notes of one month in a grid, entered through the
// edit boxes or the cell editor, saved into the month journal table, ordered, kept as
// note templates, imported from note files, viewed, printed and exported. The grid's
// keys, mouse and cell editor live in jurnal_bun_grid.cpp, the panels over the grid
// (templates, import) in jurnal_bun_panels.cpp.
#pragma once

#include "accounting/journal/journal_grid.h"
#include "accounting/processing/opened_database.h"
#include "common/months.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QValidator;

namespace platform {
class Database;
}

namespace talmer {

class JURNAL_BUN : public QWidget {
    Q_OBJECT
public:
    explicit JURNAL_BUN(const QString& workingFolder, QWidget* parent = nullptr);
    ~JURNAL_BUN() override;

    JournalGrid& grid() { return grid_; }
    // The month box's focus-loss handler: loads the month named in the box, once a visit.
    void loadMonth();
    // The folder shown by the import frame's folder list (its file list follows).
    void showFolder(const QString& path);
    QString folder() const { return dirPath_; }
    // Grid row of the current cell (0 when none, the header row).
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // The grid and its cell editor; `noQuotes` keeps quotes and line breaks out of a note.
    void buildGrid(QValidator* noQuotes);
    // The three panels over the grid, shown by the buttons IMPORT DATE, IMPORT NOTE TIP and
    // SALVARE NOTE TIP.
    void buildPanels(QPushButton* command9, QPushButton* command10, QPushButton* command11);
    void activate();
    // Whether the grid holds notes changed in the window and not saved (NoteCount counted
    // first): the closing and a month read over them ask first.
    bool holdsUnsavedNotes();
    void fillTemplateList();
    // Shows one of the frames over the grid, hiding the other two, and gives `focus` (if any)
    // the focus.
    void showFrame(QWidget* frame, QWidget* focus);

    // Note entry.
    void addNote();
    void modifyNote();
    void copyRowToBoxes();
    void refreshAmountView();
    void formatAmountBox();
    // True when the amount box's text is an amount within the limit; otherwise says so.
    bool amountBoxAccepted();
    void readAmountBox();
    bool boxesKey(QLineEdit* box, int key);

    // Grid keys and the cell editor.
    bool gridKey(class QKeyEvent* event);
    // Whether a key that the open cell editor passes on to the grid leaves the editor (the
    // arrows and pages it does not take, Enter, Ctrl+Tab): the grid acts on those only.
    static bool leavesCellEditor(const QKeyEvent& event);
    // Mouse events on the grid's viewport; true for those the grid must not act on.
    bool gridMouse(QEvent* event);
    void placeCellEditor(bool caretAtEnd);
    void hideCellEditor();
    // The cell editor's accessible name: "CELULA" and the header of the column it edits, so
    // that it reads apart from the box under the grid with the same header.
    QString cellEditorName(int column) const;
    void cellEditorChanged();
    // Puts the cell editor's cell into the grid: as its box gives it (common::StoredBox), a
    // typed amount as its money text.
    void putEditorCell();
    void cellEditorEnter();

    // Saving, removal, ordering.
    bool saveJournal();
    void saveButton();
    void removeSelection();
    // Takes the grid's highlighted rows as the selection of the notes.
    void takeHighlightedRows();
    void orderJournal();

    // Outputs: each writes its page of the grid's notes, then shows, prints or opens it.
    using PageWriter = bool (*)(const QString&, const JournalGrid&, const QString&);
    void writePage(PageWriter write, const std::function<void()>& then);
    void viewJournal();
    void printJournal();
    void exportBrowser();

    // Templates.
    void saveTemplate();
    void bringTemplate(bool replace);

    // Import.
    void driveChosen(int index);
    void importFile(bool replace);
    // Parses a NoteLine text whole and adds its notes after the last note, or puts them in
    // place of the notes; a malformed record or notes past the last grid row are refused
    // with a message and the grid stays as it was.
    void bringNotes(const QString& source, const QString& text, bool replace);

    // "OPERATIUNE ESUATA"; for a failure met using the database, its text: the in-use text
    // when another program holds it.
    void failure();
    void failure(const std::exception& cause);

    QString folder_;
    JournalGrid grid_;
    OpenedDatabase db_;  // TALMER.MDB, opened again by a step that finds it closed
    const common::Month* month_ = nullptr;
    bool monthLoaded_ = false;
    bool truncated_ = false;  // the month table holds more notes than the grid
    bool loadFailed_ = false;  // the month's notes could not be read: never saved over
    bool closing_ = false;
    int editRow_ = 0;
    int editColumn_ = 0;
    QString editText_;  // the cell editor's last accepted text
    bool ctrlClick_ = false;  // a press with Ctrl on the grid, until its release

    QTableView* grid1_ = nullptr;
    QLineEdit* text_[9] = {};  // Text1..Text8 at 1..8
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    bool templatesRead_ = false;  // Combo2 lists the saved templates' names
    bool firstReadDone_ = false;  // the template list's read after the first show has ended
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QLineEdit* txtGrid_ = nullptr;
    // The cell editor's cell: the grid cell it opened on until the person edits it.
    std::unique_ptr<common::StoredBox> cellBox_;
    // Text1..Text6 at 1..6, each with the grid cell a double click filled it with until the
    // person edits it.
    std::unique_ptr<common::StoredBox> boxes_[7];
    QFrame* shad_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QGroupBox* frame3_ = nullptr;
    QComboBox* drive1_ = nullptr;
    QListWidget* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    QString dirPath_;
};

}  // namespace talmer
