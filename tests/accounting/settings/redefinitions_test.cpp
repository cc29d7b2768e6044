// Database copies and removals: the copy into a typed folder under the day's date, the
// replacement by the template and the removal of an archived year, each only after the
// copy is made; and the REDEFINIRI window walked through offscreen.
#include "accounting/settings/form25.h"
#include "accounting/settings/redefinitions.h"
#include "common/migrate.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using settingstest::control;
using settingstest::rowsOf;
using talmer::RedefinitionResult;

namespace {

const QDate kDay(2009, 3, 5);

class RedefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settingstest::fillBook(dir);
        ASSERT_TRUE(QDir(dir.path()).mkdir("SALV"));
        backup = talmer::BackupPath(dir.file("SALV"), kDay);
        live = dir.read("TALMER.MDB");
    }

    testsupport::TempWorkdir dir;
    QString backup;
    QByteArray live;
};

TEST_F(RedefinitionsTest, CopyIntoTypedFolderNamedByTheDay)
{
    EXPECT_EQ(talmer::BackupPath("D:/SALV", kDay), "D:/SALV/05-03-2009.mdb");
    EXPECT_EQ(talmer::BackupPath("", kDay), "/05-03-2009.mdb");
    EXPECT_EQ(backup, dir.path() + "/SALV/05-03-2009.mdb");

    ASSERT_EQ(talmer::MakeBackupCopy(dir.path(), backup), RedefinitionResult::Done);
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), live);
    // A second copy the same day replaces the first.
    platform::Database::open(dir.file("TALMER.MDB"))->exec("DELETE FROM MARTIE_BAL");
    ASSERT_EQ(talmer::MakeBackupCopy(dir.path(), backup), RedefinitionResult::Done);
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), dir.read("TALMER.MDB"));
    // A folder that does not exist gets no copy.
    EXPECT_EQ(talmer::MakeBackupCopy(dir.path(), talmer::BackupPath(dir.file("NONE"), kDay)),
              RedefinitionResult::BackupFailed);
}

// Runs `step` in a child process without the capabilities that let root write any file:
// a read-only file then refuses writes as it does for every other user. Returns what
// `step` returned; false when the child could not run it.
bool runWithoutRootOverride(const std::function<bool()>& step)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (::syscall(SYS_capget, &header, caps) != 0)
            ::_exit(2);
        const unsigned override =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        caps[0].effective &= ~override;
        caps[0].permitted &= ~override;
        caps[0].inheritable &= ~override;
        if (::syscall(SYS_capset, &header, caps) != 0)
            ::_exit(2);
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The copy a reset leaves is kept from start-up's daily copies only: a copy the user asks
// for later the same day, into the same folder, replaces it as any earlier copy.
TEST_F(RedefinitionsTest, ACopyAskedForAfterAResetReplacesTheResetsCopy)
{
    ASSERT_EQ(talmer::ResetDatabase(dir.path(), backup), RedefinitionResult::Done);
    ASSERT_EQ(dir.read("SALV/05-03-2009.mdb"), live);
    platform::Database::open(dir.file("TALMER.MDB"))
        ->exec("INSERT INTO MARTIE_JUR VALUES ('05-03-2009', 'F1', 'marfa', '371', '401', 100)");
    const QByteArray after = dir.read("TALMER.MDB");
    ASSERT_NE(after, live);
    EXPECT_TRUE(runWithoutRootOverride([&] {
        return talmer::MakeBackupCopy(dir.path(), backup) == RedefinitionResult::Done;
    }));
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), after);
    // A second reset the same day saves its own copy there, and keeps it in turn.
    EXPECT_TRUE(runWithoutRootOverride(
        [&] { return talmer::ResetDatabase(dir.path(), backup) == RedefinitionResult::Done; }));
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), after);
    EXPECT_FALSE(QFileInfo(backup).permissions() & QFileDevice::WriteOwner);
}

TEST_F(RedefinitionsTest, ResetReplacesDatabaseByTemplateOnlyAfterTheCopy)
{
    // No copy, no replacement.
    EXPECT_EQ(talmer::ResetDatabase(dir.path(), talmer::BackupPath(dir.file("NONE"), kDay)),
              RedefinitionResult::BackupFailed);
    EXPECT_EQ(dir.read("TALMER.MDB"), live);
    // Another program holds the database: nothing changes.
    {
        auto reports = platform::Database::open(dir.file("TALMER.MDB"));
        EXPECT_EQ(talmer::ResetDatabase(dir.path(), backup), RedefinitionResult::InUse);
    }
    EXPECT_EQ(dir.read("TALMER.MDB"), live);

    EXPECT_EQ(talmer::ResetDatabase(dir.path(), backup), RedefinitionResult::Done);
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), live);
    EXPECT_EQ(testsupport::databaseContents(dir.file("TALMER.MDB")),
              testsupport::databaseContents(dir.file("TALMER.MCO")));
}

// A template that is no accounting database would leave an unusable TALMER.MDB: the
// reset refuses it before anything is copied or replaced.
TEST_F(RedefinitionsTest, ResetRefusesATemplateThatIsNoAccountingDatabase)
{
    const QByteArray junk(4096, 'x');
    const QString other = dir.file("OTHER.MDB");
    platform::Database::create(other)->exec("CREATE TABLE \"RAP\" (\"TEXT1\" TEXT(30))");
    const struct {
        const char* name;
        std::optional<QByteArray> bytes;  // nullopt: no template
    } cases[] = {
        {"empty file", QByteArray()},
        {"no database", junk},
        {"a database without the accounting tables", dir.read("OTHER.MDB")},
        {"missing", std::nullopt},
    };
    const QByteArray good = dir.read("TALMER.MCO");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            dir.write("TALMER.MCO", *c.bytes);
        else
            dir.remove("TALMER.MCO");
        EXPECT_EQ(talmer::ResetDatabase(dir.path(), backup), RedefinitionResult::TemplateUnusable);
        EXPECT_EQ(dir.read("TALMER.MDB"), live);
        EXPECT_FALSE(dir.exists("SALV/05-03-2009.mdb"));
    }
    dir.write("TALMER.MCO", good);
}

TEST_F(RedefinitionsTest, YearRemovalDeletesOnlyArchivedRowsOfThatYear)
{
    const QString mdb = dir.file("TALMER.MDB");
    const QStringList archive = rowsOf(mdb, "arhiva");
    const QStringList balances = rowsOf(mdb, "balanta");
    const QStringList march = rowsOf(mdb, "MARTIE_JUR");

    // Texts that pass the range but match no year, and a copy that cannot be made.
    for (const char* text : {"2009abc", "02009"}) {
        dir.remove("SALV/05-03-2009.mdb");
        EXPECT_EQ(talmer::RemoveArchivedYear(dir.path(), backup, text), RedefinitionResult::Done);
        EXPECT_TRUE(dir.exists("SALV/05-03-2009.mdb")) << text;
        EXPECT_EQ(rowsOf(mdb, "arhiva"), archive) << text;
    }
    EXPECT_EQ(talmer::RemoveArchivedYear(dir.path(), talmer::BackupPath(dir.file("NONE"), kDay), "2009"),
              RedefinitionResult::BackupFailed);
    EXPECT_EQ(rowsOf(mdb, "arhiva"), archive);

    EXPECT_EQ(talmer::RemoveArchivedYear(dir.path(), backup, " 2009 "), RedefinitionResult::Done);
    EXPECT_EQ(rowsOf(mdb, "arhiva"),
              QStringList({archive[0], archive[2], archive[4]}));  // 2008, no date, 2010
    EXPECT_EQ(rowsOf(mdb, "balanta"), QStringList({balances[0], balances[2]}));
    EXPECT_EQ(rowsOf(mdb, "MARTIE_JUR"), march);
    EXPECT_EQ(rowsOf(mdb, "MARTIE_BAL").size(), 3);
}

class Form25Walk : public RedefinitionsTest {
protected:
    void open()
    {
        menu.show();
        auto* form = new talmer::Form25(dir.path());
        form->setClock([this] { return day; });
        window = platform::openFromMenu(&menu, form);
        testsupport::pumpEvents();
        control<QLineEdit>(window, "Text1")->setText(dir.file("SALV"));
    }
    void execute()
    {
        control<QPushButton>(window, "Command1")->click();
        testsupport::pumpEvents();
    }

    platform::ScriptedMessages messages;
    QWidget menu;
    QPointer<QWidget> window;
    QDate day = kDay;  // what the window's clock says
};

TEST_F(Form25Walk, SaveClosesWindowAfterTheCopy)
{
    open();
    EXPECT_EQ(window->windowTitle(), "REDEFINIRI");
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->toolTip(), "CALEA TREBUIE SA EXISTE.");
    for (const char* name : {"Option1", "Option2", "Option3"})
        EXPECT_FALSE(control<QRadioButton>(window, name)->isChecked());

    // No option: only the closing message, and the window stays.
    execute();
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    EXPECT_FALSE(window.isNull());

    messages.clear();
    control<QRadioButton>(window, "Option1")->setChecked(true);
    execute();
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), live);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(Form25Walk, ResetShowsBothMessagesAndAFailedCopyKeepsTheDatabase)
{
    open();
    control<QRadioButton>(window, "Option2")->setChecked(true);
    control<QLineEdit>(window, "Text1")->setText(dir.file("NONE"));
    execute();
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE ESUATA"}));
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(dir.read("TALMER.MDB"), live);

    messages.clear();
    control<QLineEdit>(window, "Text1")->setText(dir.file("SALV"));
    execute();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text, "**OPERATIUNE EXECUTATA**");
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_EQ(messages.shown()[1].text, "OPERATIUNE EXECUTATA");
    EXPECT_EQ(messages.shown()[1].title, "ATENTIE");
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(testsupport::databaseContents(dir.file("TALMER.MDB")),
              testsupport::databaseContents(dir.file("TALMER.MCO")));
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), live);
}

TEST_F(Form25Walk, ResetWithAnEmptyTemplateSaysSoAndKeepsTheDatabase)
{
    dir.write("TALMER.MCO", QByteArray());
    open();
    control<QRadioButton>(window, "Option2")->setChecked(true);
    execute();
    EXPECT_EQ(messages.texts(), QStringList({QString::fromLatin1(common::kMissingFileText)}));
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(dir.read("TALMER.MDB"), live);
    EXPECT_FALSE(dir.exists("SALV/05-03-2009.mdb"));
}

TEST_F(Form25Walk, YearRemovalRefusesYearOutsideRangeAndRemovesAnArchivedYear)
{
    open();
    control<QRadioButton>(window, "Option3")->setChecked(true);
    control<QLineEdit>(window, "Text2")->setText("1899");
    execute();
    EXPECT_EQ(messages.texts(), QStringList({"NU recunosc acest an. - OPERATIUNE ESUATA"}));
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(dir.exists("SALV/05-03-2009.mdb"));
    EXPECT_EQ(dir.read("TALMER.MDB"), live);

    messages.clear();
    open();
    control<QRadioButton>(window, "Option3")->setChecked(true);
    control<QLineEdit>(window, "Text2")->setText("2010");
    execute();
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(dir.read("SALV/05-03-2009.mdb"), live);
    EXPECT_EQ(rowsOf(dir.file("TALMER.MDB"), "arhiva").size(), 4);
    EXPECT_EQ(rowsOf(dir.file("TALMER.MDB"), "balanta").size(), 2);
}

// A window opened before midnight and used after it names each copy after the day it is
// made: the day before's copy (a start-up's or a reset's, left read-only) stays as it was.
TEST_F(Form25Walk, ACopyMadeAfterMidnightIsNamedAfterItsOwnDay)
{
    const struct {
        const char* option;
        const char* year;  // the year box, for the year removal
    } cases[] = {{"Option1", ""}, {"Option2", ""}, {"Option3", "2010"}};
    const QString before = "SALV/05-03-2009.mdb";
    const QString after = "SALV/06-03-2009.mdb";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        live = dir.read("TALMER.MDB");
        dir.write(before, "the day before's copy");
        QFile::setPermissions(dir.file(before), QFileDevice::ReadOwner);
        day = kDay;
        open();
        control<QRadioButton>(window, c.option)->setChecked(true);
        control<QLineEdit>(window, "Text2")->setText(c.year);
        day = kDay.addDays(1);  // midnight passes while the window is open
        execute();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(dir.read(after), live);
        QFile::setPermissions(dir.file(before), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(dir.read(before), "the day before's copy");
        dir.remove(before);
        QFile::setPermissions(dir.file(after), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dir.remove(after);
        messages.clear();
    }
}

}  // namespace
