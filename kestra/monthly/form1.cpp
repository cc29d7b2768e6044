#include "kestra/monthly/form1.h"

#include "common/company.h"
#include "common/installation.h"
#include "common/months.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/lock_wait.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "platform/report_preview.h"
#include "platform/triggers.h"
#include "kestra/monthly/layouts.h"
#include "kestra/monthly/scratch.h"
#include "kestra/period/period_balance.h"
#include "platform/twips.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace kestra {

namespace {

using platform::twipsRect;

QFont tahoma(double size, bool bold = false)
{
    return platform::windowFont(QStringLiteral("Tahoma"), size, bold);
}

QFont arial(double size)
{
    return platform::windowFont(QStringLiteral("Arial"), size);
}

void setBackground(QWidget* w, const QColor& color)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    w->setPalette(pal);
}

const char* const kAnalyticCaption = "BALANTA ANALITICA";
const char* const kSyntheticCaption = "BALANTA SINTETICA";
const char* const kDownloadAddress = "https://www.talmer.example/verificare";

// The window's work in hand (a report run, REFRESH), started by `button`, for the life of
// the object. A close that comes meanwhile waits for it (RunningHandler); a press of a report
// button or REFRESH meanwhile does nothing (`busy` stays set). A wait for another program's
// hold on a database runs the window's events between its tries, so the window paints and
// answers, and from its first try on the button shows the work busy ("IN CURS", disabled):
// whatever step waits, the first one (the scratch database made again) included. The button
// shows its own caption again, enabled, when the work ends.
class WorkInHand {
public:
    WorkInHand(QWidget* window, bool& busy, QPushButton* button)
        : handler_(window), busy_(busy), button_(button), caption_(button->text())
    {
        busy_ = true;
    }
    ~WorkInHand()
    {
        if (shownBusy_)
            platform::showCaptionNow(button_, caption_);
        busy_ = false;
    }
    WorkInHand(const WorkInHand&) = delete;
    WorkInHand& operator=(const WorkInHand&) = delete;

    // The button shows the work busy from here to the end of the work.
    void showBusy()
    {
        if (shownBusy_)
            return;
        shownBusy_ = true;
        platform::showCaptionNow(button_, QStringLiteral("IN CURS"), false);
    }

private:
    const platform::RunningHandler handler_;
    bool& busy_;
    const QPointer<QPushButton> button_;
    const QString caption_;
    bool shownBusy_ = false;
    const platform::BetweenTries answering_{[this](int ms) {
        showBusy();
        platform::runEventsFor(ms);
    }};
};

}  // namespace

QString LayoutErrorText()
{
    return QStringLiteral(
               "Systemul de operare nu reuseste sa faca (refaca) conexiunea cu baza de date. Este "
               "necesar sa rulati aplicatia aflata in folder-ul 'Verificare refacere conexiune' "
               "aflat in kit-ul de instalare sau descarcati de la '") +
           QLatin1String(kDownloadAddress) +
           QStringLiteral("'(in cazul in care acest folder nu exista - cazul aplicatiilor mai "
                          "vechi).Raportul nu poate fi vizualizat daca nu este instalat un driver "
                          "de imprimanta setat cel putin A4");
}

Form1::Form1(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), workdir_(workingFolder), startDate_(QDate::currentDate())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("RAPOARTE CONTABILITATE"));
    setFont(tahoma(8.25));
    // The window's light green is its own: its frames, labels and buttons keep their own
    // colours. Its yellow foreground colours only what the window draws itself, and it
    // draws no text of its own.
    platform::fillOwnBackground(this, QColor(128, 255, 128));
    platform::placeOnScreen(this, QPoint(platform::px(60), platform::px(450)));
    setFixedSize(platform::px(11835), platform::px(8040));
    buildControls();

    platform::onActivated(this, [this] { activated(); });
    platform::onFocusLost(hscroll_, [this] { saveFooterOffset(); });
    for (QLineEdit* box : {text1_, text2_, text3_})
        platform::onFocusLost(box, [this, box] { checkDateBox(box); });
    text1_->installEventFilter(this);
    text3_->installEventFilter(this);

    connect(command4_, &QPushButton::clicked, this, &QWidget::close);
    connect(command2_, &QPushButton::clicked, this, [this] { runReport(command2_, RunMonthlyAnalytic); });
    connect(command1_, &QPushButton::clicked, this, [this] { runReport(command1_, RunMonthlySynthetic); });
    connect(command12_, &QPushButton::clicked, this, [this] { runReport(command12_, RunPeriodAnalytic); });
    connect(command14_, &QPushButton::clicked, this, [this] { runReport(command14_, RunPeriodSynthetic); });
    connect(command15_, &QPushButton::clicked, this, [this] { refresh(); });
    connect(hscroll_, &QScrollBar::actionTriggered, this, [this] { scrollMoved_ = true; });
    platform::applyAccessibility(this);
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    auto button = [this](QWidget* parent, const char* name, const char* caption, QRect place) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        return b;
    };
    auto frame = [](QWidget* parent, const char* name, const char* caption, QRect place) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(place);
        return f;
    };
    auto box = [](QWidget* parent, const char* name, QRect place) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QLatin1String(name));
        t->setGeometry(place);
        t->setAlignment(Qt::AlignCenter);
        return t;
    };
    const QColor cream(255, 255, 192);

    command4_ = button(this, "Command4", "ÎNCHIDERE", twipsRect(10200, 7680, 1575, 285));
    command4_->setFont(tahoma(12, true));
    auto* frame2 = frame(this, "Frame2", "RAPOARTE GENERALE", twipsRect(0, 600, 11775, 2055));
    auto* label1 = new QLabel(QStringLiteral("PERIOADA LISTARE"), frame2);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(twipsRect(120, 240, 2775, 255));
    label1->setAlignment(Qt::AlignCenter);
    label1->setToolTip(QStringLiteral("Linie de comanda sql. Rapoarte personalizate. "));
    setBackground(label1, cream);
    text1_ = box(frame2, "Text1", twipsRect(120, 480, 1215, 285));
    text2_ = box(this, "Text2", twipsRect(10080, 120, 1695, 405));
    text2_->setFont(tahoma(12, true));
    setBackground(text2_, QColor(128, 255, 255));
    auto* label2 = new QLabel(QStringLiteral("SI"), frame2);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(twipsRect(1200, 480, 615, 255));
    label2->setAlignment(Qt::AlignCenter);
    label2->setFont(tahoma(9.75, true));
    setBackground(label2, cream);
    text3_ = box(frame2, "Text3", twipsRect(1680, 480, 1215, 285));
    hscroll_ = new QScrollBar(Qt::Horizontal, this);
    hscroll_->setObjectName(QStringLiteral("HScroll"));
    hscroll_->setGeometry(twipsRect(120, 7920, 3855, 120));  // ends at the bottom edge
    hscroll_->setRange(-10, 10);
    hscroll_->setSingleStep(1);
    hscroll_->setPageStep(1);
    hscroll_->setValue(0);
    hscroll_->setFocusPolicy(Qt::StrongFocus);
    auto* frame1 = frame(frame2, "Frame1", "RAPOARTE LUNARE", twipsRect(3600, 120, 2535, 1815));
    command1_ = button(frame1, "Command1", kSyntheticCaption, twipsRect(120, 600, 2175, 255));
    command1_->setFont(arial(8.25));
    command2_ = button(frame1, "Command2", kAnalyticCaption, twipsRect(120, 240, 2175, 255));
    auto* frame8 = frame(frame2, "Frame8", "RAPOARTE IN PERIOADA ", twipsRect(6120, 120, 2535, 1815));
    command12_ = button(frame8, "Command12", kAnalyticCaption, twipsRect(120, 240, 2055, 255));
    command14_ = button(frame8, "Command14", kSyntheticCaption, twipsRect(120, 600, 2055, 255));
    command14_->setFont(arial(8.25));
    command15_ = button(this, "Command15", "REFRESH", twipsRect(120, 7440, 1335, 255));
    combo1_ = new QComboBox(frame2);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setGeometry(twipsRect(120, 1080, 2895, 315));
    // The month is matched exactly as typed: no completion may turn "ma" into a month.
    platform::takeTextAsTyped(combo1_);
    combo1_->addItems(common::monthNames(true));
    combo1_->setEditText(QStringLiteral("Rog selectie(luna) "));
    text4_ = box(frame2, "Text4", twipsRect(2400, 1560, 495, 375));
    text4_->setText(QStringLiteral("3"));
    text4_->setFont(tahoma(12, true));
    text4_->setToolTip(QStringLiteral("1 clasa, 2 grupa, 3 contul ....."));
    option1_ = new QRadioButton(frame2);
    option1_->setObjectName(QStringLiteral("Option1"));
    option1_->setGeometry(twipsRect(3120, 840, 255, 255));
    option1_->setToolTip(QStringLiteral("Cu denumirea contului"));
    option1_->setChecked(true);
    option2_ = new QRadioButton(frame2);
    option2_->setObjectName(QStringLiteral("Option2"));
    option2_->setGeometry(twipsRect(3120, 1560, 375, 255));
    option2_->setToolTip(QStringLiteral("Fara denumirea contului."));
    platform::setLabelFor(label1, text1_);
    platform::setLabelFor(label2, text3_);
    // The boxes without a caption beside them are named by what they hold.
    text2_->setAccessibleName(QStringLiteral("DATA"));
    hscroll_->setAccessibleName(QStringLiteral("SUBSOL"));
    combo1_->setAccessibleName(QStringLiteral("LUNA"));

    // Tab order as the window's tab indexes give it.
    QWidget* order[] = {command4_, text1_, text2_, text3_, hscroll_, command1_, command2_,
                        command12_, command14_, command15_, combo1_, text4_, option1_, option2_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::activated()
{
    text2_->setText(DateText(startDate_));
    if (const auto offset = ReadFooterOffset(workdir_)) {
        // An offset beyond the scroll bar's range (a file edited by hand) is taken at the
        // nearest end of it: a footer lengthened past the page would leave one row a page
        // and draw the footer over the head.
        footerOffset_ = std::clamp(*offset, hscroll_->minimum(), hscroll_->maximum());
        QSignalBlocker block(hscroll_);
        hscroll_->setValue(footerOffset_);
    }
}

void Form1::saveFooterOffset()
{
    scrollMoved_ = false;
    WriteFooterOffset(workdir_, hscroll_->value());
    footerOffset_ = hscroll_->value();
}

void Form1::checkDateBox(QLineEdit* box)
{
    if (const auto date = ParseDayFirstDate(box->text())) {
        box->setText(DateText(*date));
        return;
    }
    platform::showMessage(QStringLiteral("DATA INTRODUSA PROST.ATENTIE!!!Preiau data systemului"),
                          QStringLiteral("VERIFICARE"));
    box->setText(DateText(QDate::currentDate()));
    box->setFocus();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == text1_)
                text3_->setFocus();
            else if (watched == text3_)
                command12_->setFocus();
        }
    }
    return QWidget::eventFilter(watched, event);  // the key itself is not consumed
}

void Form1::runReport(QPushButton* button, Run run)
{
    // Runs never overlap: a press while one waits is not taken up later either.
    if (working_)
        return;
    WorkInHand work(this, working_, button);
    // Leaving the scroll bar or a date box for the button takes effect before the run.
    if (scrollMoved_)
        saveFooterOffset();
    for (QLineEdit* box : {text1_, text3_})
        if (const auto date = ParseDayFirstDate(box->text()))
            box->setText(DateText(*date));

    // The button shows the run busy from the start of the report run (after the input
    // checks), or from the first wait before it, and its own caption again at the end,
    // however far the run got.
    try {
        ReportInputs inputs;
        inputs.started = [&work] { work.showBusy(); };
        inputs.month = combo1_->currentText();
        inputs.level = text4_->text();
        inputs.firstDate = text1_->text();
        inputs.secondDate = text3_->text();
        inputs.withNames = option1_->isChecked();
        if (const auto report = run(workdir_, inputs))
            showReport(*report);
    } catch (const std::exception&) {
        platform::showMessage(QLatin1String(kFailedText), platform::kAttentionTitle);
    }
}

void Form1::showReport(const PreparedReport& report)
{
    std::shared_ptr<const platform::report::PagedReport> pages;
    QString name;
    // A layout that cannot be laid out ends the program after its message.
    const auto layoutError = [] {
        platform::showMessage(LayoutErrorText(), QStringLiteral("ATENTIE "),
                              platform::MessageIcon::Information);
        QApplication::closeAllWindows();
    };
    platform::report::Layout layout;
    try {
        layout = BuildBalanceLayout(report.request, *report.scratch, common::company(), footerOffset_);
    } catch (const std::exception&) {
        layoutError();
        return;
    }
    // The layout holds the rows and the totals: the run lets DUNSO.MDB go, and a report
    // whose rows cannot be kept is not shown.
    try {
        ReleaseScratch(report);
    } catch (const std::exception& e) {
        run::ShowFailure(e);
        return;
    }
    try {
        name = layout.name;
        pages = std::make_shared<const platform::report::PagedReport>(std::move(layout));
    } catch (const std::exception&) {
        layoutError();
        return;
    }
    QPointer<platform::report::PreviewWindow>& preview = previews_[name];
    if (!preview) {
        preview = new platform::report::PreviewWindow(QStringLiteral("RAPORT CONTABILITATE"), this);
        preview->setObjectName(name);
        preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The preview keeps the scratch database open while it shows its rows.
    preview->setReport(std::move(pages), report.scratch);
    preview->show();
    preview->raise();
}

void Form1::refresh()
{
    if (working_)
        return;
    // REFRESH shows itself busy only while it waits for another program's hold.
    const WorkInHand work(this, working_, command15_);
    ScratchReset result = ScratchReset::CopyFailed;
    try {
        result = MakeScratchDatabase(workdir_);
    } catch (const std::exception&) {
    }
    platform::showMessage(ScratchResetMessage(result), QStringLiteral("VERIFICARE"));
}

platform::report::PreviewWindow* Form1::preview(const QString& layoutName) const
{
    return previews_.value(layoutName).data();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing the report window ends the program: the previews go with it.
    for (const auto& preview : std::as_const(previews_))
        if (preview)
            preview->close();
    event->accept();
}

Form1* StartReportProgram(const QString& workingFolder)
{
    // The program folder holds one version whole before any of its files is read.
    if (!common::settleInstallationAtStart(workingFolder))
        return nullptr;
    common::setCompany(common::readCompanySettings(workingFolder));
    auto* window = new Form1(workingFolder);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace kestra
