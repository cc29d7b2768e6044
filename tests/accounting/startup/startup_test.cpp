#include "accounting/startup/form1.h"
#include "accounting/startup/form4.h"
#include "accounting/startup/instance.h"
#include "accounting/startup/startup.h"
#include "accounting/startup/windows.h"
#include "accounting/settings/redefinitions.h"
#include "common/company.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "support/workdir.h"
#include "program_windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <atomic>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using startuptest::click;
using startuptest::settle;
using startuptest::visibleWindow;

const QString kBusyText = QStringLiteral(
    "Aceasta aplicatie este activa in unul din task-uri.Daca acest lucru nu se vede in "
    "'taskbar' si dupa resetare nu se intampla nimic  resetati aplicatia cu ajutorul "
    "programului 'reset' aflat in directorul in care ruleaza aplicatia.Aceasta informatie "
    "este posibil sa apara si la iesiri 'fortate din program'");
const QString kChartText =
    QStringLiteral("Fisierul de conturi nu este prezent in directorul de lucru!! Operatiune abandonata.");
const QDate kToday(2026, 3, 7);
const QString kCopyName = QStringLiteral("07-03-2026.mdb");

struct StartFixture : ::testing::Test {
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    int quits = 0;
    talmer::QuitHook previousQuit;
    QStringList shell;
    platform::ShellHook previousShell;
    common::CompanySettings savedCompany;
    std::unique_ptr<talmer::Form1> menu;

    void SetUp() override
    {
        savedCompany = common::company();
        previousQuit = talmer::setQuitHook([this] { ++quits; });
        previousShell = platform::setShellHook([this](const QString& a, const QString& t) {
            shell << a + u' ' + t;
            return true;
        });
    }
    void TearDown() override
    {
        menu.reset();
        startuptest::closeAllWindows();
        talmer::setQuitHook(previousQuit);
        platform::setShellHook(previousShell);
        common::setCompany(savedCompany);
    }
    bool start()
    {
        menu.reset(talmer::startAccountingProgram(dir.path(), kToday));
        return menu != nullptr;
    }
};

// Another running program: its descriptor of TASK.MCO with the exclusive flock it keeps.
struct RunningProgram {
    explicit RunningProgram(const QString& folder)
        : fd(::open(QFile::encodeName(folder + "/TASK.MCO").constData(), O_RDWR | O_CLOEXEC))
    {
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~RunningProgram() { ::close(fd); }
    int fd;
};

TEST_F(StartFixture, InstanceMarkStates)
{
    const struct {
        std::optional<QByteArray> task;  // nullopt: no TASK.MCO
        bool heldByARunningProgram;
        bool starts;
        QByteArray after;
    } cases[] = {
        {QByteArray("\xC8", 1), false, true, QByteArray("\xC9", 1)},
        // A busy mark no running program holds was left by a crash or a kill.
        {QByteArray("\xC9", 1), false, true, QByteArray("\xC9", 1)},
        {QByteArray("\xC9", 1), true, false, QByteArray("\xC9", 1)},
        {QByteArray("\xC8", 1), true, false, QByteArray("\xC8", 1)},
        {QByteArray(), false, false, QByteArray()},
        {std::nullopt, false, false, QByteArray()},
        {QByteArray("\x07\xC8", 2), false, false, QByteArray("\x07\xC8", 2)},
    };
    for (const auto& c : cases) {
        messages.clear();
        QDir(dir.file("VIEWs")).removeRecursively();
        if (c.task)
            dir.write("TASK.MCO", *c.task);
        else
            dir.remove("TASK.MCO");
        {
            std::optional<RunningProgram> other;
            if (c.heldByARunningProgram)
                other.emplace(dir.path());
            EXPECT_EQ(start(), c.starts);
        }
        EXPECT_TRUE(dir.exists("TASK.MCO"));
        EXPECT_EQ(dir.read("TASK.MCO"), c.after);
        EXPECT_EQ(dir.exists("VIEWs/" + kCopyName), c.starts);
        if (c.starts) {
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_TRUE(menu->isVisible());
            EXPECT_EQ(menu->windowTitle(), QStringLiteral("TALMER"));
            // The lock is kept while the program runs: a second start is refused.
            EXPECT_FALSE(talmer::takeInstanceLock(dir.path()));
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, kBusyText);
            EXPECT_EQ(messages.shown()[0].title,
                      QStringLiteral("ATENTIE MARE-PERICOL DE ALTERARE DATE"));
            EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Critical);
        }
        menu.reset();  // the program ends
    }
}

// The program itself, killed while it runs, leaves the busy mark; it refuses a second
// start while it runs, and the next start after the kill goes on.
TEST_F(StartFixture, AKilledProgramDoesNotLockTheUserOut)
{
    ASSERT_TRUE(QFile::copy(testsupport::installDir() + "/TALMER", dir.file("TALMER")));
    QProcess running;
    running.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    running.setProcessEnvironment(env);
    running.start(dir.file("TALMER"), {});
    ASSERT_TRUE(running.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (dir.read("TASK.MCO") != QByteArray("\xC9", 1) && waited.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_EQ(dir.read("TASK.MCO"), QByteArray("\xC9", 1));
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, kBusyText);

    running.kill();
    ASSERT_TRUE(running.waitForFinished());
    EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC9", 1));
    messages.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(menu->isVisible());
    menu.reset();
    EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
}

// A reset, or the removal of an archived year, saved its copy into VIEWs under the day's
// name: the next start's daily copy of the same day must not replace the only copy of the
// data from before it.
TEST_F(StartFixture, TheCopyMadeBeforeAResetOrAYearRemovalSurvivesTheDailyCopy)
{
    const struct {
        const char* name;
        std::function<talmer::RedefinitionResult(const QString& folder, const QString& copy)> run;
    } cases[] = {
        {"reset", [](const QString& folder, const QString& copy) {
             return talmer::ResetDatabase(folder, copy);
         }},
        {"year removal", [](const QString& folder, const QString& copy) {
             return talmer::RemoveArchivedYear(folder, copy, "2025");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir fresh;
        testsupport::TempWorkdir listed(false);
        fresh.write("C_salvari.txt", listed.path().toUtf8() + "\r\n");
        platform::Database::open(fresh.file("TALMER.MDB"))
            ->exec("INSERT INTO arhiva VALUES ('2025-03-05', 'F1', 'marfa', '371', '401', 100)");
        const QByteArray before = fresh.read("TALMER.MDB");
        ASSERT_TRUE(QDir(fresh.path()).mkdir("VIEWs"));
        ASSERT_EQ(c.run(fresh.path(), talmer::BackupPath(fresh.file("VIEWs"), kToday)),
                  talmer::RedefinitionResult::Done);
        const QByteArray after = fresh.read("TALMER.MDB");
        ASSERT_NE(after, before);

        menu.reset(talmer::startAccountingProgram(fresh.path(), kToday));
        ASSERT_TRUE(menu);
        EXPECT_EQ(fresh.read("VIEWs/" + kCopyName), before);
        // A listed folder holding no such copy gets the day's copy as always.
        EXPECT_EQ(listed.read(kCopyName), after);
        menu.reset();
    }
}

TEST(InstanceMark, StartsAtTheSameMomentTakeTheFreeMarkOnce)
{
    testsupport::TempWorkdir dir(false);
    for (int round = 0; round < 20; ++round) {
        dir.write("TASK.MCO", QByteArray("\xC8", 1));
        std::atomic<int> taken{0};
        std::vector<std::thread> starts;
        for (int i = 0; i < 6; ++i)
            starts.emplace_back([&] {
                if (talmer::takeInstanceLock(dir.path()))
                    ++taken;
            });
        for (std::thread& t : starts)
            t.join();
        ASSERT_EQ(taken.load(), 1);
        EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC9", 1));
        // The one that started ends and frees the mark for the next round.
        EXPECT_TRUE(talmer::releaseInstanceLock(dir.path()));
        EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
    }
}

TEST_F(StartFixture, ClosingTheMainMenuFreesTheMarkAndQuits)
{
    ASSERT_TRUE(start());
    dir.write("TASK.MCO", QByteArray("\x05", 1));
    click(menu.get(), "Command4");
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
}

TEST_F(StartFixture, ReadsCompanySettingsAndEmptiesRap)
{
    dir.write("DOS.MCO", "\"FIRMA, SRL\",\"Str. 1\",\"-0.5\",\"2026\"\r\n");
    {
        auto db = platform::Database::open(dir.file("TALMER.MDB"));
        db->exec("INSERT INTO \"RAP\" (\"TEXT1\", \"NUMARD1\") VALUES ('old', 1), ('older', 2)");
    }
    ASSERT_TRUE(start());
    EXPECT_EQ(common::company().name, QStringLiteral("FIRMA, SRL"));
    EXPECT_EQ(common::company().printerFontOffset, QStringLiteral("-0.5"));
    EXPECT_TRUE(messages.shown().isEmpty());
    auto db = platform::Database::open(dir.file("TALMER.MDB"));
    EXPECT_EQ(db->count("RAP"), 0);
}

TEST_F(StartFixture, DatabaseWithoutRapEndsTheProgramWithTheMarkFree)
{
    {
        auto db = platform::Database::open(dir.file("TALMER.MDB"));
        db->exec("DROP TABLE \"RAP\"");
    }
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("TALMER"));
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Aplicatia a detectat o neconcordanta."));
    EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
}

// The main menu's first showing tests the database by its description only, read-only: a
// file in WAL mode keeps every byte, its header's journal mode (bytes 18 and 19: 2, 2)
// included. A view named RAP over the table renamed is not the table: the test fails as
// for a database without it, and the program ends with the mark free.
TEST_F(StartFixture, TheSeparatorTestReadsTheTableOnlyAndWritesNothing)
{
    const QString database = dir.file("TALMER.MDB");
    platform::Database::open(database)->exec("PRAGMA journal_mode=WAL");
    const QByteArray before = dir.read("TALMER.MDB");
    ASSERT_EQ(before.mid(18, 2), QByteArray("\x02\x02", 2));
    ASSERT_TRUE(talmer::takeInstanceLock(dir.path()));
    menu = std::make_unique<talmer::Form1>(dir.path());
    EXPECT_TRUE(menu->showFirst());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dir.read("TALMER.MDB").mid(18, 2), QByteArray("\x02\x02", 2));
    EXPECT_EQ(dir.read("TALMER.MDB"), before);
    menu.reset();

    platform::Database::open(database)->exec(
        "ALTER TABLE \"RAP\" RENAME TO \"RAP_TABEL\"; CREATE VIEW \"RAP\" AS SELECT * FROM \"RAP_TABEL\"");
    ASSERT_TRUE(talmer::takeInstanceLock(dir.path()));
    menu = std::make_unique<talmer::Form1>(dir.path());
    EXPECT_FALSE(menu->showFirst());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("TALMER"));
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Aplicatia a detectat o neconcordanta."));
    menu.reset();
    EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
}

// Another program using TALMER.MDB while the program starts. One that reads it (KESTRA
// over a month) never fails the start, even while RAP holds rows an earlier program left:
// those stay for the next start. One that holds it past the busy timeout (a second
// connection's BEGIN EXCLUSIVE, a program outside the suite writing) makes the database
// one in use, never a missing one: the program ends with the mark free, after one busy
// timeout (the first daily copy's wait; no other copy, no check of the database waits
// again), and writes nothing: the database and the day's earlier copies stay byte for byte.
TEST_F(StartFixture, AnotherProgramUsingTheDatabaseNeverMakesItMissing)
{
    struct Case {
        const char* name;
        bool rowsLeft;  // RAP holds two rows an earlier program left
        std::optional<testsupport::BusyHold> hold;  // else the other program reads
        bool starts;
        QStringList texts;
        qint64 rapRows;  // afterwards
    };
    const QString inUse =
        QStringLiteral("Baza de date NU este alocata exclusiv acestui proces. Operatiune abandonata.");
    const Case cases[] = {
        {"a reader", false, std::nullopt, true, {}, 0},
        {"a reader while RAP holds rows", true, std::nullopt, true, {}, 2},
        {"a writer", false, testsupport::BusyHold::OutsideWriter, false, {inUse}, 0},
        {"a second connection's BEGIN EXCLUSIVE", false, testsupport::BusyHold::BeginExclusive,
         false, {inUse}, 0},
    };
    const QString database = dir.file("TALMER.MDB");
    // Two folders of daily copies besides VIEWs: each copy would wait for the holder.
    testsupport::TempWorkdir first(false), second(false);
    dir.write("C_salvari.txt", (first.path() + "\r\n" + second.path() + "\r\n").toUtf8());
    const int timeoutMs = 1000;
    testsupport::ShortBusyTimeout shortWait(timeoutMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rowsLeft)
            platform::Database::open(database)->exec(
                "INSERT INTO \"RAP\" (\"TEXT1\", \"NUMARD1\") VALUES ('old', 1), ('older', 2)");
        messages.clear();
        // The day's earlier copies, which a start that copies replaces.
        ASSERT_TRUE(QDir(dir.path()).mkpath("VIEWs"));
        const QByteArray earlier = "the day's earlier copy";
        dir.write("VIEWs/" + kCopyName, earlier);
        first.write(kCopyName, earlier);
        second.write(kCopyName, earlier);
        const QByteArray bytes = dir.read("TALMER.MDB");
        {
            std::unique_ptr<platform::Database> reader;
            std::unique_ptr<testsupport::HeldByAnotherProgram> holder;
            if (c.hold) {
                holder = std::make_unique<testsupport::HeldByAnotherProgram>(database, *c.hold);
                ASSERT_TRUE(holder->held());
            } else {
                reader = platform::Database::open(database);
                reader->exec("BEGIN; SELECT count(*) FROM \"TOTALIZARI\"");
            }
            testsupport::WaitsRunOut waits;
            EXPECT_EQ(start(), c.starts);
            if (c.hold) {
                // One wait of the busy timeout, not one a step.
                EXPECT_LE(waits.count(), 1);
            }
        }
        EXPECT_EQ(messages.texts(), c.texts);
        for (const platform::Message& m : messages.shown())
            EXPECT_EQ(m.title, QStringLiteral("TALMER"));
        if (c.hold) {
            EXPECT_EQ(dir.read("TALMER.MDB"), bytes);
            EXPECT_EQ(dir.read("VIEWs/" + kCopyName), earlier);
            EXPECT_EQ(first.read(kCopyName), earlier);
            EXPECT_EQ(second.read(kCopyName), earlier);
        } else {
            EXPECT_NE(dir.read("VIEWs/" + kCopyName), earlier);
        }
        EXPECT_EQ(platform::Database::open(database)->count("RAP"), c.rapRows);
        menu.reset();  // frees the mark of a program that started
        EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
        platform::Database::open(database)->exec("DELETE FROM \"RAP\"");
    }
}

TEST_F(StartFixture, DailyCopiesGoToViewsAndListedFolders)
{
    testsupport::TempWorkdir first(false), second(false);
    dir.write("C_salvari.txt", ("  " + first.path() + "  \r\n\r\n   \r\n" + second.path() +
                                "/\r\n" + dir.path() + "/missing-folder\r\n")
                                   .toUtf8());
    const QByteArray database = dir.read("TALMER.MDB");
    talmer::makeDailyCopies(dir.path(), kToday);
    EXPECT_EQ(dir.read("VIEWs/" + kCopyName), database);
    EXPECT_EQ(first.read(kCopyName), database);
    EXPECT_EQ(second.read(kCopyName), database);
    EXPECT_FALSE(dir.exists("missing-folder"));
    // The blank lines name no folder: nothing goes to the root folder.
    EXPECT_FALSE(QFile::exists("/" + kCopyName));

    // A second start the same day replaces the day's copy; no temporary file is left.
    platform::Database::open(dir.file("TALMER.MDB"))->exec("PRAGMA user_version = 7");
    const QByteArray changed = dir.read("TALMER.MDB");
    ASSERT_NE(changed, database);
    talmer::makeDailyCopies(dir.path(), kToday);
    EXPECT_EQ(dir.read("VIEWs/" + kCopyName), changed);
    EXPECT_EQ(QDir(dir.file("VIEWs")).entryList(QDir::Files), QStringList{kCopyName});
}

TEST_F(StartFixture, ChartPresenceTestAndReportSwitch)
{
    ASSERT_TRUE(start());
    auto* option = menu->findChild<QRadioButton*>("Option1");
    ASSERT_TRUE(option);

    // Click sets the switch; a double click always leaves it clear.
    option->click();
    EXPECT_TRUE(menu->reportSwitchSet());
    option->click();
    EXPECT_TRUE(menu->reportSwitchSet());
    for (int i = 0; i < 2; ++i) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(option, &dbl);
        EXPECT_FALSE(menu->reportSwitchSet());
    }

    // Without the chart, RAPOARTE and SETARI refuse; the report program is not started.
    option->click();
    dir.remove("CONTURI.MCO");
    for (const char* button : {"Command3", "Command11"}) {
        messages.clear();
        click(menu.get(), button);
        EXPECT_EQ(messages.texts(), QStringList{kChartText});
        EXPECT_EQ(messages.shown().value(0).title, QStringLiteral("VERIFICARE"));
        EXPECT_TRUE(menu->isVisible());
    }
    EXPECT_TRUE(shell.isEmpty());

    // With the chart and the switch set, the report program starts beside the menu.
    dir.write("CONTURI.MCO", "");
    click(menu.get(), "Command3");
    EXPECT_EQ(shell, QStringList{"start " + dir.file("KESTRA")});
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(visibleWindow("RAPOARTE"));

    // With the switch clear, the reports menu replaces the main menu and closes back.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(option, &dbl);
    click(menu.get(), "Command3");
    QWidget* reports = visibleWindow("RAPOARTE");
    ASSERT_TRUE(reports);
    EXPECT_FALSE(menu->isVisible());
    click(reports, "Command4");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(quits, 0);
}

TEST_F(StartFixture, ReportSwitchDotLiesBesideTheReportsCaption)
{
    ASSERT_TRUE(start());
    auto* reports = menu->findChild<QPushButton*>("Command3");
    auto* option = menu->findChild<QRadioButton*>("Option1");
    ASSERT_TRUE(reports && option);
    // The dot keeps its place on the button and the button its blue.
    EXPECT_EQ(option->geometry(), QRect(8760 / 15, 3120 / 15, 255 / 15, 210 / 15));
    EXPECT_TRUE(reports->geometry().contains(option->geometry()));
    EXPECT_TRUE(reports->styleSheet().contains(QColor(0, 0, 255).name()));
    // The caption is drawn in the part of the button right of the dot, and fits there.
    QStyleOptionButton look;
    look.initFrom(reports);
    look.text = reports->text();
    const QRect captionRoom =
        reports->style()->subElementRect(QStyle::SE_PushButtonContents, &look, reports);
    EXPECT_GT(captionRoom.translated(reports->pos()).left(), option->geometry().right());
    EXPECT_LE(QFontMetrics(reports->font()).horizontalAdvance(reports->text()), captionRoom.width());
}

TEST_F(StartFixture, WindowThatFailsToOpenLeavesTheMenuOnScreen)
{
    const talmer::WindowFactory previous = talmer::setWindowFactory(
        talmer::WindowKind::Processing,
        [](const QString&) -> QWidget* { throw std::runtime_error("broken"); });
    ASSERT_TRUE(start());
    click(menu.get(), "Command1");
    EXPECT_EQ(messages.texts(), QStringList{kChartText});
    EXPECT_TRUE(menu->isVisible());
    talmer::setWindowFactory(talmer::WindowKind::Processing, previous);
}

// OK writes back each value as it was read from DOS.MCO unless its box was changed: a value
// longer than a box holds (32767 characters) comes back whole, a file of another code page
// with the same characters; a changed box gives what was typed.
TEST(CompanyIdentity, UntouchedValuesAreWrittenBackAsRead)
{
    const QString longName = QString(40000, u'N');
    struct Case {
        const char* name;
        const char* typedYear;  // into Text4; nullptr: nothing typed
    };
    for (const Case c : {Case{"nothing typed", nullptr}, Case{"the year typed", "2027"}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir;
        // "Str. Ştefan" in Windows-1250 (0xAA is Ş there).
        dir.write("DOS.MCO", "\"" + longName.toLatin1() + "\",\"Str. \xAAtefan\",\"-0.5\",\"2026\"\r\n");
        platform::ScriptedMessages messages;
        auto* w = new talmer::Form4(dir.path());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        if (c.typedYear)
            testsupport::retypeBox(w->findChild<QLineEdit*>("Text4"), c.typedYear);
        w->findChild<QPushButton*>("Command1")->click();
        testsupport::pumpEvents();
        EXPECT_TRUE(messages.texts().isEmpty());
        const common::CompanySettings read = common::readCompanySettings(dir.path());
        EXPECT_EQ(read.name.size(), longName.size());
        EXPECT_TRUE(read.name == longName);
        EXPECT_EQ(read.address, QString::fromUtf8("Str. \u015Etefan"));
        EXPECT_EQ(read.printerFontOffset, "-0.5");
        EXPECT_EQ(read.fiscalYear, c.typedYear ? c.typedYear : "2026");
    }
}

TEST_F(StartFixture, CompanyIdentityRoundTripThroughTheSettingsMenu)
{
    dir.write("DOS.MCO", "\"VECHE SRL\",\"Adresa veche\",\"0\",\"2025\"\r\n");
    ASSERT_TRUE(start());
    click(menu.get(), "Command11");
    QWidget* settings = visibleWindow("SETARI");
    ASSERT_TRUE(settings);
    EXPECT_FALSE(menu->isVisible());

    // CLOSE leaves DOS.MCO as it was.
    click(settings, "Command6");
    QWidget* identity = visibleWindow("Form4");
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->windowTitle(), QStringLiteral("IDENTITATE FIRMA"));
    EXPECT_EQ(identity->findChild<QLineEdit*>("Text1")->text(), QStringLiteral("VECHE SRL"));
    testsupport::retypeBox(identity->findChild<QLineEdit*>("Text1"), "ALTA");
    click(identity, "Command2");
    EXPECT_EQ(dir.read("DOS.MCO"), QByteArray("\"VECHE SRL\",\"Adresa veche\",\"0\",\"2025\"\r\n"));
    ASSERT_TRUE(visibleWindow("SETARI"));

    // A quote is refused and the window stays; four plain values are saved.
    click(settings, "Command6");
    identity = visibleWindow("Form4");
    ASSERT_TRUE(identity);
    const char* values[] = {"ALFA, SRL", "Str. Lunga 5", "-0.5", "2026"};
    for (int i = 0; i < 4; ++i)
        testsupport::retypeBox(identity->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1)), values[i]);
    testsupport::retypeBox(identity->findChild<QLineEdit*>("Text2"), "Str. \"Lunga\" 5");
    click(identity, "Command1");
    EXPECT_EQ(messages.texts(), QStringList{"Textul nu poate contine ghilimele sau rand nou."});
    ASSERT_TRUE(visibleWindow("Form4"));
    testsupport::retypeBox(identity->findChild<QLineEdit*>("Text2"), values[1]);
    click(identity, "Command1");
    EXPECT_FALSE(visibleWindow("Form4"));
    EXPECT_EQ(dir.read("DOS.MCO"), QByteArray("\"ALFA, SRL\",\"Str. Lunga 5\",\"-0.5\",\"2026\"\r\n"));
    // The running program keeps the name read at its start.
    EXPECT_EQ(common::company().name, QStringLiteral("VECHE SRL"));

    settings = visibleWindow("SETARI");
    ASSERT_TRUE(settings);
    click(settings, "Command4");
    EXPECT_FALSE(visibleWindow("SETARI"));
    EXPECT_TRUE(menu->isVisible());

    menu->close();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
}

TEST_F(StartFixture, MenusCarryTheirButtons)
{
    ASSERT_TRUE(start());
    const struct {
        const char* name;
        const char* caption;
    } mainButtons[] = {{"Command6", "JURNAL"}, {"Command1", "PRELUCRARE"},
                       {"Command3", "RAPOARTE"}, {"Command11", "SETARI"}, {"Command4", "CLOSE"}};
    for (const auto& b : mainButtons) {
        auto* button = menu->findChild<QPushButton*>(b.name);
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->text(), QLatin1String(b.caption));
    }
    click(menu.get(), "Command11");
    QWidget* settings = visibleWindow("SETARI");
    ASSERT_TRUE(settings);
    const struct {
        const char* name;
        const char* caption;
    } settingsButtons[] = {
        {"Command6", "NUME FIRMA"},        {"Command1", "ANULARE JURNAL"},
        {"Command2", "ANULARE BALANTA"},   {"Command3", "REDEFINIRI"},
        {"Command9", "REFRESH"},           {"Command5", "PLANUL DE CONTURI"},
        {"Command7", "SCHEME DE INCHIDERE"}, {"Command8", "TRANSFER JURNAL"},
        {"Command13", "CONTURI de TOTALIZARE"}, {"Command11", "DENOMINARE"},
        {"Command12", "TRANSFER BALANTA"}, {"Command10", "ARHIVARE"},
        {"Command4", "CLOSE"}};
    for (const auto& b : settingsButtons) {
        auto* button = settings->findChild<QPushButton*>(b.name);
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->text(), QLatin1String(b.caption));
    }
    EXPECT_EQ(settings->findChild<QPushButton*>("Command10")->toolTip(),
              QStringLiteral("Permite arhivarea datelor in vederea editarii \"fisei contului\" si salvarii"));
}

TEST_F(StartFixture, MenuButtonsOpenTheirWindowsAndComeBack)
{
    ASSERT_TRUE(start());
    const struct {
        const char* menu;    // "" for the main menu, else the submenu opened from it
        const char* opener;  // main menu button of the submenu
        const char* button;
        const char* title;
    } cases[] = {
        {"", "", "Command6", "JURNALUL OPERATIUNILOR"},
        {"", "", "Command1", "PRELUCRARE"},
        {"RAPOARTE", "Command3", "Command3", "EDITARE BALANTA"},
        {"RAPOARTE", "Command3", "Command13", "EDITARE BALANTA CLASA-GRUPA-SINTETIC.... in luna"},
        {"RAPOARTE", "Command3", "Command11", "FISA CONTULUI"},
        {"SETARI", "Command11", "Command5", "CONTURI IN BAZA"},
        {"SETARI", "Command11", "Command7", "SCHEME  DE INCHIDERE"},
        {"SETARI", "Command11", "Command13", "CONTURI DE TOTALIZARE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QWidget* from = menu.get();
        if (*c.menu) {
            click(menu.get(), c.opener);
            from = visibleWindow(QLatin1String(c.menu));
            ASSERT_TRUE(from);
        }
        click(from, c.button);
        QWidget* window = visibleWindow(QLatin1String(c.title));
        ASSERT_TRUE(window);
        EXPECT_FALSE(from->isVisible());
        EXPECT_FALSE(menu->isVisible());
        window->close();
        settle();
        EXPECT_FALSE(visibleWindow(QLatin1String(c.title)));
        EXPECT_TRUE(from->isVisible());
        if (*c.menu) {
            from->close();
            settle();
        }
        EXPECT_TRUE(menu->isVisible());
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(quits, 0);
}

}  // namespace

namespace {

TEST_F(StartFixture, CompanyNameIsPaintedAfterTheMouseMoves)
{
    for (const bool named : {false, true}) {
        dir.write("TASK.MCO", QByteArray("\xC8", 1));
        if (named)
            dir.write("DOS.MCO", "\"FIRMA SRL\",\"\",\"\",\"\"\r\n");
        else
            dir.remove("DOS.MCO");
        ASSERT_TRUE(start());
        const QImage before = menu->grab().toImage();
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), QPointF(300, 300), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu.get(), &move);
        EXPECT_EQ(before == menu->grab().toImage(), !named);
        menu.reset();
    }
}

}  // namespace
