// An installation that a kill cut short in the program folder is finished or undone by
// every program's start there before it reads the folder: TALMER, KESTRA and update in
// their own folder. What each start removes or puts back is the list's files only; a list
// it cannot deal with, or an installation running now, keeps the program from starting.
#include "accounting/startup/form1.h"
#include "accounting/startup/instance.h"
#include "accounting/startup/startup.h"
#include "common/company.h"
#include "common/installation.h"
#include "platform/filelock.h"
#include "platform/messages.h"
#include "kestra/monthly/form1.h"
#include "support/program_starts.h"
#include "support/workdir.h"
#include "updater/accounting/update_state.h"
#include "updater/start/product_start.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using testsupport::startKestra;
using testsupport::startTalmer;
using testsupport::startUpdate;

const struct {
    const char* name;
    std::function<bool(const QString&)> start;
} kStarts[] = {
    {"TALMER", startTalmer},
    {"KESTRA", startKestra},
    {"update", startUpdate},
};

const QString kFailedText =
    "O actualizare a programului a fost intrerupta in acest folder si nu a putut fi terminata "
    "sau anulata (INSTALARE.LST). Programul nu poate porni. Contactati producatorul.";
const QString kBusyText =
    "In acest folder se instaleaza acum o actualizare a programului. Porniti programul dupa "
    "terminarea ei.";

// A program folder that an installation was replacing when it was killed: PROG has its
// new contents and its old ones kept aside, NOTA.TXT is new (it had no old file), and
// ALTUL.TXT is no file of the installation.
void layCutShortInstallation(const testsupport::TempWorkdir& dir, const QByteArray& list)
{
    dir.write("PROG", "new program");
    dir.write("PROG.~77-0", "old program");
    dir.write("NOTA.TXT", "new note");
    dir.write("ALTUL.TXT", "not installed");
    dir.write("INSTALARE.LST", list);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

TEST(StartRecovery, EachProgramFinishesOrUndoesACutShortInstallationFirst)
{
    const common::CompanySettings savedCompany = common::company();
    const struct {
        const char* name;
        QByteArray list;
        const char* program;  // PROG afterwards
        bool note;            // NOTA.TXT still there
    } cases[] = {
        {"cut short while renaming: undone", "REPLACING\nPROG\tPROG.~77-0\nNOTA.TXT\t\n", "old program", false},
        {"every file renamed: finished", "DONE\nPROG\tPROG.~77-0\nNOTA.TXT\t\n", "new program", true},
    };
    for (const auto& start : kStarts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(start.name) + ": " + c.name);
            testsupport::TempWorkdir dir;
            const QStringList before = entries(dir.path());
            layCutShortInstallation(dir, c.list);
            platform::ScriptedMessages messages;
            EXPECT_TRUE(start.start(dir.path()));
            EXPECT_FALSE(messages.texts().contains(kFailedText));
            EXPECT_EQ(dir.read("PROG"), c.program);
            EXPECT_EQ(dir.exists("NOTA.TXT"), c.note);
            EXPECT_EQ(dir.read("ALTUL.TXT"), "not installed");
            EXPECT_FALSE(dir.exists("PROG.~77-0"));
            EXPECT_FALSE(dir.exists("INSTALARE.LST"));
            // The installation folder as it was laid out is all there, nothing of it taken.
            for (const QString& name : before)
                EXPECT_TRUE(QFileInfo::exists(dir.file(name))) << name.toStdString();
        }
    }
    common::setCompany(savedCompany);
}

// A list naming a file through a link (here to another folder's database), or an
// installation running in the folder now: the program does not start, says why, and
// nothing of either folder is touched.
TEST(StartRecovery, AListItCannotDealWithOrAnInstallationUnderWayKeepsTheProgramFromStarting)
{
    for (const auto& start : kStarts) {
        for (const bool running : {false, true}) {
            SCOPED_TRACE(std::string(start.name) + (running ? ": running" : ": through a link"));
            testsupport::TempWorkdir dir;
            QTemporaryDir other;
            ASSERT_TRUE(QFile::link(other.path(), dir.file("h")));
            QFile book(other.path() + "/TALMER.MDB");
            ASSERT_TRUE(book.open(QIODevice::WriteOnly));
            book.write("other book");
            book.close();
            const QByteArray list = running ? QByteArray("REPLACING\nPROG\tPROG.~77-0\nNOTA.TXT\t\n")
                                            : QByteArray("REPLACING\nh/TALMER.MDB\t\nPROG\tPROG.~77-0\n");
            layCutShortInstallation(dir, list);
            std::unique_ptr<platform::FileLock> installing;
            if (running) {
                installing = std::make_unique<platform::FileLock>(dir.path(), platform::FileLock::Kind::Exclusive);
                ASSERT_TRUE(installing->held());
            }
            platform::ScriptedMessages messages;
            EXPECT_FALSE(start.start(dir.path()));
            EXPECT_EQ(messages.texts(), QStringList{running ? kBusyText : kFailedText});
            EXPECT_EQ(messages.shown().value(0).title, "ATENTIE");
            EXPECT_TRUE(book.open(QIODevice::ReadOnly));
            EXPECT_EQ(book.readAll(), "other book");
            book.close();
            EXPECT_EQ(dir.read("PROG"), "new program");
            EXPECT_EQ(dir.read("PROG.~77-0"), "old program");
            EXPECT_EQ(dir.read("NOTA.TXT"), "new note");
            EXPECT_EQ(dir.read("INSTALARE.LST"), list);
            EXPECT_FALSE(dir.exists("VIEWs"));  // TALMER read nothing of the folder
        }
    }
}

}  // namespace
