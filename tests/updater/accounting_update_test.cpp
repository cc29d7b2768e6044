// The accounting-database update: the test on a current, an old and a missing database,
// the update gate, a completed migration, a missing template and a database in use.
#include "fixtures.h"

#include "common/migrate.h"
#include "platform/messages.h"
#include "updater/accounting/profiles.h"
#include "updater/accounting/update_run.h"

#include <gtest/gtest.h>

namespace {

using namespace updatertest;
using updater::AccountingUpdaterProfile;
using updater::ExecuteUpdate;
using updater::TestUpdateNeeded;
using updater::UpdateResult;

// Four states of the working database. A current one needs nothing. A database lacking TOTALIZARI,
// a missing file and a file of plain text each need the update. In every case the test only reads:
// it shows one VERIFICARE message, leaves the bytes alone and makes no TALMER.TMP.
TEST(AccountingUpdateTest, TestFindsWhetherTheDatabaseNeedsTheUpdate)
{
    // prepare alters the fresh copy into the case's state. expected is the updateNeeded value the
    // test must leave.
    struct Case {
        const char* name;
        void (*prepare)(const testsupport::TempWorkdir&);
        int expected;
    };
    const Case cases[] = {
        {"current", [](const testsupport::TempWorkdir&) {}, 0},
        {"without TOTALIZARI",
         [](const testsupport::TempWorkdir& d) { exec(d.file("TALMER.MDB"), {"DROP TABLE TOTALIZARI"}); },
         1},
        {"missing", [](const testsupport::TempWorkdir& d) { d.remove("TALMER.MDB"); }, 1},
        {"not a database",
         [](const testsupport::TempWorkdir& d) { d.write("TALMER.MDB", "not a database at all"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir;
        c.prepare(dir);
        const QByteArray before = dir.read("TALMER.MDB");
        RecordingState s;
        // The flag starts at the opposite of the expected value (expected 0 starts at 1, expected
        // 1 at 0), so a passing case shows the test wrote the flag rather than left it as it was.
        s.state.updateNeeded = 1 - c.expected;  // every run starts afresh
        // Collects the messages the run shows, read back through shown() and texts().
        platform::ScriptedMessages messages;
        TestUpdateNeeded(dir.path(), AccountingUpdaterProfile(), s.state);
        EXPECT_EQ(s.state.updateNeeded, c.expected);
        EXPECT_EQ(s.state.testDone, 0);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
        EXPECT_EQ(messages.shown()[0].text,
                  c.expected ? QStringLiteral("Aplicatia a detectat ca aveti nevoie de modificarea "
                                              "bazei de date.Pentru orice eventualitate va rog sa o "
                                              "salvati.Se numeste TALMER.mdb.")
                             : QStringLiteral("Baza de date este modificata conform acestor cerinte."));
        // The check must not write the database; comparing the raw bytes catches even a change
        // that keeps the contents.
        EXPECT_EQ(dir.read("TALMER.MDB"), before);
        EXPECT_FALSE(dir.exists("TALMER.TMP"));
    }
}

// With updateNeeded still 0, ExecuteUpdate refuses with NotRun and one message. The database keeps
// its missing TOTALIZARI and no work copy is made.
TEST(AccountingUpdateTest, UpdateWithoutATestTouchesNothing)
{
    testsupport::TempWorkdir dir;
    exec(dir.file("TALMER.MDB"), {"DROP TABLE TOTALIZARI"});
    RecordingState s;  // no test has run: the flag is empty
    platform::ScriptedMessages messages;
    EXPECT_EQ(ExecuteUpdate(dir.path(), AccountingUpdaterProfile(), s.state), UpdateResult::NotRun);
    EXPECT_EQ(messages.texts(), QStringList{"Nu a fost facut testul!!! sau nu este nevoie de update."});
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_EQ(s.state.updateNeeded, 0);
    EXPECT_FALSE(dir.exists("TALMER.TMP"));
    EXPECT_FALSE(hasTable(dir.file("TALMER.MDB"), "TOTALIZARI"));
}

// A completed update rebuilds the database from the template and appends the old journal rows
// after the template's own. The result is T, then D1 and D2 in their original order. The stored 2
// reads back as 2.0, and the null EXPLIC as "~".
TEST(AccountingUpdateTest, CompletedUpdateAppendsRowsToTheTemplateAndKeepsTheWorkCopy)
{
    testsupport::TempWorkdir dir;
    exec(dir.file("TALMER.MDB"),
         {"DROP TABLE TOTALIZARI",
          "INSERT INTO IANUARIE_JUR VALUES ('05-01-2026','D1','prima','5121','4111',10.5)",
          "INSERT INTO IANUARIE_JUR VALUES ('06-01-2026','D2',NULL,'5311','4111',2)",
          "INSERT INTO RAP VALUES ('scratch', 1)"});
    // A row put only into the template shows where template rows land relative to the database's
    // rows: first.
    exec(dir.file("TALMER.MCO"), {"INSERT INTO IANUARIE_JUR VALUES ('01-01-2026','T','sablon','1','2',0)"});
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    EXPECT_EQ(ExecuteUpdate(dir.path(), AccountingUpdaterProfile(), s.state), UpdateResult::Completed);
    EXPECT_EQ(messages.texts(), (QStringList{"**OPERATIUNE EXECUTATA**", "Totul este OK . "}));
    for (const platform::Message& m : messages.shown())
        EXPECT_EQ(m.title, "VERIFICARE");
    EXPECT_EQ(rows(dir.file("TALMER.MDB"), "IANUARIE_JUR", "DOC, EXPLIC, SUME"),
              (QStringList{"T|sablon|0.0", "D1|prima|10.5", "D2|~|2.0"}));
    EXPECT_TRUE(hasTable(dir.file("TALMER.MDB"), "TOTALIZARI"));
    // Not in the copy list, but a table both sides have: carried as it stands.
    EXPECT_EQ(rows(dir.file("TALMER.MDB"), "RAP", "TEXT1"), QStringList{"scratch"});
    // The work copy TALMER.TMP stays behind, and its contents match the updated database table for
    // table.
    EXPECT_EQ(testsupport::databaseContents(dir.file("TALMER.TMP")),
              testsupport::databaseContents(dir.file("TALMER.MDB")));
}

// Without the template the run abandons before touching anything. The flag stays 1, so a later run
// still knows the update is owed.
TEST(AccountingUpdateTest, MissingTemplateAbandonsAndKeepsTheFlag)
{
    testsupport::TempWorkdir dir;
    exec(dir.file("TALMER.MDB"), {"DROP TABLE TOTALIZARI"});
    dir.remove("TALMER.MCO");
    const QByteArray before = dir.read("TALMER.MDB");
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    EXPECT_EQ(ExecuteUpdate(dir.path(), AccountingUpdaterProfile(), s.state), UpdateResult::Abandoned);
    EXPECT_EQ(messages.texts(),
              QStringList{"A fost detectata lipsa unui fisier (sau mai multe)!!  Operatiune abandonata."});
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_EQ(dir.read("TALMER.MDB"), before);
    EXPECT_FALSE(dir.exists("TALMER.TMP"));
}

// A second open handle stands for the accounting program holding the database. The run abandons
// with no message, keeps the flag and bytes, and makes no work copy.
TEST(AccountingUpdateTest, DatabaseInUseIsLeftWholeWithoutAMessageAndARetryDoublesNothing)
{
    testsupport::TempWorkdir dir;
    exec(dir.file("TALMER.MDB"),
         {"DROP TABLE TOTALIZARI", "INSERT INTO IANUARIE_JUR VALUES ('05-01-2026','D1','x','1','2',1)"});
    const QByteArray before = dir.read("TALMER.MDB");
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    {
        auto holder = platform::Database::open(dir.file("TALMER.MDB"));  // the accounting program
        EXPECT_EQ(ExecuteUpdate(dir.path(), AccountingUpdaterProfile(), s.state),
                  UpdateResult::Abandoned);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_EQ(dir.read("TALMER.MDB"), before);
    EXPECT_FALSE(dir.exists("TALMER.TMP"));  // nothing was read from it

    // The retry after the abandoned attempt completes. D1 appears exactly once, so the first
    // attempt left no half-copied rows.
    EXPECT_EQ(ExecuteUpdate(dir.path(), AccountingUpdaterProfile(), s.state), UpdateResult::Completed);
    EXPECT_EQ(rows(dir.file("TALMER.MDB"), "IANUARIE_JUR", "DOC"), QStringList{"D1"});
}

// A damaged database (cut to half its length) cannot be read: a failure, not a missing
// file, and the file stays as it was.
TEST(AccountingUpdateTest, DamagedDatabaseIsAFailureNotAMissingFile)
{
    testsupport::TempWorkdir dir;
    // The 2000 archived notes make the file large, so cutting it in half removes a great deal of
    // stored data rather than leaving an almost empty file.
    exec(dir.file("TALMER.MDB"),
         {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
          "INSERT INTO arhiva (DAT, DOC, EXPLIC) SELECT '2009-03-01', 'D' || i, 'nota' FROM n"});
    const QByteArray whole = dir.read("TALMER.MDB");
    dir.write("TALMER.MDB", whole.left(whole.size() / 2));
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    EXPECT_EQ(ExecuteUpdate(dir.path(), AccountingUpdaterProfile(), s.state), UpdateResult::Abandoned);
    // A database that exists but cannot be read reports the migration failure, not the
    // missing-file text.
    EXPECT_EQ(messages.texts(), QStringList{common::kMigrationFailedText});
    // The cut file is left exactly as it was cut; the failed run does not rewrite it.
    EXPECT_EQ(dir.read("TALMER.MDB"), whole.left(whole.size() / 2));
}

TEST(AccountingUpdateTest, NoDatabaseToReplaceAbandonsWithoutAMessageButOthersSayWhy)
{
    // TALMER.MDB missing: the test asked for the update, and its replacement cannot be made.
    testsupport::TempWorkdir dir;
    dir.remove("TALMER.MDB");
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    // Here the missing file is treated like a database in use: abandoned silently, with the flag
    // kept for a later run.
    EXPECT_EQ(ExecuteUpdate(dir.path(), AccountingUpdaterProfile(), s.state), UpdateResult::Abandoned);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_FALSE(dir.exists("TALMER.MDB"));

    // A window without the silent replacement failure names the refusal, and only that.
    updater::UpdaterProfile loud = AccountingUpdaterProfile();
    // silentInUse false is the only change to the profile, so the single message below comes from
    // that setting alone.
    loud.silentInUse = false;
    EXPECT_EQ(ExecuteUpdate(dir.path(), loud, s.state), UpdateResult::Abandoned);
    EXPECT_EQ(messages.texts(),
              QStringList{"Baza de date NU este alocata exclusiv acestui proces. Operatiune abandonata."});
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    // Neither run creates TALMER.MDB.
    EXPECT_FALSE(dir.exists("TALMER.MDB"));
}

}  // namespace
