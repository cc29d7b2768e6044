// Window pieces shared by the balance windows BALA and SINTETIC: the text box whose click
// writes and shows the page, the month box, the check box, the export, print and close
// buttons, and the handlers behind them.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "accounting/reports/balance_report.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace talmer {

// Text1: multi-line, both scroll bars, "Courier New" 8.25, holding the instruction text;
// Tab moves the focus on (the box keeps no tab character); Enter and Space start the view
// run as a click does.
QPlainTextEdit* makeReportTextBox(QWidget* parent);
// Combo1: editable, the thirteen month choices, text "NONE".
QComboBox* makeMonthBox(QWidget* parent);
// A button, and the check box "cu sau fara denumirea contului." (Check1), at `geometry`.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
QCheckBox* makeLayoutCheck(QWidget* parent, const QRect& geometry);

// Shows the message of a run that did not write its page; closes `window` for a month text
// that selects no table.
void reportFailure(QWidget* window, PageResult result);
void showOperationFailed();
// The failure of a page or an export: the in-use text when another program held the
// database past the busy timeout (common::DatabaseFailureText), else "OPERATIUNE ESUATA".
void showFailure(const std::exception& failure);
// Shows the refusal of a page that would show an amount or sum past the amount limit.
void showRefusal(const common::AmountPastLimit& refusal);

// What BALA and SINTETIC share. A subclass builds its controls (Text1 and Combo1 are made
// here), sets text1_, combo1_, check1_, command1_, command3_ and command2_, then calls
// wireCommands(); it writes its own pages.
class BalanceReportWindow : public QWidget {
public:
    // A click in Text1, or Enter or Space on it: writes TIPAR.TXT and shows it.
    void viewRun();
    // The export button: writes TIPAR.HTM and opens it in the browser. Either run, when its
    // page would show an amount or sum past the amount limit, writes nothing (the earlier
    // file stays) and shows the refusal instead.
    void exportRun();
    // "TIPARIRE": prints TIPAR.TXT as it stands, with the font and column that the check
    // box sets now; after a print the focus goes to "CLOSE".
    void printRun();

protected:
    BalanceReportWindow(const QString& workingFolder, QWidget* parent);

    virtual PageResult writePage() = 0;
    virtual PageResult writeExport() = 0;

    // Connects the click in Text1 (and Enter or Space on it) and the three buttons to the runs.
    void wireCommands();
    BalanceLayout layout() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString folder_;
    QPlainTextEdit* text1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace talmer
