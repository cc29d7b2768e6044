// Every copy of TALMER.MDB while a program outside the suite holds a write transaction
// whose changed pages already reached the file: the suite's file lock does not stop that
// program, SQLite's own lock does. Each copy is refused and replaces nothing, or is a
// copy that passes integrity_check; the database itself stays whole.
#include "accounting/settings/redefinitions.h"
#include "accounting/settings/refresh.h"
#include "accounting/startup/form1.h"
#include "accounting/startup/instance.h"
#include "accounting/startup/startup.h"
#include "program_windows.h"
#include "common/database_failure.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "support/workdir.h"

#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QDate kDay(2009, 3, 5);
const QString kCopyName = "05-03-2009.mdb";

TEST(DatabaseCopies, AnOutsideWriterNeverLeavesADamagedCopyOrAReplacedDatabase)
{
    using talmer::RedefinitionResult;
    struct Case {
        const char* name;
        const char* target;  // the copy it makes, in the working folder; "" for none
        std::function<bool(const QString& folder, const QString& target)> refused;
    };
    const Case cases[] = {
        {"daily copy", "VIEWs/05-03-2009.mdb",
         [](const QString& folder, const QString&) {
             talmer::makeDailyCopies(folder, kDay);
             return true;  // start-up goes on without a copy; the day's earlier one stays
         }},
        {"save", "SALV/05-03-2009.mdb",
         [](const QString& folder, const QString& target) {
             return talmer::MakeBackupCopy(folder, target) == RedefinitionResult::InUse;
         }},
        {"reset", "SALV/05-03-2009.mdb",
         [](const QString& folder, const QString& target) {
             return talmer::ResetDatabase(folder, target) == RedefinitionResult::InUse;
         }},
        {"year removal", "SALV/05-03-2009.mdb",
         [](const QString& folder, const QString& target) {
             return talmer::RemoveArchivedYear(folder, target, "2009") == RedefinitionResult::InUse;
         }},
        {"migration read", "TALMER.TMP",
         [](const QString& folder, const QString&) {
             platform::ScriptedMessages messages;
             return !talmer::RunAccountingRefresh(folder) &&
                    messages.texts() == QStringList{common::kNotExclusiveText};
         }},
    };
    testsupport::ShortBusyTimeout shortWait(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir;
        const QString mdb = dir.file("TALMER.MDB");
        platform::Database::open(mdb)->exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) SELECT '2009-03-01', "
            "'D' || i, printf('nota %035d', i), '401', '5121', i FROM n; "
            "INSERT INTO MARTIE_BAL (CONT, IND, INC, RUD, RUC) VALUES ('401', 1, 2, 3, 4)");
        ASSERT_TRUE(QDir(dir.path()).mkpath("VIEWs"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("SALV"));
        const QString target = dir.file(c.target);
        dir.write(c.target, "the day's earlier copy");
        const QStringList before = testsupport::databaseContents(mdb);
        const QByteArray bytes = dir.read("TALMER.MDB");
        {
            testsupport::OutsideWriter writer(
                mdb, "DELETE FROM arhiva; UPDATE MARTIE_BAL SET IND = IND + 1000000");
            ASSERT_TRUE(writer.held());
            ASSERT_NE(dir.read("TALMER.MDB"), bytes);  // its pages reached the file
            EXPECT_TRUE(c.refused(dir.path(), target));
            const QByteArray copy = dir.read(c.target);
            if (copy != "the day's earlier copy") {
                writer.release();
                EXPECT_TRUE(testsupport::integrityOk(target));
            }
        }
        // The outside program rolled back: the database holds what it held, whole.
        EXPECT_TRUE(testsupport::integrityOk(mdb));
        EXPECT_EQ(testsupport::databaseContents(mdb), before);
    }
}

// A database left with a hot journal (a program killed while saving) is copied as SQLite
// reads it, the journal rolled back first: the day's copy is whole and holds the rows as
// they were before the killed write.
TEST(DatabaseCopies, ACopyOfADatabaseWithAHotJournalIsWhole)
{
    testsupport::TempWorkdir dir;
    const QString mdb = dir.file("TALMER.MDB");
    platform::Database::open(mdb)->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) SELECT '2009-03-01', "
        "'D' || i, printf('nota %035d', i), '401', '5121', i FROM n");
    const QStringList before = testsupport::databaseContents(mdb);
    testsupport::leaveHotJournal(mdb, "DELETE FROM arhiva");
    talmer::makeDailyCopies(dir.path(), kDay);
    const QString copy = dir.file("VIEWs/" + kCopyName);
    EXPECT_TRUE(testsupport::integrityOk(copy));
    EXPECT_EQ(testsupport::databaseContents(copy), before);
}

// A book whose pages were overwritten (its first page whole, so it still opens): the next
// start copies it nowhere, the day's sound copies in VIEWs and in the folder of
// C_salvari.txt stay as they were, and the user is told the database is damaged.
TEST(DatabaseCopies, ADamagedBookNeverReplacesTheDaysSoundCopies)
{
    testsupport::TempWorkdir dir;
    const QString mdb = dir.file("TALMER.MDB");
    platform::Database::open(mdb)->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) SELECT '2009-03-01', "
        "'D' || i, printf('nota %035d', i), '401', '5121', i FROM n");
    ASSERT_TRUE(QDir(dir.path()).mkpath("SALV"));
    dir.write("C_salvari.txt", (dir.file("SALV") + "\r\n").toUtf8());
    // The day's first start made sound copies.
    EXPECT_EQ(talmer::makeDailyCopies(dir.path(), kDay), talmer::DailyCopies::Made);
    const QByteArray sound = dir.read("VIEWs/" + kCopyName);
    ASSERT_TRUE(testsupport::integrityOk(dir.file("VIEWs/" + kCopyName)));
    ASSERT_EQ(dir.read("SALV/" + kCopyName), sound);

    // 3,000 bytes overwritten in the middle of the book's pages.
    QByteArray bytes = dir.read("TALMER.MDB");
    ASSERT_GT(bytes.size(), 40000);
    const qsizetype at = bytes.size() / 2;
    for (qsizetype i = 0; i < 3000; ++i)
        bytes[at + i] = char(0xA5 ^ (i * 7));
    dir.write("TALMER.MDB", bytes);
    ASSERT_FALSE(testsupport::integrityOk(mdb));

    platform::ScriptedMessages messages;
    std::unique_ptr<talmer::Form1> menu(talmer::startAccountingProgram(dir.path(), kDay));
    EXPECT_EQ(messages.texts().value(0), QString::fromLatin1(talmer::kDamagedDatabaseText));
    EXPECT_EQ(messages.shown().value(0).title, "ATENTIE");
    EXPECT_EQ(dir.read("VIEWs/" + kCopyName), sound);
    EXPECT_EQ(dir.read("SALV/" + kCopyName), sound);
    menu.reset();
    talmer::releaseInstanceLock(dir.path());
    startuptest::closeAllWindows();

    // A copy of the damaged book asked for by the user replaces no earlier copy either.
    EXPECT_EQ(talmer::MakeBackupCopy(dir.path(), dir.file("SALV/" + kCopyName)),
              talmer::RedefinitionResult::BackupFailed);
    EXPECT_EQ(dir.read("SALV/" + kCopyName), sound);
}

}  // namespace
