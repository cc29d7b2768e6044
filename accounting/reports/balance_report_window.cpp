#include "accounting/reports/balance_report_window.h"

#include <QComboBox>
#include <QFont>
#include <QPlainTextEdit>
#include <QWidget>

#include "common/months.h"
#include "common/printfile.h"
#include "common/viewer.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/shell.h"

namespace talmer {

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr const char* kLargeFileText = "Fisierul este mare. Pentru vizualizare se segmenteaza.";
}  // namespace

QRect twipRect(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

QPlainTextEdit* makeReportTextBox(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("Text1"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(8.25);
    box->setFont(font);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setPlainText(QString::fromLatin1(kBalanceInstructionText) + QLatin1Char('\n'));
    return box;
}

QComboBox* makeMonthBox(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Combo1"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(common::monthNames(true));
    combo->setEditText(QStringLiteral("NONE"));
    return combo;
}

void showOperationFailed()
{
    platform::showMessage(QString::fromLatin1(kOperationFailedText), QString::fromLatin1(kAttentionTitle));
}

void reportFailure(QWidget* window, const QString& workingFolder, PageResult result)
{
    switch (result) {
    case PageResult::Written:
        return;
    case PageResult::AmbiguousMonth:
        platform::showMessage(QString::fromLatin1(common::kAmbiguousMonthText),
                              QString::fromLatin1(common::kAmbiguousMonthTitle));
        window->close();
        return;
    case PageResult::NoData:
        platform::showMessage(QString::fromLatin1(kNoDataText), QString::fromLatin1(kAttentionTitle));
        return;
    case PageResult::FilterFailed: {
        // The page is written but could not be filtered: it is shown in the viewer.
        platform::showMessage(QString::fromLatin1(kLargeFileText), QString::fromLatin1(kAttentionTitle));
        auto* viewer = new common::Form500(workingFolder);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
        return;
    }
    case PageResult::ChartUnreadable:
    case PageResult::WriteFailed:
        showOperationFailed();
        return;
    }
}

void openBrowserPage(const QString& workingFolder)
{
    // The result is not looked at: a missing browser leaves the page in the folder.
    platform::openWithAssociatedProgram(workingFolder + QLatin1Char('/') +
                                        QString::fromLatin1(common::kHtmlFileName));
}

void printBalancePage(const QString& workingFolder, bool withoutNamesTicked, QWidget* closeButton)
{
    const BalancePrintParameters p = PrintParameters(withoutNamesTicked);
    if (common::PrintTextReport(workingFolder, p.fontBase, p.tabColumn, platform::Orientation::Landscape))
        closeButton->setFocus();
}

}  // namespace talmer
