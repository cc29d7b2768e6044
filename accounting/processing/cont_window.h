// The chart editor window: the chart of accounts in a grid, additions in blocks of ten,
// changes of a row, the save in chart order and the drop of blank-named records.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace talmer {

class ChartEditorGrid;

class CONT : public QWidget {
    Q_OBJECT
public:
    explicit CONT(const QString& workingFolder, QWidget* parent = nullptr);

    ChartEditorGrid* grid() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addRecord();
    void modifyRecord();
    void saveAndClose();
    void bringRowToBoxes();
    bool typedTextsAccepted();
    bool saveRows(int k);
    void selectCurrentRow();

    QString folder_;
    ChartEditorGrid* grid_ = nullptr;
    QTableView* view_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
};

}  // namespace talmer
