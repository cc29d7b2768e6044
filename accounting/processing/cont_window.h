// The chart editor window: the chart of accounts in a grid, additions in blocks of ten,
// changes of a row, the save in chart order and the drop of blank-named records.
#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace common {
class StoredBox;
}

namespace talmer {

class ChartEditorGrid;
struct PairRow;

class CONT : public QWidget {
    Q_OBJECT
public:
    explicit CONT(const QString& workingFolder, QWidget* parent = nullptr);
    ~CONT() override;

    ChartEditorGrid* grid() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addRecord();
    void modifyRecord();
    void saveAndClose();
    void bringRowToBoxes();
    // The boxes' cells: a row brought into them and left as it showed keeps its record as
    // read; a changed box gives what was typed.
    PairRow boxedRow() const;
    bool typedTextsAccepted(const PairRow& row);
    bool saveRows(int k);
    void selectCurrentRow();

    QString folder_;
    ChartEditorGrid* grid_ = nullptr;
    QTableView* view_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    std::unique_ptr<common::StoredBox> account_;  // Text1
    std::unique_ptr<common::StoredBox> name_;     // Text2
};

}  // namespace talmer
