// The analytic balance window BALA: the month's trial balance with or without account names,
// shown as a text page, exported as a browser page and printed.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace talmer {

class BALA : public QWidget {
    Q_OBJECT
public:
    explicit BALA(const QString& workingFolder, QWidget* parent = nullptr);

    // A click in Text1: writes TIPAR.TXT and shows it.
    void viewRun();
    // "EXPORT BROWSER": writes TIPAR.HTM and opens it in the browser.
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
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace talmer
