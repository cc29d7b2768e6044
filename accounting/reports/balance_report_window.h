// Window pieces shared by the balance windows BALA and SINTETIC: the text box and month box
// as both build them, the messages of a failed run, the browser opening and the printing.
#pragma once

#include <QRect>
#include <QString>

#include "accounting/reports/balance_report.h"

class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace talmer {

// A rectangle given in twips, in pixels (15 twips a pixel).
QRect twipRect(int left, int top, int width, int height);

// Text1: multi-line, both scroll bars, "Courier New" 8.25, holding the instruction text.
QPlainTextEdit* makeReportTextBox(QWidget* parent);
// Combo1: editable, the thirteen month choices, text "NONE".
QComboBox* makeMonthBox(QWidget* parent);

// Shows the message of a run that did not write its page; closes `window` for a month text
// that selects no table.
void reportFailure(QWidget* window, const QString& workingFolder, PageResult result);
void showOperationFailed();
// Opens TIPAR.HTM with its associated program.
void openBrowserPage(const QString& workingFolder);
// Prints TIPAR.TXT with the font and column that the check box sets now, landscape; after
// a print the focus goes to `closeButton`.
void printBalancePage(const QString& workingFolder, bool withoutNamesTicked, QWidget* closeButton);

}  // namespace talmer
