// The report window through its main paths: start, a month and a report chosen, the
// preview with its texts; refusals, REFRESH, the footer offset and the period reports.
#include "kestra_fixture.h"

#include "common/database_failure.h"
#include "support/month_box.h"
#include "support/faults.h"

#include "common/fields.h"
#include "common/past_limit.h"
#include "platform/messages.h"
#include "platform/report_preview.h"
#include "support/faults.h"
#include "support/screen.h"
#include "support/stored_amounts.h"
#include "kestra/monthly/form1.h"
#include "kestra/monthly/scratch.h"
#include "kestra/period/period_balance.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace kestra;

namespace {

QStringList pageTexts(const platform::report::PreviewWindow* preview, const char* control)
{
    QStringList out;
    for (int i = 0; i < preview->pageCount(); ++i)
        out << preview->page(i).textsOf(QLatin1String(control));
    return out;
}

class ReportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        book.company();
        book.chart({{"401", "Furnizori"}, {"4011", "Furnizori interni"}, {"4012", "Furnizori externi"},
                    {"5311", "Casa in lei"}});
        book.balance("IANUARIE_BAL", {{"4011", 100, 0, 50, 30}, {"4012", 0, 40, 10, 0}, {"5311", 0, 0, 0, 0}});
        book.totalling({{"401", "FURNIZORI"}});
        window = StartReportProgram(book.path());
        testsupport::pumpEvents();
    }
    void TearDown() override
    {
        if (window)
            window->close();
        testsupport::pumpEvents();
        common::setCompany({});
    }
    template <typename T>
    T* child(const char* name) { return window->findChild<T*>(QLatin1String(name)); }
    void click(const char* name) { child<QPushButton>(name)->click(); testsupport::pumpEvents(); }
    // The analytic rows the scratch database holds: TEXT1|TEXT3|NUMARD1, in table order.
    QStringList scratchRows()
    {
        auto db = OpenScratchDatabase(book.path());
        auto st = db->prepare("SELECT TEXT1, TEXT3, NUMARD1 FROM \"RAPOARTE_A\" ORDER BY rowid");
        QStringList rows;
        while (st.step())
            rows << QStringLiteral("%1|%2|%3").arg(st.text(0), st.text(1)).arg(st.real(2));
        return rows;
    }
    // Only January's analytic report on screen, its preview holding DUNSO.MDB with its four
    // rows; returns those rows.
    QStringList showEarlierReport()
    {
        for (const char* name : kMonthlyLayouts)
            if (window->preview(QLatin1String(name)))
                window->preview(QLatin1String(name))->close();
        testsupport::pumpEvents();
        child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
        click("Command2");
        EXPECT_TRUE(window->preview("bal_den_r"));
        const QStringList earlier = scratchRows();
        EXPECT_EQ(earlier.size(), 4);
        return earlier;
    }
    // Nothing shown but the earlier report, which keeps its preview and its rows.
    void expectOnlyEarlierReport(const QStringList& earlier)
    {
        for (const char* name : kMonthlyLayouts)
            EXPECT_EQ(bool(window->preview(QLatin1String(name))), QLatin1String(name) == "bal_den_r") << name;
        EXPECT_EQ(pageTexts(window->preview("bal_den_r"), "Text1"), (QStringList{"401", "4011", "4012", "5311"}));
        EXPECT_EQ(scratchRows(), earlier);
    }
    static constexpr const char* kMonthlyLayouts[] = {"bal_den_r", "bal_faraden_r", "sin_den_r", "sin_faraden_r"};

    kestratest::Book book;
    QPointer<Form1> window;
};

QStringList trimmed(QStringList texts)
{
    for (QString& t : texts)
        t = t.trimmed();
    return texts;
}

}  // namespace

TEST_F(ReportWindow, MonthlyAnalyticBalanceShowsItsPreview)
{
    platform::ScriptedMessages messages;
    EXPECT_EQ(window->windowTitle(), "RAPOARTE CONTABILITATE");
    EXPECT_EQ(child<QLineEdit>("Text2")->text(), DateText(QDate::currentDate()));
    EXPECT_EQ(child<QComboBox>("Combo1")->currentText(), "Rog selectie(luna) ");
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    click("Command2");
    EXPECT_TRUE(messages.texts().isEmpty());
    auto* preview = window->preview("bal_den_r");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "RAPORT CONTABILITATE");
    EXPECT_FALSE(preview->grab().isNull());  // the page paints
    EXPECT_EQ(pageTexts(preview, "Label1"), QStringList{"SOCIETATEA COMERCIALA:FIRMA TEST SRL"});
    EXPECT_EQ(pageTexts(preview, "Label22"), QStringList{"LUNA: IANUARIE"});
    EXPECT_EQ(pageTexts(preview, "Text1"), (QStringList{"401", "4011", "4012", "5311"}));
    EXPECT_EQ(pageTexts(preview, "Text2").first(), common::fitText("FURNIZORI", 40).trimmed());
    EXPECT_EQ(pageTexts(preview, "Text9"), (QStringList{"90.00", "120.00", "0.00", "0.00"}));
    EXPECT_EQ(pageTexts(preview, "Label101"), QStringList{"100.00"});
    EXPECT_EQ(child<QPushButton>("Command2")->text(), "BALANTA ANALITICA");
    EXPECT_TRUE(child<QPushButton>("Command2")->isEnabled());

    // The rows stand in the scratch database as exact values.
    auto db = OpenScratchDatabase(book.path());
    auto st = db->prepare("SELECT TEXT1, TEXT3, NUMARD5, NUMARD6, NUMARI1 FROM \"RAPOARTE_A\" ORDER BY rowid");
    QStringList rows;
    while (st.step())
        rows << QStringLiteral("%1|%2|%3|%4|%5").arg(st.text(0), st.text(1)).arg(st.real(2)).arg(st.real(3)).arg(st.integer(4));
    EXPECT_EQ(rows, (QStringList{"4011||150|30|1", "4012||10|40|2", "5311||0|0|3", "401|T|160|70|4"}));

    // REFRESH while the preview holds the scratch database is refused; a second run while
    // it is open works on the emptied table; without names the layout lists by number.
    click("Command15");
    EXPECT_EQ(messages.texts(), QStringList{"Aceasta comanda are efect numai la inceputul sesiunii de rapoarte."});
    child<QRadioButton>("Option2")->setChecked(true);
    click("Command2");
    auto* second = window->preview("bal_faraden_r");
    ASSERT_TRUE(second);
    EXPECT_EQ(pageTexts(second, "Text1"), (QStringList{"4011", "4012", "5311", "401"}));
    // The footer adds the account rows only, as the control totals of the named layout do.
    EXPECT_EQ(pageTexts(second, "Function1"), QStringList{"100.00"});
    EXPECT_EQ(pageTexts(preview, "Text1").size(), 4);  // the first preview keeps its rows

    // Closing the report window closes the previews with it.
    QPointer<platform::report::PreviewWindow> kept(preview);
    window->close();
    testsupport::pumpEvents();
    EXPECT_TRUE(!window);
    EXPECT_TRUE(!kept);
}

namespace {
// Records, with each message, the caption its report button shows at that moment.
class CaptionAtMessage : public platform::ScriptedMessages {
public:
    platform::MessageAnswer show(const platform::Message& message) override
    {
        if (button)
            captions << button->text();
        return ScriptedMessages::show(message);
    }
    QPointer<QPushButton> button;
    QStringList captions;
};
}  // namespace

TEST_F(ReportWindow, RefusedInputsShowOneMessageAndNoReport)
{
    CaptionAtMessage messages;
    // A refused month or period comes before the start of the run and leaves the button as
    // it was; a month without rows is refused once the run has started.
    const struct {
        const char* button;
        const char* month;
        const char* message;
        const char* title;
        bool started;
    } cases[] = {
        {"Command2", "Rog selectie(luna) ", "LUNA AMBIGUA", "WARNING", false},
        {"Command1", "ianuarie", "LUNA AMBIGUA", "WARNING", false},
        {"Command2", " IANUARIE", "LUNA AMBIGUA", "WARNING", false},
        {"Command2", "FEBRUARIE", kNoMonthDataText, "ATENTIE", true},
        {"Command1", "DENOMINARE", kNoMonthDataText, "ATENTIE", true},
        {"Command12", "IANUARIE", kNoPeriodText, "VERIFICARE", false},
        {"Command14", "IANUARIE", kNoPeriodText, "VERIFICARE", false},
    };
    for (const auto& c : cases) {
        messages.clear();
        messages.captions.clear();
        messages.button = child<QPushButton>(c.button);
        const QString caption = child<QPushButton>(c.button)->text();
        child<QComboBox>("Combo1")->setCurrentText(QLatin1String(c.month));
        click(c.button);
        EXPECT_EQ(messages.texts(), QStringList{QLatin1String(c.message)}) << c.button << " " << c.month;
        if (!messages.shown().isEmpty()) {
            EXPECT_EQ(messages.shown()[0].title, QLatin1String(c.title));
            EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::None);
        }
        EXPECT_EQ(messages.captions, QStringList{c.started ? QStringLiteral("IN CURS") : caption})
            << c.button << " " << c.month;
        EXPECT_EQ(child<QPushButton>(c.button)->text(), caption);
        EXPECT_TRUE(child<QPushButton>(c.button)->isEnabled());
    }
    for (const char* name : {"bal_den_r", "bal_faraden_r", "sin_den_r", "sin_faraden_r"})
        EXPECT_FALSE(window->preview(name)) << name;
    // No preview holds the scratch database: REFRESH works.
    messages.clear();
    click("Command15");
    EXPECT_EQ(messages.texts(), QStringList{"Comanda executata."});
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
}

TEST_F(ReportWindow, ALongRunShowsInCursOnScreenWhileItRuns)
{
    // The accounting database is held by another program: the run waits for it and fails,
    // and its message comes while the run is still on.
    testsupport::ScreenAtMessage messages;
    testsupport::ShortBusyTimeout quick(300);
    QPushButton* button = child<QPushButton>("Command2");
    messages.button = button;
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    testsupport::pumpEvents();
    const QImage atRest = testsupport::onScreen(button);
    {
        testsupport::ExclusiveHold hold(book.dir().file("TALMER.MDB"));
        click("Command2");
    }
    ASSERT_EQ(messages.shots.size(), 1);
    // The name read out is the frame's title and the caption: the period reports' frame
    // holds a button of the same caption.
    EXPECT_EQ(messages.names, QStringList{"RAPOARTE LUNARE: IN CURS"});
    EXPECT_EQ(button->text(), "BALANTA ANALITICA");
    EXPECT_EQ(button->accessibleName(), "RAPOARTE LUNARE: BALANTA ANALITICA");
    EXPECT_EQ(child<QPushButton>("Command12")->accessibleName(), "RAPOARTE IN PERIOADA: BALANTA ANALITICA");

    // The same button painted in its busy state, for comparison.
    button->setText(QStringLiteral("IN CURS"));
    button->setEnabled(false);
    testsupport::pumpEvents();
    const QImage busy = testsupport::onScreen(button);
    ASSERT_FALSE(busy.isNull());
    EXPECT_NE(busy, atRest);
    EXPECT_EQ(messages.shots[0], busy);
}

// REFRESH says what failed; the monthly balances refuse a chart they cannot read, before
// the run starts.
TEST_F(ReportWindow, RefreshAndChartFailuresSayWhatFailed)
{
    platform::ScriptedMessages messages;
    book.dir().write("DUNSO.MCO", "not a database");
    click("Command15");
    EXPECT_EQ(messages.texts(), QStringList{"Fisierul DUNSO.MCO este deteriorat. Operatiune abandonata."});
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    messages.clear();
    book.dir().remove("DUNSO.MCO");
    click("Command15");
    EXPECT_EQ(messages.texts(), QStringList{"Lipseste fisierul DUNSO.MCO. Operatiune abandonata."});

    book.dir().remove("CONTURI.MCO");
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    for (const char* button : {"Command2", "Command1"}) {
        messages.clear();
        click(button);
        EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"}) << button;
        EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
    }
    for (const char* name : {"bal_den_r", "sin_den_r"})
        EXPECT_FALSE(window->preview(name)) << name;
}

// The month box takes the text as typed: only an exact month name chooses a month.
TEST_F(ReportWindow, TypedMonthTextsAreTakenAsTyped)
{
    platform::ScriptedMessages messages;
    for (const QString& typed : testsupport::kTypedMonthTexts) {
        messages.clear();
        EXPECT_EQ(testsupport::typeIntoMonthBox(child<QComboBox>("Combo1"), typed), typed);
        click("Command2");
        const QString expected = typed == "MARTIE" ? QString::fromLatin1(kNoMonthDataText)
                                                   : QStringLiteral("LUNA AMBIGUA");
        EXPECT_EQ(messages.texts(), QStringList{expected}) << typed.toStdString();
    }
}

TEST_F(ReportWindow, MonthlySyntheticBalanceOfTheRedenominatedBalance)
{
    platform::ScriptedMessages messages;
    book.balance("DENOMINARE_BAL", {{"4011", 1.004, 0, 0, 0}, {"4012", 1.004, 0, 0, 0}, {"5311", 0, 3, 0, 0}});
    child<QComboBox>("Combo1")->setCurrentText("DENOMINARE");
    child<QLineEdit>("Text4")->setText("1");
    click("Command1");
    EXPECT_TRUE(messages.texts().isEmpty());
    auto* preview = window->preview("sin_den_r");
    ASSERT_TRUE(preview);
    EXPECT_EQ(pageTexts(preview, "Label22"), QStringList{"LUNA: DENOMINARE"});
    EXPECT_EQ(pageTexts(preview, "Text1"), (QStringList{"4", "5"}));
    EXPECT_EQ(pageTexts(preview, "Text3"), (QStringList{"2.00", "0.00"}));
    EXPECT_EQ(pageTexts(preview, "Text10"), (QStringList{"0.00", "3.00"}));
    EXPECT_EQ(pageTexts(preview, "Function1"), QStringList{"2.00"});
}

TEST_F(ReportWindow, EnterThroughThePeriodBoxesRunsThePeriodReport)
{
    platform::ScriptedMessages messages;
    book.archive("2005-01-01", {{"4011", 100, 0, 0, 0}});
    book.archive("2005-06-01", {{"4011", 100, 0, 300, 50}});
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    child<QLineEdit>("Text1")->setFocus();
    // Enter in each box moves on to the next, and Enter on the button runs its report.
    for (const char* focused : {"Text1", "Text3", "Command12"}) {
        QWidget* box = window->focusWidget();
        ASSERT_TRUE(box);
        ASSERT_EQ(box->objectName(), QLatin1String(focused));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box, &enter);
        testsupport::pumpEvents();
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    auto* analytic = window->preview("bal_den_r");
    ASSERT_TRUE(analytic);
    EXPECT_EQ(pageTexts(analytic, "Label22"), QStringList{"PERIOADA: 01-2005 la 06-2005"});
}

namespace {
// The report rows of DUNSO.MDB, TEXT1 of each in table order.
QStringList scratchAccounts(const QString& folder)
{
    auto db = OpenScratchDatabase(folder);
    auto st = db->prepare("SELECT TEXT1 FROM \"RAPOARTE_A\" ORDER BY rowid");
    QStringList rows;
    while (st.step())
        rows << st.text(0).trimmed();
    return rows;
}
}  // namespace

// A database another program holds is never a month without data, nor a failure of the
// report: each report says the database is not this program's alone, after one wait of
// the busy timeout (not one for each step that reads it), and shows nothing; the scratch
// database keeps the rows of the earlier report.
TEST_F(ReportWindow, ABusyDatabaseIsRefusedAsInUseAfterOneWait)
{
    platform::ScriptedMessages messages;
    book.archive("2005-01-01", {{"4011", 100, 0, 0, 0}});
    book.archive("2005-06-01", {{"4011", 100, 0, 300, 50}});
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    child<QLineEdit>("Text4")->setText("2");
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    click("Command2");  // an earlier report fills the scratch database
    ASSERT_TRUE(window->preview("bal_den_r"));
    const QStringList earlier = scratchAccounts(book.path());
    ASSERT_EQ(earlier, (QStringList{"4011", "4012", "5311", "401"}));
    constexpr int kWaitMs = 800;
    testsupport::ShortBusyTimeout shortWait(kWaitMs);
    testsupport::ExclusiveHold hold(book.dir().file("TALMER.MDB"));
    for (const char* button : {"Command2", "Command1", "Command12", "Command14"}) {
        SCOPED_TRACE(button);
        messages.clear();
        testsupport::WaitsRunOut waits;
        QElapsedTimer took;
        took.start();
        click(button);
        EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
        EXPECT_GE(took.elapsed(), kWaitMs);
        EXPECT_EQ(waits.count(), 1);
        for (const char* name : {"bal_faraden_r", "sin_den_r", "sin_faraden_r"})
            EXPECT_FALSE(window->preview(name)) << name;
    }
    hold.release();
    EXPECT_EQ(scratchAccounts(book.path()), earlier);
}

namespace {
// What the report window showed and answered while a run of it waited: a timer of the
// test, firing every 100 ms, reads the busy button as a screen reader reads it, asks the
// window to paint and counts the paints made, and presses the other buttons (the report
// buttons, REFRESH, Enter on the control with the focus), which must all do nothing.
class WhileItWaits : public QObject {
public:
    WhileItWaits(QWidget* window, QPushButton* running) : window_(window), running_(running)
    {
        window->installEventFilter(this);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { probe(); });
        timer_.start(100);
    }
    ~WhileItWaits() override { timer_.stop(); }

    QStringList names;  // the busy button's accessible name, at each tick during the run
    int paints = 0;     // paints of the window while the run was on
    std::function<void()> alsoOnce;  // done at the first tick

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && running_ &&
            running_->text() == QStringLiteral("IN CURS"))
            ++paints;
        return false;
    }

private:
    void probe()
    {
        if (!window_ || !running_ || running_->text() != QStringLiteral("IN CURS"))
            return;
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(running_.data());
        names << (button ? button->text(QAccessible::Name) : QString()) +
                     (running_->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        window_->update();
        for (const char* other : {"Command1", "Command2", "Command12", "Command14", "Command15"})
            if (auto* b = window_->findChild<QPushButton*>(QLatin1String(other)))
                b->click();
        if (QWidget* focused = QApplication::focusWidget())
            QTest::keyClick(focused, Qt::Key_Return);
        if (alsoOnce) {
            auto once = std::move(alsoOnce);
            alsoOnce = nullptr;
            once();
        }
    }

    QPointer<QWidget> window_;
    QPointer<QPushButton> running_;
    QTimer timer_;
};
}  // namespace

// While a run waits for another program's hold on DUNSO.MDB, the report window paints and
// answers a screen reader, its button reads "IN CURS", and a press of any report button,
// of REFRESH or of Enter does nothing (then or afterwards). Once the hold goes, the run
// shows its report and keeps its rows; a hold past the busy time-out refuses the run with
// the in-use text, shows nothing and leaves the earlier rows. A close meanwhile waits for
// the run, and is made once it has ended.
TEST_F(ReportWindow, ARunWaitingForAHeldScratchDatabaseAnswers)
{
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    click("Command1");  // an earlier report: the synthetic rows in the scratch database
    ASSERT_TRUE(window->preview("sin_den_r"));
    window->preview("sin_den_r")->close();
    testsupport::pumpEvents();
    ASSERT_EQ(scratchAccounts(book.path()), (QStringList{"401", "531"}));
    const QStringList january = {"4011", "4012", "5311", "401"};
    const struct {
        const char* name;
        int holdMs;     // the other program lets go after this long; 0: after the run
        int timeoutMs;  // the busy time-out
        bool closed;    // the window's ÎNCHIDERE pressed during the wait
        bool shown;
    } cases[] = {
        {"the hold lasts past the time-out", 0, 1200, false, false},
        {"the hold ends within the time-out", 1200, 5000, false, true},
        {"closed while it waits", 1200, 5000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(window);
        const QStringList before = scratchAccounts(book.path());
        testsupport::ShortBusyTimeout timeout(c.timeoutMs);
        platform::ScriptedMessages messages;
        QPushButton* button = child<QPushButton>("Command2");
        button->setFocus();
        {
            // Timed from before the hold: the run ends no sooner than the hold or the
            // time-out, however late the press comes on a loaded machine.
            QElapsedTimer took;
            took.start();
            testsupport::ExclusiveHold other(book.dir().file("DUNSO.MDB"), c.holdMs);
            ASSERT_TRUE(other.held());
            WhileItWaits waiting(window, button);
            if (c.closed)
                waiting.alsoOnce = [this] { child<QPushButton>("Command4")->click(); };
            button->click();
            const int waitedMs = c.holdMs > 0 ? c.holdMs : c.timeoutMs;
            EXPECT_GE(took.elapsed(), waitedMs);
            // Read, painted and pressed at every tick of the wait: at least one tick in
            // each two of its 100 ms (the ticks of a loaded machine come late, not fewer).
            EXPECT_GE(waiting.names.size(), waitedMs / 200);
            EXPECT_EQ(waiting.names.count("RAPOARTE LUNARE: IN CURS (disabled)"), waiting.names.size())
                << waiting.names.join('|').toStdString();
            EXPECT_GE(waiting.paints, 2);
            if (c.closed) {
                // The close waits for the run.
                ASSERT_TRUE(window);
                EXPECT_TRUE(window->isVisible());
            }
            testsupport::pumpEvents();
        }
        testsupport::pumpEvents();
        if (c.shown) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
            EXPECT_EQ(scratchAccounts(book.path()), january);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
            EXPECT_EQ(scratchAccounts(book.path()), before);
        }
        if (c.closed) {
            EXPECT_FALSE(window);
            break;
        }
        ASSERT_TRUE(window);
        // No other report was made meanwhile, nor afterwards.
        EXPECT_EQ(bool(window->preview("bal_den_r")), c.shown);
        for (const char* name : {"bal_faraden_r", "sin_den_r", "sin_faraden_r"})
            EXPECT_FALSE(window->preview(name)) << name;
        EXPECT_EQ(button->text(), "BALANTA ANALITICA");
        EXPECT_TRUE(button->isEnabled());
        if (window->preview("bal_den_r")) {
            EXPECT_EQ(pageTexts(window->preview("bal_den_r"), "Text1"), (QStringList{"401", "4011", "4012", "5311"}));
            window->preview("bal_den_r")->close();
        }
        testsupport::pumpEvents();
    }
}

namespace {
// What the screen showed of a button from its press to the run's message: a timer of the
// test, firing every 25 ms while the window runs its events, keeps the button's caption,
// state and painted image at each tick with the time since the press, and presses every
// report button and REFRESH, which must do nothing.
class FromThePress : public QObject {
public:
    FromThePress(QWidget* window, QPushButton* button) : window_(window), button_(button)
    {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(25);
        since_.start();
    }
    ~FromThePress() override { timer_.stop(); }
    void stop() { timer_.stop(); }

    struct Seen {
        qint64 ms;
        int waitsRunOut;  // the waits of the run that had run out by this tick
        QString caption;
        bool enabled;
        QImage shot;
    };
    QVector<Seen> seen;

private:
    void tick()
    {
        if (!window_ || !button_)
            return;
        seen.append({since_.elapsed(), waits_.count(), button_->text(), button_->isEnabled(),
                     testsupport::onScreen(button_)});
        for (const char* other : {"Command1", "Command2", "Command12", "Command14", "Command15"})
            if (auto* b = window_->findChild<QPushButton*>(QLatin1String(other)))
                b->click();
    }

    QPointer<QWidget> window_;
    QPointer<QPushButton> button_;
    QTimer timer_;
    QElapsedTimer since_;
    testsupport::WaitsRunOut waits_;
};
}  // namespace

// A program outside the suite holding DUNSO.MDB (its own write transaction, or BEGIN
// EXCLUSIVE): each report button and REFRESH shows the busy state from its press, through
// every wait (the scratch database made again, its opening and its hold), until the
// message; no press meanwhile is taken; then the button shows its own caption again,
// enabled, and nothing else has changed.
TEST_F(ReportWindow, AnOutsideHoldOnTheScratchDatabaseShowsTheRunBusyFromThePress)
{
    book.archive("2005-01-01", {{"4011", 100, 0, 0, 0}});
    book.archive("2005-06-01", {{"4011", 100, 0, 300, 50}});
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    child<QLineEdit>("Text4")->setText("2");
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    testsupport::pumpEvents();
    const char* const buttons[] = {"Command2", "Command1", "Command12", "Command14", "Command15"};
    // Each button painted busy, for comparison.
    QHash<QString, QImage> busyImage;
    for (const char* name : buttons) {
        QPushButton* b = child<QPushButton>(name);
        const QString caption = b->text();
        b->setText(QStringLiteral("IN CURS"));
        b->setEnabled(false);
        testsupport::pumpEvents();
        busyImage[QLatin1String(name)] = testsupport::onScreen(b);
        b->setText(caption);
        b->setEnabled(true);
        testsupport::pumpEvents();
        ASSERT_FALSE(busyImage[QLatin1String(name)].isNull());
    }
    constexpr int kWaitMs = 400;
    testsupport::ShortBusyTimeout shortWait(kWaitMs);
    const QString refreshRefused = QStringLiteral("Aceasta comanda are efect numai la inceputul sesiunii de rapoarte.");
    for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
        for (const char* name : buttons) {
            SCOPED_TRACE(std::string(testsupport::busyHoldName(kind)) + ", " + name);
            QPushButton* button = child<QPushButton>(name);
            const QString caption = button->text();
            const bool refresh = QLatin1String(name) == "Command15";
            testsupport::ScreenAtMessage messages;
            messages.button = button;
            int waits = 0;
            QVector<FromThePress::Seen> seen;
            {
                testsupport::HeldByAnotherProgram other(book.dir().file("DUNSO.MDB"), kind);
                ASSERT_TRUE(other.held());
                FromThePress watch(window, button);
                testsupport::WaitsRunOut run;
                button->click();
                waits = run.count();
                watch.stop();
                seen = watch.seen;
            }
            testsupport::pumpEvents();
            // The one message of the run, no other press taken.
            EXPECT_EQ(messages.texts(), QStringList{refresh ? refreshRefused : QString::fromLatin1(common::kNotExclusiveText)});
            // Every wait showed the busy state on the screen, from the first tick after the
            // press to the message.
            QStringList notBusy;
            for (const FromThePress::Seen& s : seen)
                if (s.caption != "IN CURS" || s.enabled || s.shot != busyImage[QLatin1String(name)])
                    notBusy << QStringLiteral("%1 ms: %2%3%4").arg(s.ms).arg(s.caption,
                        s.enabled ? QStringLiteral(", enabled") : QString(),
                        s.shot != busyImage[QLatin1String(name)] ? QStringLiteral(", painted otherwise") : QString());
            EXPECT_TRUE(notBusy.isEmpty()) << notBusy.size() << " of " << seen.size() << " ticks, first "
                                           << notBusy.value(0).toStdString();
            if (waits > 0) {
                ASSERT_GE(seen.size(), 5);
                // Shown from the first wait on (its first tick came before that wait ran
                // out), and during each wait of the run.
                EXPECT_EQ(seen.first().waitsRunOut, 0) << seen.first().ms << " ms";
                QSet<int> shownDuring;
                for (const FromThePress::Seen& s : seen)
                    shownDuring.insert(s.waitsRunOut);
                for (int wait = 0; wait < waits; ++wait)
                    EXPECT_TRUE(shownDuring.contains(wait)) << "wait " << wait << " of " << waits;
                EXPECT_EQ(messages.captions.join('|').toStdString(), "IN CURS");
                ASSERT_EQ(messages.shots.size(), 1);
                EXPECT_TRUE(messages.shots[0] == busyImage[QLatin1String(name)]);
            } else {
                // Refused at once (REFRESH beside a holder that also holds the file's lock):
                // there was no wait to show.
                EXPECT_TRUE(refresh && kind == testsupport::BusyHold::BeginExclusive);
                EXPECT_TRUE(seen.isEmpty());
            }
            // Afterwards as before: the button's caption, enabled, and no report.
            EXPECT_EQ(button->text(), caption);
            EXPECT_TRUE(button->isEnabled());
            for (const char* layout : kMonthlyLayouts)
                EXPECT_FALSE(window->preview(QLatin1String(layout))) << layout;
        }
    }
    // Once the hold is gone, a run shows its report.
    platform::ScriptedMessages messages;
    click("Command2");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    ASSERT_TRUE(window->preview("bal_den_r"));
    EXPECT_EQ(pageTexts(window->preview("bal_den_r"), "Text1"), (QStringList{"401", "4011", "4012", "5311"}));
}

// The monthly analytic rows go into the scratch database as the month is read: a month
// table damaged part of the way through fails the report, and the rows stored before the
// damage was met are not kept.
TEST_F(ReportWindow, AMonthDamagedPartWayKeepsNoneOfItsRows)
{
    QVector<kestratest::Amounts> rows;
    std::vector<QByteArray> accounts;
    for (int i = 0; i < 3000; ++i)
        accounts.push_back("4011." + QByteArray::number(i));
    for (const QByteArray& account : accounts)
        rows.append({account.constData(), 1, 0, 0, 0});
    book.balance("FEBRUARIE_BAL", rows);
    // The table's last leaf is the file's last page: overwritten, it is met only after the
    // rows of the pages before it.
    {
        QFile talmer(book.dir().file("TALMER.MDB"));
        ASSERT_TRUE(talmer.open(QIODevice::ReadWrite));
        const qint64 pageSize = 4096;
        ASSERT_EQ(talmer.size() % pageSize, 0);
        ASSERT_TRUE(talmer.seek(talmer.size() - pageSize));
        ASSERT_EQ(talmer.write(QByteArray(pageSize, char(0xA5))), pageSize);
    }
    int readBeforeTheDamage = 0;
    EXPECT_THROW(ForEachMonthBalanceRow(book.path(), "FEBRUARIE_BAL",
                                        [&](const SourceRow&) { ++readBeforeTheDamage; }),
                 platform::DbError);
    ASSERT_GT(readBeforeTheDamage, 100);

    platform::ScriptedMessages messages;
    child<QComboBox>("Combo1")->setCurrentText("FEBRUARIE");
    click("Command2");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
    EXPECT_FALSE(window->preview("bal_den_r"));
    auto scratch = platform::Database::open(book.dir().file("DUNSO.MDB"), platform::Database::Mode::ReadOnly);
    EXPECT_EQ(scratch->count("RAPOARTE_A"), 0);
}

// Another report program holding DUNSO.MDB for its own report: each report button says
// the database is not this program's alone, once, shows nothing and shows its caption
// again; once the other has let go, a run shows its report.
TEST_F(ReportWindow, AScratchDatabaseHeldByAnotherReportProgramRefusesTheRun)
{
    book.archive("2005-01-01", {{"4011", 100, 0, 0, 0}});
    book.archive("2005-06-01", {{"4011", 100, 0, 300, 50}});
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    child<QLineEdit>("Text4")->setText("2");
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    testsupport::ShortBusyTimeout shortWait(100);
    {
        testsupport::ExclusiveHold other(book.dir().file("DUNSO.MDB"));
        ASSERT_TRUE(other.held());
        for (const char* button : {"Command2", "Command1", "Command12", "Command14"}) {
            SCOPED_TRACE(button);
            const QString caption = child<QPushButton>(button)->text();
            platform::ScriptedMessages messages;
            click(button);
            EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
            EXPECT_EQ(child<QPushButton>(button)->text(), caption);
            EXPECT_TRUE(child<QPushButton>(button)->isEnabled());
            for (const char* name : {"bal_den_r", "sin_den_r"})
                EXPECT_FALSE(window->preview(name)) << name;
        }
    }
    platform::ScriptedMessages messages;
    click("Command2");
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(window->preview("bal_den_r"));
    EXPECT_EQ(pageTexts(window->preview("bal_den_r"), "Text1"), (QStringList{"401", "4011", "4012", "5311"}));
}

// A sum a report makes past the amount limit of amounts each within it (a column total, a
// row's total or balance, a totalling row, a group), or an amount past it stored in a
// month balance: every report run refuses it with a message that names it to the cent and
// its column, shows no report, and DUNSO.MDB keeps the rows it held. A total at the limit
// is shown.
TEST_F(ReportWindow, ASumPastTheAmountLimitIsRefusedAndNamed)
{
    const double top = 9999999999999.99;
    const QString tail = QStringLiteral(" depaseste limita sumelor: o suma poate avea cel mult "
                                        "9,999,999,999,999.99. Raportul nu a fost afisat.");
    const struct {
        const char* name;
        const char* button;
        QVector<kestratest::Amounts> rows;  // MARTIE_BAL, and the archived January
        QString message;                    // empty: the report is shown
    } cases[] = {
        {"control totals of the period analytic", "Command12", {{"4011", top, 0, 0, 0}, {"5311", 0.03, 0, 0, 0}},
         "Totalul coloanei SUME INITIALE DEBITOR, 10,000,000,000,000.02," + tail},
        {"footer of the monthly analytic", "Command2", {{"4011", top, 0, 0, 0}, {"5311", 0.03, 0, 0, 0}},
         "Totalul coloanei SUME PRECEDENTE DEBITOR, 10,000,000,000,000.02," + tail},
        {"total sums of a row", "Command2", {{"5311", top, 0, 0.03, 0}},
         "Suma 10,000,000,000,000.02 a contului 5311 (TOTAL SUME DEBITOR)" + tail},
        {"credit balance of a row", "Command2", {{"5311", -0.03, top, 0, 0}},
         "Suma 10,000,000,000,000.02 a contului 5311 (SOLD CREDITOR)" + tail},
        {"a totalling row", "Command2", {{"4011", top, 0, 0, 0}, {"4012", 0.03, 0, 0, 0}},
         "Suma 10,000,000,000,000.02 a contului 401 (SUME PRECEDENTE DEBITOR)" + tail},
        {"a group of the monthly synthetic", "Command1", {{"4011", 0, 0, top, 0}, {"4012", 0, 0, 0.03, 0}},
         "Suma 10,000,000,000,000.02 a contului 401 (RULAJE IN LUNA DEBITOR)" + tail},
        {"a group of the period synthetic", "Command14", {{"4011", top, 0, 0, 0}, {"4012", 0.03, 0, 0, 0}},
         "Suma 10,000,000,000,000.02 a contului 401 (SUME INITIALE DEBITOR)" + tail},
        {"an amount stored past the limit", "Command2", {{"5311", 1e14, 0, 0, 0}},
         "Suma 100000000000000 a contului 5311 (SUME PRECEDENTE DEBITOR)" + tail},
        {"a total at the limit", "Command2", {{"4011", top - 0.03, 0, 0, 0}, {"5311", 0.03, 0, 0, 0}}, QString()},
    };
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("31-01-2005");
    child<QLineEdit>("Text4")->setText("3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
            db->exec("DELETE FROM \"MARTIE_BAL\"");
            db->exec("DELETE FROM \"balanta\"");
        }
        book.balance("MARTIE_BAL", c.rows);
        book.archive("2005-01-01", c.rows);
        const QStringList earlier = showEarlierReport();
        ASSERT_EQ(earlier.size(), 4);

        platform::ScriptedMessages messages;
        child<QComboBox>("Combo1")->setCurrentText("MARTIE");
        click(c.button);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
            EXPECT_EQ(pageTexts(window->preview("bal_den_r"), "Label101"),
                      QStringList{"9,999,999,999,999.99"});
            continue;
        }
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
        expectOnlyEarlierReport(earlier);
    }
}

// A month balance holding an amount that is no number (a text, a blob): the monthly
// analytic and synthetic runs refuse it with "OPERATIUNE ESUATA", as the processing and the
// archive refuse the same row, show no report, and DUNSO.MDB keeps the rows it held.
TEST_F(ReportWindow, AnAmountThatIsNoNumberRefusesTheMonthlyRuns)
{
    const char* months[] = {"FEBRUARIE", "MARTIE", "APRILIE", "MAI", "IUNIE"};
    static_assert(std::size(months) == std::size(testsupport::kNoNumberAmounts));
    child<QLineEdit>("Text4")->setText("3");
    int next = 0;
    for (std::size_t i = 0; i < std::size(months); ++i) {
        const testsupport::NoNumberAmount& amount = testsupport::kNoNumberAmounts[i];
        const QString table = QLatin1String(months[i]) + QStringLiteral("_BAL");
        for (const char* button : {"Command2", "Command1"}) {
            const int columnIndex = next++ % 4;
            const char* column = testsupport::kBalanceAmountColumns[columnIndex];
            SCOPED_TRACE(std::string(amount.label) + " in " + column + ", " + button);
            platform::Database::open(book.dir().file("TALMER.MDB"))
                ->exec("DELETE FROM " + platform::quoteIdentifier(table));
            book.balance(table, {{"4011", 100, 0, 50, 30}, {"4012", 0, 40, 10, 0}});
            ASSERT_TRUE(testsupport::StoreNoNumberAmount(book.dir().file("TALMER.MDB"), table,
                                                         QStringLiteral("4012"), column, amount));
            const QStringList earlier = showEarlierReport();
            ASSERT_EQ(earlier.size(), 4);

            platform::ScriptedMessages messages;
            child<QComboBox>("Combo1")->setCurrentText(QLatin1String(months[i]));
            click(button);
            // Named with its account, its column and the amount as it stands.
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral("Suma %1 a contului 4012 (%2) nu este stocata ca numar. "
                                                 "Raportul nu a fost afisat.")
                                      .arg(QString::fromLatin1(amount.sql).replace("x'", "X'"),
                                           common::BalanceColumnName(columnIndex))});
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
            expectOnlyEarlierReport(earlier);
        }
    }
}

namespace {
// Another program holding a file exclusively (flock), as a report program does while it
// makes DUNSO.MDB anew: a child process takes the lock, and lets it go after `ms`
// milliseconds by ending.
class ExclusiveFileHolder {
public:
    ExclusiveFileHolder(const QString& path, int ms)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only what a forked child of a threaded program may do.
            const int fd = ::open(name.constData(), O_RDONLY);
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            const char mark = locked ? 'L' : 'F';
            (void)!::write(ready[1], &mark, 1);
            const struct timespec wait{ms / 1000, (ms % 1000) * 1000000L};
            ::nanosleep(&wait, nullptr);
            ::_exit(0);
        }
        ::close(ready[1]);
        char mark = 0;
        held_ = pid_ > 0 && ::read(ready[0], &mark, 1) == 1 && mark == 'L';
        ::close(ready[0]);
    }
    ~ExclusiveFileHolder()
    {
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};
}  // namespace

// Another report program making DUNSO.MDB anew holds the file while it copies the template:
// a run waits for it, as long as the busy time-out, and then shows its report; one held
// past the time-out refuses the run with the "not exclusive" message and shows nothing.
TEST_F(ReportWindow, ARunWaitsForAnotherProgramMakingTheScratchDatabase)
{
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    {
        // Timed from before the holder: the run ends no sooner than the holder lets go,
        // however late the press comes on a loaded machine.
        QElapsedTimer waited;
        waited.start();
        ExclusiveFileHolder other(book.dir().file("DUNSO.MDB"), 1000);
        ASSERT_TRUE(other.held());
        platform::ScriptedMessages messages;
        click("Command2");
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        EXPECT_GE(waited.elapsed(), 1000);
        ASSERT_TRUE(window->preview("bal_den_r"));
        EXPECT_EQ(pageTexts(window->preview("bal_den_r"), "Text1"), (QStringList{"401", "4011", "4012", "5311"}));
        window->preview("bal_den_r")->close();
        testsupport::pumpEvents();
    }
    testsupport::ShortBusyTimeout shortWait(300);
    ExclusiveFileHolder other(book.dir().file("DUNSO.MDB"), 3000);
    ASSERT_TRUE(other.held());
    platform::ScriptedMessages messages;
    click("Command2");
    EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
    EXPECT_FALSE(window->preview("bal_den_r"));
}

TEST_F(ReportWindow, PeriodBalancesFromTheArchive)
{
    platform::ScriptedMessages messages;
    book.archive("2005-01-01", {{"4011", 100, 0, 0, 0}, {"5311", 20, 0, 5, 5}});
    book.archive("2005-06-01", {{"4011", 100, 0, 300, 50}, {"4012", 0, 0, 0, 70}});
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    click("Command12");
    EXPECT_TRUE(messages.texts().isEmpty());
    auto* analytic = window->preview("bal_den_r");
    ASSERT_TRUE(analytic);
    EXPECT_EQ(pageTexts(analytic, "Label22"), QStringList{"PERIOADA: 01-2005 la 06-2005"});
    EXPECT_EQ(pageTexts(analytic, "Label31"), QStringList{"RULAJE IN PERIOADA"});
    EXPECT_EQ(pageTexts(analytic, "Text1"), (QStringList{"401", "4011", "4012", "5311"}));
    // 401: opening 100, totals 400 and 120 (turnover 300 and 120), debit balance 280.
    EXPECT_EQ(pageTexts(analytic, "Text5"), (QStringList{"300.00", "300.00", "0.00", "-20.00"}));
    EXPECT_EQ(pageTexts(analytic, "Text9"), (QStringList{"280.00", "350.00", "0.00", "0.00"}));
    EXPECT_EQ(pageTexts(analytic, "Text10"), (QStringList{"0.00", "0.00", "70.00", "0.00"}));

    child<QLineEdit>("Text4")->setText("2");
    click("Command14");
    auto* synthetic = window->preview("sin_den_r");
    ASSERT_TRUE(synthetic);
    EXPECT_EQ(pageTexts(synthetic, "Text1"), (QStringList{"40", "53"}));
    EXPECT_EQ(pageTexts(synthetic, "Text5"), (QStringList{"300.00", "-20.00"}));
    EXPECT_EQ(pageTexts(synthetic, "Text6"), (QStringList{"120.00", "0.00"}));

    // An end month that is not archived.
    messages.clear();
    child<QLineEdit>("Text3")->setText("01-07-2005");
    click("Command14");
    EXPECT_EQ(messages.texts(), QStringList{QLatin1String(kNotArchivedText)});

    // Two archived months without records: no rows, and control totals of 0.00.
    messages.clear();
    book.archive("2006-01-01", {});
    book.archive("2006-02-01", {});
    child<QLineEdit>("Text1")->setText("01-01-2006");
    child<QLineEdit>("Text3")->setText("28-02-2006");
    click("Command12");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(pageTexts(analytic, "Text1").isEmpty());
    for (int k = 101; k <= 108; ++k)
        EXPECT_EQ(pageTexts(analytic, QStringLiteral("Label%1").arg(k).toLatin1()), QStringList{"0.00"}) << k;
}

// An archived memo holding accounts of both encodings (401.ă typed in this suite beside
// 4111.Ş of an older program, in Windows-1250), as the archive writes a balance whose accounts
// are so stored, is read account by account: the period analytic balance shows each account
// once, under its own characters and name, its opening sums from the start month and its
// totals from the end month, where the end month holds both accounts in UTF-8.
TEST_F(ReportWindow, PeriodAnalyticReadsAMemoOfBothEncodingsAccountByAccount)
{
    platform::ScriptedMessages messages;
    book.chart({{QStringLiteral("401.ă"), QStringLiteral("Furnizori")},
                {QStringLiteral("4111.Ş"), QStringLiteral("Clienti")}});
    const QByteArray supplier = QStringLiteral("401.ă").toUtf8();
    book.archiveStored("2005-01-01", {{supplier, 100, 0, 0, 0}, {"4111.\xAA", 20, 0, 0, 0}});
    book.archiveStored("2005-06-01", {{supplier, 100, 0, 300, 50}, {QStringLiteral("4111.Ş").toUtf8(), 20, 0, 5, 5}});
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    click("Command12");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    auto* analytic = window->preview("bal_den_r");
    ASSERT_TRUE(analytic);
    EXPECT_EQ(pageTexts(analytic, "Text1"), (QStringList{"401", QStringLiteral("401.ă"), QStringLiteral("4111.Ş")}));
    EXPECT_EQ(trimmed(pageTexts(analytic, "Text2")), (QStringList{"FURNIZORI", "Furnizori", "Clienti"}));
    // 401.ă: opening 100, totals 400 and 50, turnover 300 and 50, debit balance 350;
    // 4111.Ş: opening 20, totals 25 and 5, turnover 5 and 5, debit balance 20.
    EXPECT_EQ(pageTexts(analytic, "Text5"), (QStringList{"300.00", "300.00", "5.00"}));
    EXPECT_EQ(pageTexts(analytic, "Text9"), (QStringList{"350.00", "350.00", "20.00"}));
}

// A chart of more than 5000 records is read whole, and each account carries the name of
// its own code in the monthly and the period analytic alike: sub-accounts of one numeric
// value ("401.00023.0001", "401.00023.0002") keep their own names.
TEST_F(ReportWindow, BothAnalyticsNameEveryAccountOfALongChartByItsOwnCode)
{
    QVector<std::pair<QString, QString>> chart;
    for (int i = 1; i <= 5650; ++i)
        chart.append({QStringLiteral("401.%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("Furnizor %1").arg(i)});
    chart.append({QStringLiteral("401.00023.0001"), QStringLiteral("Furnizor 23 punct 1")});
    chart.append({QStringLiteral("401.00023.0002"), QStringLiteral("Furnizor 23 punct 2")});
    chart.append({QStringLiteral("5311"), QStringLiteral("Casa in lei")});
    book.chart(chart);
    const QVector<kestratest::Amounts> month = {{"401.00023", 0, 10, 0, 0},
                                                {"401.00023.0001", 0, 20, 0, 0},
                                                {"401.00023.0002", 0, 30, 0, 0},
                                                {"401.05650", 0, 40, 0, 0},
                                                {"5311", 100, 0, 0, 0}};
    {
        auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
        db->exec("DELETE FROM \"IANUARIE_BAL\"");
    }
    book.balance("IANUARIE_BAL", month);
    book.archive("2005-01-01", month);
    book.archive("2005-06-01", month);
    const QStringList accounts = {"401", "401.00023", "401.00023.0001", "401.00023.0002", "401.05650", "5311"};
    const QStringList names = {"FURNIZORI", "Furnizor 23", "Furnizor 23 punct 1", "Furnizor 23 punct 2",
                               "Furnizor 5650", "Casa in lei"};

    platform::ScriptedMessages messages;
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    click("Command2");
    auto* monthly = window->preview("bal_den_r");
    ASSERT_TRUE(monthly);
    EXPECT_EQ(pageTexts(monthly, "Text1"), accounts);
    EXPECT_EQ(trimmed(pageTexts(monthly, "Text2")), names);

    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    click("Command12");
    auto* period = window->preview("bal_den_r");
    ASSERT_TRUE(period);
    EXPECT_EQ(pageTexts(period, "Text1"), accounts);
    EXPECT_EQ(trimmed(pageTexts(period, "Text2")), names);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The period analytic balance names its accounts from the chart: a chart that cannot be
// read whole (missing, or a record cut by a quote inside its name) is a failure, as for the
// monthly balances, never a report with accounts left without their names.
TEST_F(ReportWindow, PeriodAnalyticRefusesAChartItCannotRead)
{
    book.archive("2005-01-01", {{"4011", 100, 0, 0, 0}});
    book.archive("2005-06-01", {{"4011", 100, 0, 300, 50}});
    child<QLineEdit>("Text1")->setText("15-01-2005");
    child<QLineEdit>("Text3")->setText("30-06-2005");
    const QByteArray cut = "\"4011           \",\"FURNIZORI \"INTERNI\"                   \"\r\n";
    for (const QByteArray* chart : {static_cast<const QByteArray*>(nullptr), &cut}) {
        SCOPED_TRACE(chart ? "cut record" : "missing");
        if (chart)
            book.dir().write("CONTURI.MCO", *chart);
        else
            book.dir().remove("CONTURI.MCO");
        platform::ScriptedMessages messages;
        click("Command12");
        EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
        EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
        EXPECT_FALSE(window->preview("bal_den_r"));
    }
}

// An archived balance whose memo holds a line that is no whole record cannot be read:
// both period balances say so and show no report, neither a silent end nor a report
// without the accounts of the records that could not be read, with "inf" or 0.00 for an
// amount, or with a row for an account that is no account. A record whose only fault is an
// amount is named, its account, its column of the month's balance, the month and the value
// as it stands in the memo.
TEST_F(ReportWindow, PeriodBalancesRefuseAnArchivedBalanceNotReadWhole)
{
    const QString notNumber = QStringLiteral("nu este stocata ca numar. Raportul nu a fost afisat.");
    const QString pastLimit = QStringLiteral("depaseste limita sumelor: o suma poate avea cel mult "
                                             "9,999,999,999,999.99. Raportul nu a fost afisat.");
    const struct {
        const char* memo;
        const char* named;  // "<figure> a contului <account> (<column>)"; null: not named
        bool number;        // else no number
    } cases[] = {
        {"\"4011\",100,0,0,0\r\n\"5311\",20,0\r\n", nullptr, false},  // ends inside a record
        {"\"4011\",1e400,0,0,0\r\n", "1e400 a contului 4011 (SUME PRECEDENTE DEBITOR)", true},
        {"\"4011\",0,0,0,-1e400\r\n", "-1e400 a contului 4011 (RULAJE IN LUNA CREDITOR)", true},
        {"\"4012\",12abc,0,0,0\r\n", "'12abc' a contului 4012 (SUME PRECEDENTE DEBITOR)", false},
        {"\"4011\",abc,0,0,0\r\n", "'abc' a contului 4011 (SUME PRECEDENTE DEBITOR)", false},
        {"\"4011\",0,nan,0,0\r\n", "'nan' a contului 4011 (SUME PRECEDENTE CREDITOR)", false},
        {"\"4011\",0,0,1e16,0\r\n", "1e16 a contului 4011 (RULAJE IN LUNA DEBITOR)", true},
        {"\"4011\",0,0,\"5\",0\r\n", nullptr, false},             // an account out of place
        {"\"\",100,0,0,0\r\n", nullptr, false},                    // no account
        {"\"51\"21,100,0,0,0\r\n", nullptr, false},                // an account cut by a quote
    };
    for (const auto& c : cases)
        for (bool endMonth : {false, true}) {
            SCOPED_TRACE(std::string(c.memo) + (endMonth ? " end month" : " start month"));
            const QString cut = QString::fromLatin1(c.memo);
            {
                auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
                db->exec("DELETE FROM \"balanta\"");
            }
            book.archive(endMonth ? "2005-01-01" : "2005-06-01", {{"4011", 100, 0, 300, 50}});
            {
                auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
                auto st = db->prepare("INSERT INTO \"balanta\" (DAT, BALANTA) VALUES (?, ?)");
                st.bind(1, QString(endMonth ? "2005-06-01" : "2005-01-01")).bind(2, cut);
                st.run();
            }
            const QString expected =
                c.named ? QStringLiteral("Suma %1, in balanta arhivata a lunii %2 2005, %3")
                              .arg(QLatin1String(c.named), endMonth ? "IUNIE" : "IANUARIE",
                                   c.number ? pastLimit : notNumber)
                        : QStringLiteral("OPERATIUNE ESUATA");
            child<QLineEdit>("Text1")->setText("15-01-2005");
            child<QLineEdit>("Text3")->setText("30-06-2005");
            child<QLineEdit>("Text4")->setText("2");
            for (const char* button : {"Command12", "Command14"}) {
                platform::ScriptedMessages messages;
                click(button);
                EXPECT_EQ(messages.texts().join('|').toStdString(), expected.toStdString()) << button;
            }
            for (const char* name : {"bal_den_r", "sin_den_r"})
                EXPECT_FALSE(window->preview(name)) << name;
        }
}

TEST_F(ReportWindow, FooterOffsetAndDateBoxes)
{
    platform::ScriptedMessages messages;
    EXPECT_EQ(child<QScrollBar>("HScroll")->value(), 0);
    auto* scroll = child<QScrollBar>("HScroll");
    scroll->setFocus();
    testsupport::pumpEvents();
    scroll->setValue(-4);
    child<QLineEdit>("Text4")->setFocus();
    testsupport::pumpEvents();
    EXPECT_EQ(book.dir().read("Footer.mco"), QByteArray("-4\r\n"));
    EXPECT_EQ(window->footerOffset(), -4);

    // A date box left with a typed date is rewritten; an empty one takes today's date.
    auto* text3 = child<QLineEdit>("Text3");
    text3->setFocus();
    text3->setText("7/1/2006");
    child<QLineEdit>("Text4")->setFocus();
    testsupport::pumpEvents();
    EXPECT_EQ(text3->text(), "07-01-2006");
    EXPECT_TRUE(messages.texts().isEmpty());
    auto* text1 = child<QLineEdit>("Text1");
    text1->setFocus();
    testsupport::pumpEvents();
    child<QLineEdit>("Text4")->setFocus();
    testsupport::pumpEvents();
    EXPECT_EQ(messages.texts(), QStringList{"DATA INTRODUSA PROST.ATENTIE!!!Preiau data systemului"});
    EXPECT_EQ(text1->text(), DateText(QDate::currentDate()));

    // Enter in the first period box moves on to the second, and from there to the report.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    text1->setFocus();
    QCoreApplication::sendEvent(text1, &enter);
    EXPECT_EQ(QApplication::focusWidget(), text3);
    QCoreApplication::sendEvent(text3, &enter);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>("Command12"));
    testsupport::pumpEvents();

    // The next start reads the offset back.
    window->close();
    testsupport::pumpEvents();
    book.dir().write("Footer.mco", "7\r\n");
    window = StartReportProgram(book.path());
    testsupport::pumpEvents();
    EXPECT_EQ(window->footerOffset(), 7);
    EXPECT_EQ(child<QScrollBar>("HScroll")->value(), 7);
}

// An offset beyond the scroll bar's range is taken at the nearest end of it: the report
// keeps its rows on one page, its footer at the foot of the page, below the rows.
TEST_F(ReportWindow, AFooterOffsetOutOfRangeIsTakenAtTheEndOfTheScrollBar)
{
    const struct {
        const char* file;
        int offset;
    } cases[] = {{"32767\r\n", 10}, {"15\r\n", 10}, {"-32768\r\n", -10}, {"-11\r\n", -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        window->close();
        testsupport::pumpEvents();
        book.dir().write("Footer.mco", c.file);
        window = StartReportProgram(book.path());
        testsupport::pumpEvents();
        EXPECT_EQ(window->footerOffset(), c.offset);
        EXPECT_EQ(child<QScrollBar>("HScroll")->value(), c.offset);
        child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
        click("Command2");
        auto* preview = window->preview("bal_den_r");
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview->pageCount(), 1);
        const auto page = preview->page(0);
        int lowestRow = 0;
        for (const auto& t : page.texts)
            if (t.section == "TEMP_Detail")
                lowestRow = std::max(lowestRow, t.rect.bottom());
        ASSERT_TRUE(page.find("Label20"));
        EXPECT_GT(page.find("Label20")->rect.top(), lowestRow);
        EXPECT_EQ(page.textsOf("Text1").size(), 4);
    }
}

// A report button is disabled while its report runs, and the focus moves on meanwhile: once
// the report is shown and its preview closed, the focus is back on the button that ran it,
// so that the next Enter runs that report again, not the one on the button after it.
TEST_F(ReportWindow, TheFocusComesBackToTheButtonThatRanTheReport)
{
    platform::ScriptedMessages messages;
    child<QComboBox>("Combo1")->setCurrentText("IANUARIE");
    for (const auto& [button, layout] : {std::pair{"Command2", "bal_den_r"}, std::pair{"Command1", "sin_den_r"}}) {
        SCOPED_TRACE(button);
        QApplication::setActiveWindow(window);
        auto* pressed = child<QPushButton>(button);
        pressed->setFocus(Qt::TabFocusReason);
        testsupport::pumpEvents();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(pressed, &enter);
        testsupport::pumpEvents();
        auto* preview = window->preview(QLatin1String(layout));
        ASSERT_TRUE(preview);
        ASSERT_TRUE(preview->isVisible());
        preview->close();
        QApplication::setActiveWindow(window);
        testsupport::pumpEvents();
        EXPECT_EQ(window->focusWidget(), pressed);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
}
