#include "accounting/reports/bala_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/balance_report_window.h"
#include "common/months.h"
#include "common/viewer.h"
#include "platform/access.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/shell.h"

namespace talmer {

BALA::BALA(const QString& workingFolder, QWidget* parent) : QWidget(parent), folder_(workingFolder)
{
    setObjectName(QStringLiteral("BALA"));
    setWindowTitle(QStringLiteral("EDITARE BALANTA"));
    setFixedSize(twipRect(0, 0, 15360, 11160).size());

    text1_ = makeReportTextBox(this);
    text1_->setGeometry(twipRect(0, 0, 15360, 10050));
    text1_->viewport()->installEventFilter(this);

    label1_ = new QLabel(QStringLiteral("LUNA SELECTATA"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twipRect(0, 10200, 1695, 375));

    combo1_ = makeMonthBox(this);
    combo1_->setGeometry(twipRect(1800, 10200, 2415, 315));
    platform::setLabelFor(label1_, combo1_);

    command1_ = new QPushButton(QStringLiteral("EXPORT BROWSER"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twipRect(4320, 10080, 1935, 615));

    command3_ = new QPushButton(QStringLiteral("TIPARIRE"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command3_->setGeometry(twipRect(6360, 10080, 1935, 615));

    check1_ = new QCheckBox(QStringLiteral("cu sau fara denumirea contului."), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setGeometry(twipRect(8520, 10080, 3615, 615));

    command2_ = new QPushButton(QStringLiteral("CLOSE"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(twipRect(13920, 10320, 1335, 495));

    connect(command1_, &QPushButton::clicked, this, [this] { exportRun(); });
    connect(command3_, &QPushButton::clicked, this, [this] { printRun(); });
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);

    platform::applyAccessibility(this);
}

bool BALA::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_->viewport() && event->type() == QEvent::MouseButtonRelease)
        viewRun();
    return QWidget::eventFilter(watched, event);
}

void BALA::viewRun()
{
    try {
        const PageResult result = WriteAnalyticPage(folder_, combo1_->currentText(),
                                                    layoutFromCheck(check1_->isChecked()));
        if (result == PageResult::Written)
            common::ShowTextReport(folder_, text1_);
        else
            reportFailure(this, folder_, result);
    } catch (const std::exception&) {
        showOperationFailed();
    }
}

void BALA::exportRun()
{
    try {
        const PageResult result = WriteAnalyticExport(folder_, combo1_->currentText(),
                                                      layoutFromCheck(check1_->isChecked()));
        if (result == PageResult::Written)
            openBrowserPage(folder_);
        else
            reportFailure(this, folder_, result);
    } catch (const std::exception&) {
        showOperationFailed();
    }
}

void BALA::printRun()
{
    try {
        printBalancePage(folder_, check1_->isChecked(), command2_);
    } catch (const std::exception&) {
        showOperationFailed();
    }
}

}  // namespace talmer
