/*
 * Holds what both balance windows share: the builders of their controls, the messages for each
 * PageResult, and the base window that runs view, export and print. A subclass constructor gets
 * the text box and month box from the base. It then creates command1_, command2_, command3_ and
 * check1_ and calls wireCommands. layout() and the three runs read those members, so they must
 * exist before any click. Each run calls the subclass writePage or writeExport, shows the result
 * or a message, and catches what the loaders throw.
 */
#include "accounting/reports/balance_report_window.h"

#include "platform/combo.h"
#include "platform/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/database_failure.h"
#include "common/months.h"
#include "common/printfile.h"
#include "common/viewer.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/twips.h"

namespace talmer {

QPlainTextEdit* makeReportTextBox(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("Text1"));
    // A fixed-pitch font with no wrapping keeps the 140 or 171 columns of a page aligned; the
    // scroll bars reach what the box cannot show.
    box->setFont(platform::windowFont(QStringLiteral("Courier New"), 8.25));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::tabMovesFocus(box);
    box->setPlainText(QString::fromLatin1(kBalanceInstructionText) + QLatin1Char('\n'));
    return box;
}

QComboBox* makeMonthBox(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Combo1"));
    // The month is matched exactly as typed: no completion may turn "ma" into a month.
    platform::takeTextAsTyped(combo);
    combo->addItems(common::monthNames(true));
    // The box starts with NONE in its edit field rather than a listed month.
    combo->setEditText(QStringLiteral("NONE"));
    return combo;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

QCheckBox* makeLayoutCheck(QWidget* parent, const QRect& geometry)
{
    auto* check = new QCheckBox(QStringLiteral("cu sau fara denumirea contului."), parent);
    check->setObjectName(QStringLiteral("Check1"));
    check->setGeometry(geometry);
    return check;
}

void showOperationFailed()
{
    platform::showMessage(QString::fromLatin1(common::kOperationFailedText), platform::kAttentionTitle);
}

void showFailure(const std::exception& failure)
{
    platform::showMessage(common::DatabaseFailureText(failure), platform::kAttentionTitle);
}

void showRefusal(const common::AmountPastLimit& refusal)
{
    platform::showMessage(BalanceRefusalText(refusal), platform::kAttentionTitle);
}

void reportFailure(QWidget* window, PageResult result)
{
    // Written shows nothing; each other result shows exactly one message.
    switch (result) {
    case PageResult::Written:
        return;
    case PageResult::AmbiguousMonth:
        platform::showMessage(QString::fromLatin1(common::kAmbiguousMonthText),
                              QString::fromLatin1(common::kAmbiguousMonthTitle));
        // Only an unmatched month closes the window after its message; the other results leave it
        // open for another try.
        window->close();
        return;
    case PageResult::NoData:
        platform::showMessage(QString::fromLatin1(kNoDataText), platform::kAttentionTitle);
        return;
    case PageResult::ChartUnreadable:
    case PageResult::WriteFailed:
        showOperationFailed();
        return;
    }
}

BalanceReportWindow::BalanceReportWindow(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder)
{
    text1_ = makeReportTextBox(this);
    combo1_ = makeMonthBox(this);
}

void BalanceReportWindow::wireCommands()
{
    // Clicks on the text arrive through its viewport, so the filter is installed there.
    text1_->viewport()->installEventFilter(this);
    // From the keyboard, Enter or Space on the box does what a click in it does.
    platform::actOnEnterOrSpace(text1_, [this] { viewRun(); });
    connect(command1_, &QPushButton::clicked, this, [this] { exportRun(); });
    connect(command3_, &QPushButton::clicked, this, [this] { printRun(); });
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
}

BalanceLayout BalanceReportWindow::layout() const { return layoutFromCheck(check1_->isChecked()); }

bool BalanceReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only a mouse button release on the text viewport starts a view. The event then goes on to
    // the base filter, so the box still handles it.
    if (watched == text1_->viewport() && event->type() == QEvent::MouseButtonRelease)
        viewRun();
    return QWidget::eventFilter(watched, event);
}

void BalanceReportWindow::viewRun()
{
    try {
        // writePage is the subclass's writer; only Written is followed by showing the page in the
        // box.
        const PageResult result = writePage();
        if (result == PageResult::Written)
            common::ShowTextReport(folder_, text1_);
        else
            reportFailure(this, result);
    } catch (const common::AmountPastLimit& refusal) {
        // AmountPastLimit has its own clause and gets the refusal text with its column; any other
        // std::exception gets the database failure text.
        showRefusal(refusal);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

void BalanceReportWindow::exportRun()
{
    try {
        const PageResult result = writeExport();
        if (result == PageResult::Written) {
            // The result is not looked at: a missing browser leaves the page in the folder.
            platform::openWithAssociatedProgram(folder_ + QLatin1Char('/') +
                                                QString::fromLatin1(common::kHtmlFileName));
        } else {
            reportFailure(this, result);
        }
    } catch (const common::AmountPastLimit& refusal) {
        showRefusal(refusal);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

void BalanceReportWindow::printRun()
{
    try {
        // The print parameters follow the check box as it stands at the moment of printing.
        const BalancePrintParameters p = PrintParameters(check1_->isChecked());
        // Focus moves to Close only when printing reports success; a false result leaves the focus
        // where it was.
        if (common::PrintTextReport(folder_, p.fontBase, p.tabColumn, platform::Orientation::Landscape))
            command2_->setFocus();
    } catch (const std::exception&) {
        // Printing ends without a message on any failure.
    }
}

}  // namespace talmer
