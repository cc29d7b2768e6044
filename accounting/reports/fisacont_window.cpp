#include "accounting/reports/fisacont_window.h"

#include "platform/combo.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "accounting/reports/account_sheet.h"
#include "accounting/reports/balance_report.h"
#include "common/chart.h"
#include "common/database_failure.h"
#include "common/printfile.h"
#include "common/viewer.h"
#include "platform/access.h"
#include "platform/db.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/triggers.h"
#include "platform/twips.h"

namespace talmer {

namespace {

using platform::windowFont;

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twipsRect(left, top, width, height));
}

void colour(QWidget* w, const char* rgb)
{
    w->setStyleSheet(QStringLiteral("background-color: rgb(%1);").arg(QLatin1String(rgb)));
}

// A date box: Tahoma 9.75 bold.
QLineEdit* makeDateBox(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(windowFont(QStringLiteral("Tahoma"), 9.75, true));
    place(box, left, top, width, height);
    return box;
}

void showFailure(const QString& text)
{
    platform::showMessage(text, platform::kAttentionTitle, platform::MessageIcon::Critical);
}

// A step that failed: the database in use when another program held it past the busy
// timeout, else "OPERATIUNE ESUATA".
void showFailure(const std::exception& failure)
{
    showFailure(common::DatabaseFailureText(failure));
}

// Runs a step that writes a page: a refused amount or sum names itself, any other failure
// is the step's failure. Nothing is shown or opened after a failure.
template <class Step>
void writingPage(Step&& step)
{
    try {
        step();
    } catch (const SheetNoteRefused& refusal) {
        platform::showMessage(refusal.text(), platform::kAttentionTitle);
    } catch (const common::AmountPastLimit& refusal) {
        platform::showMessage(SheetRefusalText(refusal), platform::kAttentionTitle);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

}  // namespace

QString FISACONT::noticeText()
{
    return QStringLiteral("In functie de marimea bazei de date,PERIOADA SELECTATA si \n"
                          "performantele sistemului aceasta \n"
                          "operatiune este posibil sa dureze.\n");
}

FISACONT::FISACONT(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder), db_(workingFolder + QStringLiteral("/TALMER.MDB"))
{
    build();
    wire();
    platform::applyAccessibility(this);
}

FISACONT::~FISACONT() = default;

void FISACONT::build()
{
    setObjectName(QStringLiteral("FISACONT"));
    setWindowTitle(QStringLiteral("FISA CONTULUI"));
    setFixedSize(platform::px(15240), platform::px(10755));
    setFont(windowFont(QStringLiteral("Tahoma"), 8.25));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(windowFont(QStringLiteral("Courier New"), 8.25));
    place(text1_, 0, 0, 12135, 10695);
    // The window's caption is the button's too: the page is named apart from it.
    text1_->setAccessibleName(QStringLiteral("PAGINA FISEI CONTULUI"));

    auto* label1 = new QLabel(QStringLiteral("Data "), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(windowFont(QStringLiteral("Tahoma"), 12, true));
    place(label1, 12360, 360, 1215, 375);

    text2_ = makeDateBox(this, "Text2", 13680, 360, 1335, 375);
    platform::setLabelFor(label1, text2_);

    auto* label3 = new QLabel(QStringLiteral("PERIOADA"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setAlignment(Qt::AlignCenter);
    colour(label3, "0, 255, 255");
    place(label3, 12360, 720, 2655, 255);

    text6_ = makeDateBox(this, "Text6", 12120, 960, 1335, 315);
    platform::setLabelFor(label3, text6_);

    auto* label5 = new QLabel(QStringLiteral("SI"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setAlignment(Qt::AlignCenter);
    label5->setFont(windowFont(QStringLiteral("Arial"), 12, true));
    place(label5, 13440, 960, 375, 255);

    text7_ = makeDateBox(this, "Text7", 13800, 960, 1335, 315);
    platform::setLabelFor(label3, text7_);
    // One label stands over both ends of the period: each box says which end it holds.
    text6_->setAccessibleName(QStringLiteral("PERIOADA DE LA"));
    text7_->setAccessibleName(QStringLiteral("PERIOADA PANA LA"));

    auto* label4 = new QLabel(QStringLiteral("CONTUL"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setAlignment(Qt::AlignCenter);
    label4->setFont(windowFont(QStringLiteral("Arial"), 12, true));
    colour(label4, "255, 255, 0");
    place(label4, 12480, 2520, 2295, 255);

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // The sheet is for the account as typed: "4111" is no other account of the list.
    platform::takeTextAsTyped(combo1_);
    place(combo1_, 12480, 2760, 2295, 315);
    platform::setLabelFor(label4, combo1_);

    command2_ = new QPushButton(QStringLiteral("FISA CONTULUI"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setFont(windowFont(QStringLiteral("Tahoma"), 6.75, true));
    colour(command2_, "255, 0, 0");
    command2_->setMouseTracking(true);
    command2_->installEventFilter(this);
    place(command2_, 12840, 4320, 2055, 495);

    command3_ = new QPushButton(QStringLiteral("TIPĂRIRE"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    place(command3_, 12720, 6240, 2295, 375);

    command1_ = new QPushButton(QStringLiteral("EXPORT BROWSER"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    colour(command1_, "0, 255, 0");
    place(command1_, 12720, 6600, 2295, 375);

    command4_ = new QPushButton(QStringLiteral("CLOSE"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    command4_->setFont(windowFont(QStringLiteral("Tahoma"), 12, true));
    place(command4_, 13680, 10200, 1455, 375);

    text5_ = new QLabel(noticeText(), this);
    text5_->setObjectName(QStringLiteral("Text5"));
    text5_->setAlignment(Qt::AlignCenter);
    text5_->setWordWrap(true);
    text5_->setFrameShape(QFrame::Box);
    colour(text5_, "128, 255, 128");
    place(text5_, 2760, 3240, 3135, 1095);
    text5_->hide();

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
}

void FISACONT::wire()
{
    platform::onActivated(this, [this] {
        text2_->setFocus();
        loadChart();
    });

    // Enter moves the focus away, which runs the box's date check.
    for (QLineEdit* box : {text2_, text6_, text7_})
        connect(box, &QLineEdit::returnPressed, this, [this] { command4_->setFocus(); });
    platform::onFocusLost(text2_, [this] { validateDate(text2_, text6_); });
    platform::onFocusLost(text6_, [this] { validateDate(text6_, text7_); });
    platform::onFocusLost(text7_, [this] { validateDate(text7_, combo1_); });
    platform::onFocusGained(text6_, [this] { clearAccountBox(); });
    platform::onFocusGained(text7_, [this] { clearAccountBox(); });
    platform::onFocusGained(combo1_, [this] { runExtraction(); });

    connect(timer1_, &QTimer::timeout, text5_, &QWidget::hide);
    connect(command2_, &QPushButton::clicked, this, &FISACONT::showSheet);
    connect(command1_, &QPushButton::clicked, this, &FISACONT::exportBrowser);
    connect(command3_, &QPushButton::clicked, this, &FISACONT::print);
    connect(command4_, &QPushButton::clicked, this, &QWidget::close);
}

bool FISACONT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == command2_ &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        showNotice(1000);
    return QWidget::eventFilter(watched, event);
}

void FISACONT::showNotice(int intervalMs)
{
    text5_->show();
    text5_->raise();
    timer1_->start(intervalMs);
}

platform::Database& FISACONT::database()
{
    // The window opens the accounting database at its first step that needs it (the period
    // extraction, the sheet, the browser page), never when it opens: a book another program
    // holds is waited for once, by the step, which says it is in use. The database then stays
    // open while the window is shown; a step that finds it closed opens it again.
    return db_.reopened();
}

void FISACONT::loadChart()
{
    // A chart that cannot be read whole leaves accounts without their symbol and name:
    // the sheets then refuse to be written.
    chart_ = common::ReadChart(folder_, common::kChartListLimit, &chartWhole_);
}

void FISACONT::validateDate(QLineEdit* box, QWidget* next)
{
    if (const auto date = ParseTypedDate(box->text())) {
        box->setText(DayText(*date));
        // A good date sends the focus on to the next box, unless Shift+Tab took it back
        // to the box before: the way back through the dates stays open from the keyboard.
        if (QApplication::focusWidget() != platform::previousInTabOrder(box))
            next->setFocus();
        return;
    }
    platform::showMessage(QString::fromLatin1(kBadDateText), QString::fromLatin1(kBadDateTitle));
    box->setText(DayText(QDate::currentDate()));
    box->setFocus();
}

void FISACONT::clearAccountBox()
{
    combo1_->clear();
    combo1_->clearEditText();
}

void FISACONT::runExtraction()
{
    showNotice(5000);
    try {
        clearAccountBox();
        const PeriodExtraction result =
            ExtractAccountSheetPeriod(database(), folder_, text6_->text(), text7_->text());
        if (result.status == PeriodExtraction::Status::NoBalance) {
            platform::showMessage(QString::fromLatin1(kNoBalanceText),
                                  platform::kAttentionTitle,
                                  platform::MessageIcon::Information);
            return;
        }
        combo1_->addItems(result.accounts);
        // Filling the list must not choose an account for the user.
        combo1_->setCurrentIndex(-1);
        combo1_->clearEditText();
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

SheetRequest FISACONT::request() const
{
    SheetRequest r;
    r.periodStart = text6_->text();
    r.periodEnd = text7_->text();
    r.account = combo1_->currentText();
    for (int i = 0; i < combo1_->count(); ++i)
        r.accountList.append(combo1_->itemText(i));
    r.chart = chart_;
    return r;
}

std::optional<SheetRequest> FISACONT::checkedRequest() const
{
    SheetRequest r = request();
    if (!SheetRequestComplete(r)) {
        platform::showMessage(QString::fromLatin1(kNoPeriodText), platform::kAttentionTitle);
        return std::nullopt;
    }
    if (!chartWhole_) {
        showFailure(QString::fromLatin1(common::kOperationFailedText));
        return std::nullopt;
    }
    return r;
}

void FISACONT::showSheet()
{
    writingPage([&] {
        if (const std::optional<SheetRequest> r = checkedRequest()) {
            WriteAccountSheetText(database(), folder_, *r);
            common::ShowTextReport(folder_, text1_);
        }
    });
}

void FISACONT::exportBrowser()
{
    writingPage([&] {
        if (const std::optional<SheetRequest> r = checkedRequest()) {
            WriteAccountSheetHtml(database(), folder_, *r);
            platform::openWithAssociatedProgram(folder_ + QLatin1Char('/') +
                                                QString::fromLatin1(common::kHtmlFileName));
        }
    });
}

void FISACONT::print()
{
    try {
        // A failure drops the print job and ends the step silently, the focus left where it is.
        if (common::PrintTextReport(folder_, 9.5, 5, platform::Orientation::Landscape))
            text2_->setFocus();
    } catch (const std::exception&) {
    }
}

}  // namespace talmer
