/*
 * Sets up the analytic balance window on the shared BalanceReportWindow. The constructor places
 * the text box and month box that the base creates, and adds a label, three buttons and the layout
 * check box. Both page writers pass three things to the analytic writers: the working folder, the
 * month text as it stands in the box, and the layout chosen by the check box. The base then shows
 * the page, or the message for the PageResult they return.
 */
#include "accounting/reports/bala_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "accounting/reports/analytic_balance.h"
#include "platform/access.h"
#include "platform/twips.h"

namespace talmer {

using platform::twipsRect;

BALA::BALA(const QString& workingFolder, QWidget* parent) : BalanceReportWindow(workingFolder, parent)
{
    setObjectName(QStringLiteral("BALA"));
    setWindowTitle(QStringLiteral("EDITARE BALANTA"));
    // Fits a 1024x768 screen with its frame.
    setFixedSize(twipsRect(0, 0, 15240, 11010).size());

    text1_->setGeometry(twipsRect(0, 0, 15240, 9900));

    label1_ = new QLabel(QStringLiteral("LUNA SELECTATA"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twipsRect(0, 10050, 1695, 375));

    combo1_->setGeometry(twipsRect(1800, 10050, 2415, 315));
    platform::setLabelFor(label1_, combo1_);

    command1_ = makeButton(this, "Command1", QStringLiteral("EXPORT BROWSER"), twipsRect(4320, 9930, 1935, 615));
    command3_ = makeButton(this, "Command3", QStringLiteral("TIPARIRE"), twipsRect(6360, 9930, 1935, 615));
    check1_ = makeLayoutCheck(this, twipsRect(8520, 9930, 3615, 615));
    command2_ = makeButton(this, "Command2", QStringLiteral("CLOSE"), twipsRect(13800, 10170, 1335, 495));
    // Runs only after the three buttons exist, since it connects their clicks.
    wireCommands();

    platform::applyAccessibility(this);
}

PageResult BALA::writePage() { return WriteAnalyticPage(folder_, combo1_->currentText(), layout()); }

PageResult BALA::writeExport() { return WriteAnalyticExport(folder_, combo1_->currentText(), layout()); }

}  // namespace talmer
