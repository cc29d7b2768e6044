// The totalling accounts window: the list of accounts for which the report program adds
// total rows, edited on a grid and stored into TOTALIZARI on leaving with a save.
#pragma once

#include "accounting/processing/opened_database.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;

namespace talmer {

class TotallingGrid;

class Form41 : public QWidget {
    Q_OBJECT
public:
    explicit Form41(const QString& workingFolder, QWidget* parent = nullptr);
    ~Form41() override;

    TotallingGrid* grid() const { return grid_; }

private:
    void chooseAccount(const QString& text);
    void importList();
    void saveAndClose();
    void selectCurrentRow();
    void fillChoices();
    // The list could not be read: its failure is shown and the window closes.
    void refuseUnreadList();

    QString folder_;
    OpenedDatabase db_;  // with why it is missing, once the list could not be loaded
    bool listRead_ = false;  // the grid holds the book's list
    bool refused_ = false;   // the unread list has been told
    TotallingGrid* grid_ = nullptr;
    QTableView* view_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QLineEdit* text8_ = nullptr;
};

}  // namespace talmer
