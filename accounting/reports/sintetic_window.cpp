#include "accounting/reports/sintetic_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "accounting/reports/balance_report_window.h"
#include "accounting/reports/synthetic_balance.h"
#include "common/viewer.h"
#include "platform/access.h"

namespace talmer {

SINTETIC::SINTETIC(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder)
{
    setObjectName(QStringLiteral("SINTETIC"));
    setWindowTitle(QStringLiteral("EDITARE BALANTA CLASA-GRUPA-SINTETIC.... in luna"));
    setFixedSize(twipRect(0, 0, 16020, 11160).size());

    text1_ = makeReportTextBox(this);
    text1_->setGeometry(twipRect(0, 0, 16020, 10050));
    text1_->viewport()->installEventFilter(this);

    // The strip along the bottom edge.
    label1_ = new QLabel(QStringLiteral("LUNA SELECTATA"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setGeometry(twipRect(0, 10080, 1815, 255));

    combo1_ = makeMonthBox(this);
    combo1_->setGeometry(twipRect(0, 10380, 1815, 315));
    platform::setLabelFor(label1_, combo1_);

    text3_ = new QLineEdit(QStringLiteral("3"), this);
    text3_->setObjectName(QStringLiteral("Text3"));
    text3_->setMaxLength(1);
    text3_->setAlignment(Qt::AlignCenter);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(15.75);
    text3_->setFont(tahoma);
    text3_->setToolTip(QStringLiteral("1 clasa, 2 grupa, 3 contul ....."));
    text3_->setGeometry(twipRect(1875, 10080, 555, 615));

    command4_ = new QPushButton(QStringLiteral("TIPUL"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    command4_->setGeometry(twipRect(2490, 10080, 4710, 285));

    text2_ = new QLineEdit(QString::fromLatin1(kSyntheticTypeText), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setGeometry(twipRect(2490, 10380, 4710, 315));
    text2_->setAccessibleName(QStringLiteral("TIPUL"));  // the caption above the box

    check1_ = new QCheckBox(QStringLiteral("cu sau fara denumirea contului."), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setGeometry(twipRect(7260, 10080, 3360, 615));

    command1_ = new QPushButton(QStringLiteral("Export BROWSER"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twipRect(10680, 10080, 1755, 615));

    command3_ = new QPushButton(QStringLiteral("TIPARIRE"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command3_->setGeometry(twipRect(12495, 10080, 1695, 615));

    command2_ = new QPushButton(QStringLiteral("CLOSE"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(twipRect(14250, 10080, 1695, 615));

    connect(command1_, &QPushButton::clicked, this, [this] { exportRun(); });
    connect(command3_, &QPushButton::clicked, this, [this] { printRun(); });
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);

    platform::applyAccessibility(this);
}

bool SINTETIC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_->viewport() && event->type() == QEvent::MouseButtonRelease)
        viewRun();
    return QWidget::eventFilter(watched, event);
}

void SINTETIC::viewRun()
{
    try {
        const PageResult result =
            WriteSyntheticPage(folder_, combo1_->currentText(), text3_->text(), text2_->text(),
                               layoutFromCheck(check1_->isChecked()));
        if (result == PageResult::Written)
            common::ShowTextReport(folder_, text1_);
        else
            reportFailure(this, folder_, result);
    } catch (const std::exception&) {
        showOperationFailed();
    }
}

void SINTETIC::exportRun()
{
    try {
        const PageResult result =
            WriteSyntheticExport(folder_, combo1_->currentText(), text3_->text(), text2_->text(),
                                 layoutFromCheck(check1_->isChecked()));
        if (result == PageResult::Written)
            openBrowserPage(folder_);
        else
            reportFailure(this, folder_, result);
    } catch (const std::exception&) {
        showOperationFailed();
    }
}

void SINTETIC::printRun()
{
    try {
        printBalancePage(folder_, check1_->isChecked(), command2_);
    } catch (const std::exception&) {
        showOperationFailed();
    }
}

}  // namespace talmer
