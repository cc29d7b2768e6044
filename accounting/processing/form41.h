// The totalling accounts window: the list of accounts for which the report program adds
// total rows, edited on a grid and stored into TOTALIZARI on leaving with a save.
#pragma once

#include "accounting/processing/opened_database.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;

namespace common {
class StoredBox;
}

namespace talmer {

class TotallingGrid;

class Form41 : public QWidget {
    Q_OBJECT
public:
    explicit Form41(const QString& workingFolder, QWidget* parent = nullptr);
    ~Form41() override;

    TotallingGrid* grid() const { return grid_; }

private:
    void buildGrid();
    void buildBoxes();
    // The buttons and their handlers.
    void buildButtons();
    // Reads the book's list into the grid, once the window is on the screen. A wait for
    // another program that holds the book runs the window's events: it paints and answers,
    // showing that it reads ("IN CURS") with its controls disabled, so that nothing is
    // pressed before the list is there (platform::readOnceOnScreen).
    void readList();
    // After the read: the list to choose from, or a list that could not be read is told and
    // the window closes.
    void showList();

    // ADAUG, MODIFIC and INSERT with the boxes' cells.
    void addRow();
    void modifyRow();
    void insertRow();
    // A double click (or Enter) on a row: its cells into the boxes.
    void bringRowToBoxes();
    void chooseAccount(const QString& text);
    void importList();
    void saveAndClose();
    void selectCurrentRow();
    void fillChoices();
    // The list could not be read: its failure is shown and the window closes.
    void refuseUnreadList();

    QString folder_;
    OpenedDatabase db_;  // TALMER.MDB, with why it is missing once the list could not be read
    // Unread until the read after the first show ends; Read: the grid holds the book's list.
    enum class ListState { Unread, Read, Failed };
    ListState list_ = ListState::Unread;
    bool refused_ = false;   // the unread list has been told
    TotallingGrid* grid_ = nullptr;
    QTableView* view_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QLineEdit* text8_ = nullptr;
    // The account and name boxes: a row brought into them keeps its stored values until the
    // accountant changes a box's text.
    std::unique_ptr<common::StoredBox> account_;  // Combo2
    std::unique_ptr<common::StoredBox> name_;     // Text8
};

}  // namespace talmer
