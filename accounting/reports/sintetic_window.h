// The synthetic balance window SINTETIC: the month's trial balance summed by class, group,
// synthetic account or any prefix length, shown as a text page, exported as a browser page
// and printed.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace talmer {

class SINTETIC : public QWidget {
    Q_OBJECT
public:
    explicit SINTETIC(const QString& workingFolder, QWidget* parent = nullptr);

    // A click in Text1: writes TIPAR.TXT and shows it.
    void viewRun();
    // "Export BROWSER": writes TIPAR.HTM and opens it in the browser.
    void exportRun();
    // "TIPARIRE": prints TIPAR.TXT as it stands.
    void printRun();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString folder_;
    QPlainTextEdit* text1_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace talmer
