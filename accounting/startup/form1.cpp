/*
 * Builds the main menu window and routes its buttons. JURNAL and PRELUCRARE open windows from
 * registered factories. RAPOARTE opens its window, or starts KESTRA when the switch lying on it is
 * set. SETARI opens the settings window, and every button but JURNAL first needs chartTest to
 * pass. showFirst runs the decimal-separator test before the menu is shown, and closing releases
 * the instance lock and then calls a replaceable quit hook.
 */
#include "accounting/startup/form1.h"

#include "accounting/startup/instance.h"
#include "accounting/startup/menu_look.h"
#include "accounting/startup/rapoarte.h"
#include "accounting/startup/setari.h"
#include "accounting/startup/startup.h"
#include "accounting/startup/windows.h"
#include "common/chart.h"
#include "common/company.h"
#include "platform/access.h"
#include "platform/messages.h"
#include "platform/shell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <exception>

namespace talmer {

namespace {

// A function-local static, so the hook exists from its first use; by default it ends the Qt event
// loop.
QuitHook& quitHook()
{
    static QuitHook hook = [] { QCoreApplication::quit(); };
    return hook;
}

}  // namespace

// Returns the hook it replaces so the caller can put it back. An empty hook restores the default
// quit, since calling an empty std::function would throw.
QuitHook setQuitHook(QuitHook hook)
{
    QuitHook previous = quitHook();
    quitHook() = hook ? std::move(hook) : QuitHook([] { QCoreApplication::quit(); });
    return previous;
}

ReportSwitch::ReportSwitch(QWidget* parent) : QRadioButton(parent)
{
    // Not auto-exclusive, because Qt refuses to uncheck the checked button of an auto-exclusive
    // radio button, which the double click below must do.
    setAutoExclusive(false);
}

// A click only ever sets the switch; a set switch stays set when clicked again.
void ReportSwitch::nextCheckState() { setChecked(true); }

// A double click is the one way to clear the switch; the event is accepted so it goes no further.
void ReportSwitch::mouseDoubleClickEvent(QMouseEvent* event)
{
    setChecked(false);
    event->accept();
}

Form1::Form1(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      folder_(workingFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("TALMER"));
    resize(px(10365), px(6885));
    setBackground(this, kPaleYellow);
    setMouseTracking(true);

    auto* journal = menuButton(
        this, "Command6", QStringLiteral("JURNAL"), kRed,
        QStringLiteral("Editeaza jurnalul operatiunilor prin inscrierea notelor contabile."));
    placeTwips(journal, 8640, 1800, 1695, 495);
    // Enabled only when windowFactory has a window for this kind.
    journal->setEnabled(bool(windowFactory(WindowKind::Journal)));
    connect(journal, &QPushButton::clicked, this, &Form1::openJournal);

    auto* processing = menuButton(
        this, "Command1", QStringLiteral("PRELUCRARE"), kYellow,
        QStringLiteral("Permite prelucrarea balantei cu transferul notelor contabile in jurnal."));
    placeTwips(processing, 8640, 2400, 1695, 495);
    processing->setEnabled(bool(windowFactory(WindowKind::Processing)));
    connect(processing, &QPushButton::clicked, this, &Form1::openProcessing);

    auto* reports = menuButton(this, "Command3", QStringLiteral("RAPOARTE"), kBlue,
                               QStringLiteral("Furnizeaza balanta, fise de cont, etc. numai cu  "
                                              "conditia ca datele sa fi fost prelucrate."));
    placeTwips(reports, 8640, 3000, 1695, 495);
    connect(reports, &QPushButton::clicked, this, &Form1::openReports);

    // The switch lies on the RAPOARTE button, at its left: the caption is centred in the
    // rest of the button, beside the dot and never under it.
    option1_ = new ReportSwitch(this);
    option1_->setObjectName(QStringLiteral("Option1"));
    placeTwips(option1_, 8760, 3120, 255, 210);
    // The padding, in pixels, runs from the button's left edge to two pixels past the switch's
    // right edge: a switch ending at x 600 on a button starting at x 576 gives 26. It is appended
    // so the style menuButton set is kept.
    reports->setStyleSheet(reports->styleSheet() +
                           QStringLiteral("QPushButton { padding-left: %1px; }")
                               .arg(option1_->geometry().right() + 2 - reports->x()));
    setBackground(option1_, kBlue);
    // Raised so the switch, not the button beneath it, takes clicks on the dot.
    option1_->raise();
    // The switch of the button it lies on: when set, RAPOARTE starts KESTRA.
    option1_->setAccessibleName(reports->text() + QStringLiteral(" prin KESTRA"));

    auto* settings = menuButton(this, "Command11", QStringLiteral("SETARI"), kGreen,
                                QStringLiteral("Setari de initializare sau manevrare date."));
    placeTwips(settings, 0, 6240, 1455, 495);
    connect(settings, &QPushButton::clicked, this, &Form1::openSettings);

    auto* closeButton = menuButton(this, "Command4", QStringLiteral("CLOSE"), kLightYellow);
    placeTwips(closeButton, 8880, 6480, 1455, 375);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    platform::applyAccessibility(this);
}

// The menu is shown only when the separator test passes or merely warns. On Failed or Busy it
// stays hidden and false is returned.
bool Form1::showFirst()
{
    switch (runSeparatorTest(folder_)) {
    case SeparatorTest::Passed:
        break;
    case SeparatorTest::Mismatch:
        platform::showMessage(
            QStringLiteral(
                "Aplicatia a detectat o incompatibilitate de system cu privire la separatorul "
                "zecimal (sau a fost schimbat). In cazul in care apar erori de inregistrare (se "
                "vizualizeaza DATELE dupa cateva inregistrari) se stabileste separatorul standard "
                "(punct). Declararea se face in Regional Settings din Control Panel. Folosind "
                "aplicatia cu setarile actuale ale systemului de operare  pot aparea erori in "
                "timp."),
            QStringLiteral("ATENTIE MARE"), platform::MessageIcon::Information,
            platform::MessageButtons::Ok);
        break;
    case SeparatorTest::Failed:
        platform::showMessage(
            QStringLiteral(
                "Aplicatia a detectat o neconcordanta. Cel mai probabil eroarea se datoreaza unui "
                "update facut necorespunzator sau baza de date nu este prezenta in directorul de "
                "lucru. Revedeti instructiunile de la update sau contactati producatorul."),
            QStringLiteral("TALMER"), platform::MessageIcon::Information,
            platform::MessageButtons::Ok);
        // No window will close to release the instance lock, so it is released here.
        releaseInstanceLock(folder_);
        return false;
    case SeparatorTest::Busy:
        // Another program holds the database: it is there, but nothing could be read.
        endStartInUse(folder_);
        return false;
    }
    show();
    return true;
}

bool Form1::reportSwitchSet() const { return option1_->isChecked(); }

// Gates PRELUCRARE, RAPOARTE and SETARI; the message is shown here, so callers only return.
bool Form1::chartTest()
{
    if (chartPresent(folder_))
        return true;
    platform::showMessage(QLatin1String(common::kChartMissingText), QLatin1String(common::kChartMissingTitle),
                          platform::MessageIcon::Information, platform::MessageButtons::Ok);
    return false;
}

void Form1::openJournal()
{
    // The journal needs no chart test, and a failed opening is reported with a general message.
    openFromMenu(this, windowFactory(WindowKind::Journal), folder_,
                 QStringLiteral("OPERATIUNE ESUATA"), platform::kAttentionTitle);
}

void Form1::openProcessing()
{
    if (!chartTest())
        return;
    openFromMenu(this, windowFactory(WindowKind::Processing), folder_,
                 QLatin1String(common::kChartMissingText), QLatin1String(common::kChartMissingTitle));
}

void Form1::openReports()
{
    if (!chartTest())
        return;
    // A set switch starts KESTRA in place of the RAPOARTE window.
    if (option1_->isChecked()) {
        // The report program runs beside the menu, which stays on screen.
        platform::startSuiteProgram(folder_, QStringLiteral("KESTRA"));
        return;
    }
    openFromMenu(
        this, [](const QString& folder) -> QWidget* { return new RAPOARTE(folder); }, folder_,
        QLatin1String(common::kChartMissingText), QLatin1String(common::kChartMissingTitle));
}

void Form1::openSettings()
{
    if (!chartTest())
        return;
    openFromMenu(
        this, [](const QString& folder) -> QWidget* { return new SETARI(folder); }, folder_,
        QLatin1String(common::kChartMissingText), QLatin1String(common::kChartMissingTitle));
}

Form1::~Form1()
{
    // Releases the lock only when no close event already did and this process still holds it.
    if (!closing_ && holdsInstanceLock(folder_))
        releaseInstanceLock(folder_);
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->accept();
    // closing_ makes a repeated close release the lock and quit only once; it also keeps the
    // destructor from releasing again.
    if (closing_)
        return;
    closing_ = true;
    // The free mark lets the next start run; the program ends at once.
    releaseInstanceLock(folder_);
    quitHook()();
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // The first mouse move once the company name is known turns the painting on for good; later
    // moves request no further repaint.
    if (!namePainted_ && !common::company().name.isEmpty()) {
        namePainted_ = true;
        update();
    }
}

void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!namePainted_)
        return;
    QPainter painter(this);
    QFont font = windowFont(QStringLiteral("Arial"), 12, true);
    font.setUnderline(true);
    painter.setFont(font);
    painter.setPen(kRed);
    // The name starts px(10) in from the top-left corner, and the rectangle keeps the window's
    // full size, so a long name is clipped at the right edge.
    painter.drawText(QRect(px(10), px(10), width(), height()), Qt::AlignLeft | Qt::AlignTop,
                     common::company().name);
}

}  // namespace talmer
