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
    setFixedSize(twipsRect(0, 0, 15360, 11160).size());

    text1_->setGeometry(twipsRect(0, 0, 15360, 10050));

    label1_ = new QLabel(QStringLiteral("LUNA SELECTATA"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twipsRect(0, 10200, 1695, 375));

    combo1_->setGeometry(twipsRect(1800, 10200, 2415, 315));
    platform::setLabelFor(label1_, combo1_);

    command1_ = makeButton(this, "Command1", QStringLiteral("EXPORT BROWSER"), twipsRect(4320, 10080, 1935, 615));
    command3_ = makeButton(this, "Command3", QStringLiteral("TIPARIRE"), twipsRect(6360, 10080, 1935, 615));
    check1_ = makeLayoutCheck(this, twipsRect(8520, 10080, 3615, 615));
    command2_ = makeButton(this, "Command2", QStringLiteral("CLOSE"), twipsRect(13920, 10320, 1335, 495));
    wireCommands();

    platform::applyAccessibility(this);
}

PageResult BALA::writePage() { return WriteAnalyticPage(folder_, combo1_->currentText(), layout()); }

PageResult BALA::writeExport() { return WriteAnalyticExport(folder_, combo1_->currentText(), layout()); }

}  // namespace talmer
