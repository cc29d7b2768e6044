// The migration into a fresh template copy, on a small database of its own: rows and row
// order kept, missing and empty tables and missing fields skipped, unlisted tables as the
// template holds them, the copy modes, live values converted, cut or refused, and the
// refusals that leave the live database as it was.
#include "common/fields.h"
#include "common/migrate.h"
#include "common/migrate_compare.h"
#include "platform/db.h"
#include "platform/text_decoding.h"
#include "platform/messages.h"

#include "support/faults.h"

#include <QFile>
#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

using common::CopyMode;

// Rows of a table in table order, each row its values joined by "|" (null as "~").
QStringList rowsOf(const QString& path, const QString& table)
{
    return testsupport::tableRows(path, table);
}

bool hasTable(const QString& path, const QString& table)
{
    return platform::Database::open(path, platform::Database::Mode::ReadOnly)->hasTable(table);
}

// OLD.MDB (an older structure, with rows) and its template NEW.MCO.
class MigrateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            auto t = platform::Database::create(dir.file("NEW.MCO"));
            t->exec("CREATE TABLE A (X TEXT(5), Y DOUBLE, Z TEXT(10) DEFAULT 'nou')");
            t->exec("INSERT INTO A VALUES ('tmpl', 0, 'tmpl')");
            t->exec("CREATE TABLE B (K TEXT(10) NOT NULL, V DOUBLE)");
            t->exec("CREATE TABLE C (X TEXT(10))");
            t->exec("INSERT INTO C VALUES ('tmplC')");
            t->exec("CREATE TABLE E (X TEXT(10))");
            t->exec("INSERT INTO E VALUES ('tmplE')");
            t->exec("CREATE TABLE UNLISTED (X TEXT(10))");
        }
        {
            auto o = platform::Database::create(dir.file("OLD.MDB"));
            // A: X wider than the template's, Y as text (one of them empty), no Z.
            o->exec("CREATE TABLE a (X TEXT(50), Y TEXT(20))");
            o->exec("INSERT INTO a VALUES ('r3', '3'), ('long value', '1'), ('r1', ''), "
                    "(NULL, '2.5')");
            o->exec("CREATE TABLE B (K TEXT(10), V DOUBLE)");
            o->exec("INSERT INTO B VALUES ('k1', 1), ('k2', 2), ('k3', 3)");
            o->exec("CREATE TABLE E (X TEXT(10))");  // empty
            o->exec("CREATE TABLE UNLISTED (X TEXT(10))");
            o->exec("INSERT INTO UNLISTED VALUES ('lost')");
        }
        profile.liveFile = "OLD.MDB";
        profile.templateFile = "NEW.MCO";
        profile.copyFile = "NEW.TMP";
        profile.tables = {
            {"A", {{"X"}, {"Y"}, {"Z"}}, {}},
            {"B", {{"K"}, {"V"}}, {}},
            {"C", {{"X"}}, {}},
            {"D", {{"X"}}, {}},  // listed, but on neither side
            {"E", {{"X"}}, {}},
        };
    }

    void expectMigrated()
    {
        const QString live = dir.file("OLD.MDB");
        // Template rows first, then the old rows in their order; a text too long for its
        // column is cut to it; empty and missing fields keep what a new row starts with.
        EXPECT_EQ(rowsOf(live, "A"), QStringList({"tmpl|0.0|tmpl", "r3|3.0|nou", "long |1.0|nou",
                                                  "r1|~|nou", "~|2.5|nou"}));
        EXPECT_EQ(rowsOf(live, "B"), QStringList({"k1|1.0", "k2|2.0", "k3|3.0"}));
        EXPECT_EQ(rowsOf(live, "C"), QStringList({"tmplC"}));  // missing in the old database
        EXPECT_FALSE(hasTable(live, "D"));                     // missing on both sides
        EXPECT_EQ(rowsOf(live, "E"), QStringList({"tmplE"}));  // empty in the old database
        // Not in the list, but on both sides: carried as it stands.
        EXPECT_EQ(rowsOf(live, "UNLISTED"), QStringList({"lost"}));
        EXPECT_EQ(testsupport::databaseContents(dir.file("NEW.TMP")),
                  testsupport::databaseContents(dir.file("OLD.MDB")));
    }

    testsupport::TempWorkdir dir{false};
    common::MigrationProfile profile;
    platform::ScriptedMessages messages;
};

TEST_F(MigrateTest, CopiesListedTablesIntoTemplateCopyAndReplacesLiveDatabase)
{
    const QByteArray templ = dir.read("NEW.MCO");
    EXPECT_TRUE(common::MigrateDatabase(dir.path(), profile));
    ASSERT_EQ(messages.shown().size(), 1);
    // "long value" cut to A.X's five characters is counted.
    EXPECT_EQ(messages.shown()[0].text,
              "**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea campului:\nA.X: 1");
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
    expectMigrated();
    EXPECT_EQ(dir.read("NEW.MCO"), templ);

    // A second run starts again from the template: the copied rows appear once.
    EXPECT_TRUE(common::MigrateDatabase(dir.path(), profile));
    // (the live database's own copy of the template row is an old row by now)
    EXPECT_EQ(rowsOf(dir.file("OLD.MDB"), "A").size(), 1 + 5);
    EXPECT_EQ(rowsOf(dir.file("OLD.MDB"), "B"), QStringList({"k1|1.0", "k2|2.0", "k3|3.0"}));
}

TEST_F(MigrateTest, MissingTemplateChangesNothing)
{
    dir.remove("NEW.MCO");
    dir.write("NEW.TMP", "earlier copy");
    const QByteArray live = dir.read("OLD.MDB");
    EXPECT_FALSE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(messages.texts(), QStringList({common::kMissingFileText}));
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_EQ(dir.read("OLD.MDB"), live);
    EXPECT_EQ(dir.read("NEW.TMP"), "earlier copy");
}

TEST_F(MigrateTest, LiveDatabaseHeldElsewhereIsNotReplacedUntilFreed)
{
    const QByteArray live = dir.read("OLD.MDB");
    {
        auto other = platform::Database::open(dir.file("OLD.MDB"), platform::Database::Mode::ReadOnly);
        EXPECT_FALSE(common::MigrateDatabase(dir.path(), profile));
        EXPECT_EQ(messages.texts(), QStringList({common::kNotExclusiveText}));
        EXPECT_EQ(dir.read("OLD.MDB"), live);
        // Nothing was read from it: no migration copy was made.
        EXPECT_FALSE(dir.exists("NEW.TMP"));
    }
    messages.clear();
    EXPECT_TRUE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(messages.texts(), QStringList({"**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea "
                                             "campului:\nA.X: 1"}));
    expectMigrated();
}

// A full disk anywhere in the migration (the template copy, the copied rows, the final
// copy over the live database) is a failure, and the live database stays byte for byte.
TEST_F(MigrateTest, FullDiskLeavesTheLiveDatabaseAsItWas)
{
    const QByteArray live = dir.read("OLD.MDB");
    const qint64 templateSize = dir.read("NEW.MCO").size();
    qint64 migratedSize = 0;
    {
        testsupport::TempWorkdir trial(false);
        for (const char* name : {"OLD.MDB", "NEW.MCO"})
            trial.write(name, dir.read(name));
        ASSERT_TRUE(common::MigrateDatabase(trial.path(), profile));
        migratedSize = trial.read("OLD.MDB").size();
    }
    for (const qint64 limit : {qint64(1000), templateSize - 1, migratedSize - 1}) {
        SCOPED_TRACE(limit);
        EXPECT_FALSE(testsupport::runWithFileSizeLimit(
            limit, [&] { return common::MigrateDatabase(dir.path(), profile); }));
        EXPECT_EQ(dir.read("OLD.MDB"), live);
    }
}

TEST_F(MigrateTest, LiveDatabaseThatCannotBeReadIsNeverReplaced)
{
    // A missing live database, and a file that is no database: nothing is installed. A
    // live database that is not there cannot be replaced, and says so; one that cannot be
    // read is a failure, not a missing file.
    struct Case {
        const char* name;
        QByteArray content;  // empty: no file
        const char* message;
    };
    for (const Case& c : {Case{"missing", {}, common::kNotExclusiveText},
                          Case{"damaged", "not a database at all", common::kMigrationFailedText}}) {
        SCOPED_TRACE(c.name);
        dir.remove("OLD.MDB");
        if (!c.content.isEmpty())
            dir.write("OLD.MDB", c.content);
        messages.clear();
        EXPECT_FALSE(common::MigrateDatabase(dir.path(), profile));
        EXPECT_EQ(messages.texts(), QStringList({c.message}));
        EXPECT_EQ(dir.read("OLD.MDB"), c.content);
        EXPECT_EQ(dir.exists("OLD.MDB"), !c.content.isEmpty());
    }
}

TEST_F(MigrateTest, TemplateLackingATableTheLiveDatabaseHoldsChangesNothing)
{
    platform::Database::open(dir.file("NEW.MCO"))->exec("DROP TABLE B");
    const QByteArray live = dir.read("OLD.MDB");
    EXPECT_FALSE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(messages.texts(), QStringList({common::MissingFileText({"B"})}));
    EXPECT_EQ(dir.read("OLD.MDB"), live);
}

// Another program commits while the migration copies: through the suite's lock and from
// outside it. Each row it committed is in the result; otherwise it was kept out.
TEST_F(MigrateTest, AWriterDuringTheCopyIsKeptOutOrItsRowKept)
{
    bool suite = false;
    bool outside = false;
    profile.tableDone = [&](int index, common::TableCopyStatus) {
        if (index != 1)
            return;  // A is copied by now
        suite = testsupport::commitFromAnotherProcess(
            dir.file("OLD.MDB"), "INSERT INTO a VALUES ('suite', '7')", true);
        outside = testsupport::commitFromAnotherProcess(
            dir.file("OLD.MDB"), "INSERT INTO a VALUES ('other', '8')", false);
    };
    EXPECT_TRUE(common::MigrateDatabase(dir.path(), profile));
    const QStringList rows = rowsOf(dir.file("OLD.MDB"), "A");
    EXPECT_EQ(rows.contains("suite|7.0|nou"), suite);
    EXPECT_EQ(rows.contains("other|8.0|nou"), outside);
    EXPECT_TRUE(testsupport::integrityOk(dir.file("OLD.MDB")));
}

// A run killed while filling its copy left the copy and its hot journal: the next run
// builds its copy from the template afresh, and the journal never meets it.
TEST_F(MigrateTest, LeftoverCopyAndJournalOfAKilledRunAreNotReused)
{
    const QString copy = dir.file("NEW.TMP");
    ASSERT_TRUE(QFile::copy(dir.file("NEW.MCO"), copy));
    platform::Database::open(copy)->exec("INSERT INTO B VALUES ('k1', 1), ('k3', 3)");
    testsupport::leaveHotJournal(
        copy, "DELETE FROM B; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
              "WHERE i < 3000) INSERT INTO E SELECT printf('%0200d', i) FROM n");
    EXPECT_TRUE(common::MigrateDatabase(dir.path(), profile));
    expectMigrated();
    EXPECT_TRUE(testsupport::integrityOk(dir.file("OLD.MDB")));
    EXPECT_FALSE(dir.exists("NEW.TMP-journal"));
}

TEST_F(MigrateTest, NoTableOnBothSidesLeavesLiveDatabase)
{
    {
        auto o = platform::Database::open(dir.file("OLD.MDB"));
        for (const char* table : {"a", "B", "E", "UNLISTED"})
            o->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        o->exec("CREATE TABLE Q (X TEXT(10))");  // empty, and the template has no place for it
    }
    profile.tables = {{"D", {{"X"}}, {}}};
    const QByteArray live = dir.read("OLD.MDB");
    EXPECT_FALSE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(messages.texts(), QStringList({common::kMigrationFailedText}));
    EXPECT_EQ(dir.read("OLD.MDB"), live);
}

// After-steps run on the migration copy: a table's own step only when its live rows were
// copied, the profile's step once at the end; what they write anew is theirs (not compared
// with the live values).
TEST_F(MigrateTest, AfterCopyStepRunsOnlyForTablesWhoseRowsWereWalked)
{
    QStringList ran;
    auto step = [&ran](const char* name) {
        common::AfterStep s;
        s.run = [&ran, name](platform::Database& copy) {
            ran << name;
            copy.exec("UPDATE B SET V = V * 10");  // sees the rows just added
        };
        s.rewrites = {{"B", {"V"}}};
        return s;
    };
    profile.tables[0].afterCopy = step("A");
    profile.tables[1].afterCopy = step("B");
    profile.tables[2].afterCopy = step("C");  // missing in the old database
    profile.tables[4].afterCopy = step("E");  // empty in the old database
    profile.afterCopy.run = [&ran](platform::Database&) { ran << "end"; };
    EXPECT_TRUE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(ran, QStringList({"A", "B", "end"}));
    EXPECT_EQ(rowsOf(dir.file("OLD.MDB"), "B"), QStringList({"k1|10.0", "k2|20.0", "k3|30.0"}));

    // The same change by a step that does not say it writes V is one the migration did not
    // make: refused, nothing replaced.
    ran.clear();
    messages.clear();
    for (common::TableEntry& t : profile.tables)
        t.afterCopy.rewrites.clear();
    const QByteArray live = dir.read("OLD.MDB");
    EXPECT_FALSE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(messages.texts(), QStringList({common::RefusedValuesText({{"B", "V", 3}})}));
    EXPECT_EQ(dir.read("OLD.MDB"), live);
}

// A step that fails (a refused write that lost its transaction, a full disk, any error)
// fails the migration: no success message, and the live database stays as it was.
TEST_F(MigrateTest, AFailedAfterStepKeepsTheLiveDatabase)
{
    struct Case {
        const char* name;
        bool tableStep;
        std::function<void(platform::Database&)> run;
    };
    const Case cases[] = {
        {"table step, error", true, [](platform::Database&) { throw platform::DbError("disk I/O error"); }},
        {"table step, lost transaction", true,
         [](platform::Database& copy) {
             copy.exec("CREATE TEMP TRIGGER t BEFORE UPDATE ON B BEGIN SELECT RAISE(ROLLBACK, 'no'); END");
             copy.exec("UPDATE B SET V = 0");
         }},
        {"profile step", false, [](platform::Database&) { throw std::runtime_error("failed"); }},
    };
    const QByteArray live = dir.read("OLD.MDB");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::MigrationProfile p = profile;
        (c.tableStep ? p.tables[1].afterCopy : p.afterCopy).run = c.run;
        messages.clear();
        EXPECT_FALSE(common::MigrateDatabase(dir.path(), p));
        EXPECT_EQ(messages.texts(), QStringList({common::kMigrationFailedText}));
        EXPECT_EQ(dir.read("OLD.MDB"), live);
    }
}

TEST(MigrateCopyModes, NullsBlanksAndFortyCharacters)
{
    testsupport::TempWorkdir dir(false);
    const QString t41 = QString(40, 'x') + "Y";
    const QString t41ro = QString(39, 'x') + "ăY";  // counted in characters, not bytes
    {
        auto t = platform::Database::create(dir.file("N.MCO"));
        t->exec("CREATE TABLE T (ID LONG, MODE TEXT(20), V TEXT(60), N DOUBLE DEFAULT 7)");
        auto o = platform::Database::create(dir.file("L.MDB"));
        o->exec("CREATE TABLE T (ID LONG, MODE TEXT(20), V TEXT(60), N DOUBLE)");
        auto ins = o->prepare("INSERT INTO T VALUES (?, ?, ?, NULL)");
        int id = 0;
        for (const QVariant& v : {QVariant(), QVariant(t41), QVariant(t41ro), QVariant("")})
            ins.bind(1, ++id).bind(2, "").bind(3, v).run();
    }
    const QByteArray original = dir.read("L.MDB");
    struct Case {
        CopyMode mode;
        QStringList expected;  // V of the four rows; N of every row follows the mode
        const char* n;
    };
    const Case cases[] = {
        {CopyMode::Direct, {"~", t41, t41ro, ""}, "~"},
        {CopyMode::NullToBlank, {" ", t41, t41ro, ""}, "7.0"},  // " " refused by DOUBLE
        {CopyMode::First40, {"~", QString(40, 'x'), QString(39, 'x') + "ă", ""}, "~"},
        {CopyMode::First40NullToBlank, {" ", QString(40, 'x'), QString(39, 'x') + "ă", ""}, "7.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        dir.write("L.MDB", original);
        common::MigrationProfile p;
        p.liveFile = "L.MDB";
        p.templateFile = "N.MCO";
        p.copyFile = "N.TMP";
        p.tables = {{"T", {{"ID"}, {"V", c.mode}, {"N", c.mode}}, {}}};
        ASSERT_EQ(common::RunMigration(dir.path(), p), common::MigrationOutcome::Replaced);
        QStringList values, numbers;
        for (const QString& row : rowsOf(dir.file("L.MDB"), "T")) {
            const QStringList f = row.split('|');
            values << f[2];
            numbers << f[3];
        }
        EXPECT_EQ(values, c.expected);
        EXPECT_EQ(numbers, QStringList(4, c.n));
    }
}

// Live values written as the old engine took them: each goes alone through a migration
// into a column of its kind. A converted or cut value is installed, a cut one counted in
// the closing message; a value no form fits abandons the replacement, naming its table
// and field, and the live database stays.
TEST(MigrateLiveValues, ConvertedCutOrRefused)
{
    const QString t45 = QString(40, 'x') + "tail.";
    const QString t45ro = QString(20, 'x') + QString(20, QChar(0x0219)) + "ăâîșț";
    struct Case {
        const char* label;
        const char* type;  // the template's column
        QVariant live;     // the old value
        QString stored;    // "REFUSED": the value abandons the replacement
    };
    const QString refused = "REFUSED";
    const Case cases[] = {
        {"date and time", "DATETIME", "2023-12-15 00:00:00", "2023-12-15"},
        {"date with a time of day", "DATETIME", "2024-02-01 13:45:10", "2024-02-01"},
        {"dotted date", "DATETIME", "15.12.2023", "2023-12-15"},
        {"slashed date", "DATETIME", "15/12/2023", "2023-12-15"},
        {"one-digit day and month", "DATETIME", "5.1.2024", "2024-01-05"},
        {"stored date", "DATETIME", "15-12-2023", "2023-12-15"},
        {"date text", "DATETIME", "2023-12-15", "2023-12-15"},
        {"no such day", "DATETIME", "31.02.2023", refused},
        {"no such hour", "DATETIME", "2023-12-15 25:00:00", refused},
        {"mixed separators", "DATETIME", "15.12/2023", refused},
        {"no date at all", "DATETIME", "ieri", refused},
        {"decimal comma", "DOUBLE", "12,5", "12.5"},
        {"point thousands", "DOUBLE", "1.234,50", "1234.5"},
        {"negative millions", "DOUBLE", "-1.234.567,891", "-1234567.891"},
        {"decimal point", "DOUBLE", "1234.5", "1234.5"},
        {"number", "DOUBLE", 7.25, "7.25"},
        {"empty amount stays empty", "DOUBLE", "", "~"},
        {"blank amount stays empty", "DOUBLE", "   ", "~"},
        {"null", "DOUBLE", QVariant(), "~"},
        {"broken thousands", "DOUBLE", "1.23,5", refused},
        {"amount with a unit", "DOUBLE", "12,5 lei", refused},
        {"two commas", "DOUBLE", "1,2,3", refused},
        {"fraction in a long", "LONG", "1.234", refused},  // stored only rounded
        {"comma in a long", "LONG", "12,0", "12"},
        {"long out of range", "LONG", "3.000.000.000", refused},
        {"explanation of 45 characters", "TEXT(40)", t45, QString(40, 'x')},
        {"counted in characters", "TEXT(40)", t45ro, t45ro.left(40)},
        {"fits as it is", "TEXT(40)", "scurt", "scurt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempWorkdir dir(false);
        {
            auto t = platform::Database::create(dir.file("N.MCO"));
            t->exec(QStringLiteral("CREATE TABLE ARHIVA (ID LONG, V %1)").arg(c.type));
            auto o = platform::Database::create(dir.file("L.MDB"));
            o->exec("CREATE TABLE ARHIVA (ID LONG, V TEXT(60))");
            o->prepare("INSERT INTO ARHIVA VALUES (1, ?1)").bind(1, c.live).run();
        }
        const QByteArray live = dir.read("L.MDB");
        common::MigrationProfile p;
        p.liveFile = "L.MDB";
        p.templateFile = "N.MCO";
        p.copyFile = "N.TMP";
        p.tables = {{"ARHIVA", {{"ID"}, {"v"}}, {}}};
        platform::ScriptedMessages messages;
        const bool replaced = common::MigrateDatabase(dir.path(), p);
        ASSERT_EQ(messages.shown().size(), 1);
        if (c.stored == refused) {
            EXPECT_FALSE(replaced);
            EXPECT_EQ(messages.shown()[0].text,
                      QStringLiteral("Unele valori ale bazei de date nu incap in noua structura:\n"
                                     "ARHIVA.V: 1\n"
                                     "Baza de date a ramas neschimbata. Operatiune abandonata."));
            EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
            EXPECT_EQ(dir.read("L.MDB"), live);
        } else {
            EXPECT_TRUE(replaced);
            const bool cut = c.live.toString().size() > c.stored.size() &&
                             QByteArray(c.type).startsWith("TEXT");
            EXPECT_EQ(messages.texts(),
                      QStringList({cut ? "**OPERATIUNE EXECUTATA**\n"
                                         "Texte scurtate la latimea campului:\nARHIVA.V: 1"
                                       : common::kMigrationDoneText}));
            EXPECT_EQ(rowsOf(dir.file("L.MDB"), "ARHIVA"), QStringList({"1|" + c.stored}));
        }
    }
}

// One live value, stored in its own storage class, goes through a migration into a column
// of the template in a copy mode: it arrives with its storage class and bytes, or changed
// only as the migration changes values (a number at the same value, a conversion, a date
// normalised, a text cut and counted, an empty value made blank or left empty), or it is
// refused, named, and the live database stays as it was. Nothing is stored only changed.
TEST(MigrateLiveValues, EachValueKeptChangedAsTheMigrationMayOrRefused)
{
    struct Case {
        const char* label;
        const char* type;  // the template's column
        CopyMode mode;
        const char* live;    // SQL literal of the live value
        const char* stored;  // "class HEX-or-quote" of the stored value; null: refused
        bool cut = false;    // counted as cut in the closing message
    };
    const CopyMode direct = CopyMode::Direct;
    const Case cases[] = {
        {"text", "TEXT(10)", direct, "'abc'", "text 616263"},
        {"text of a code page", "TEXT(10)", direct, "CAST(x'e3e2eeba' AS TEXT)", "text E3E2EEBA"},
        {"code page in a memo", "MEMO TEXT", direct, "CAST(x'e3e2eeba' AS TEXT)", "text E3E2EEBA"},
        // Cut as it is counted, a byte a character, its bytes kept: no decode.
        {"code page too wide", "TEXT(3)", direct, "CAST(x'e3e2eeba' AS TEXT)", "text E3E2EE", true},
        {"code page blanks past the width", "TEXT(3)", direct, "CAST(x'e3e2ee2020' AS TEXT)",
         "text E3E2EE"},
        {"code page in forty of 41", "MEMO TEXT", CopyMode::First40,
         "CAST(x'ba78787878787878787878787878787878787878787878787878787878787878787878787878787859' AS TEXT)",
         "text BA787878787878787878787878787878787878787878787878787878787878787878787878787878", true},
        {"blob of UTF-8 bytes", "TEXT(10)", direct, "x'616263'", "blob 616263"},
        {"blob of a NUL", "MEMO TEXT", direct, "x'00'", "blob 00"},
        {"leading U+FEFF", "TEXT(10)", direct, "CAST(x'efbbbf616263' AS TEXT)", "text EFBBBF616263"},
        {"leading U+FEFF in a memo", "MEMO TEXT", CopyMode::NullToBlank,
         "CAST(x'efbbbf616263' AS TEXT)", "text EFBBBF616263"},
        // U+FEFF is a character of the text as its column counts it: a cut keeps it first.
        {"leading U+FEFF too wide", "TEXT(3)", direct, "CAST(x'efbbbf61626364' AS TEXT)",
         "text EFBBBF6162", true},
        {"leading U+FEFF in forty of 41", "MEMO TEXT", CopyMode::First40,
         "CAST(x'efbbbf' AS TEXT) || 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxY'",
         "text EFBBBF787878787878787878787878787878787878787878787878787878787878787878787878787878", true},
        // A text that holds U+FEFF before a number or a date names none.
        {"leading U+FEFF before an amount", "DOUBLE", direct, "CAST(x'efbbbf31322e35' AS TEXT)", nullptr},
        {"leading U+FEFF before a date", "DATETIME", direct,
         "CAST(x'efbbbf' AS TEXT) || '2023-12-15'", nullptr},
        {"text holding a NUL", "TEXT(10)", direct, "CAST(x'610062' AS TEXT)", "text 610062"},
        {"amount", "DOUBLE", direct, "11.37", "real 11.37"},
        {"whole number into a double", "DOUBLE", direct, "5", "real 5.0"},
        {"whole number a double does not hold", "DOUBLE", direct, "9007199254740993", nullptr},
        {"fraction into a long", "LONG", direct, "11.37", nullptr},
        {"tie into a long", "LONG", direct, "1000.5", nullptr},
        {"fraction into a smallint", "SMALLINT", direct, "2.5", nullptr},
        {"whole amount into a long", "LONG", direct, "12.0", "integer 12"},
        {"past a smallint", "SMALLINT", direct, "32768", nullptr},
        {"yes", "YESNO", direct, "1", "integer 1"},
        {"two into yes/no", "YESNO", direct, "2", nullptr},
        {"amount into yes/no", "YESNO", direct, "11.37", nullptr},
        {"yes written out", "YESNO", direct, "'true'", "integer 1"},
        {"Romanian amount", "DOUBLE", direct, "'1.234,50'", "real 1234.5"},
        {"amount as a text", "DOUBLE", direct, "'12.5'", "real 12.5"},
        {"Romanian fraction into a long", "LONG", direct, "'12,5'", nullptr},
        {"words for an amount", "DOUBLE", direct, "'o suta'", nullptr},
        {"blob for an amount", "DOUBLE", direct, "x'3132'", nullptr},
        {"blank amount", "DOUBLE", direct, "'  '", "null NULL"},
        {"dotted date", "DATETIME", direct, "'15.12.2023'", "text 323032332D31322D3135"},
        {"date as stored", "DATETIME", direct, "'2023-12-15'", "text 323032332D31322D3135"},
        {"date with a time of day", "DATETIME", direct, "'2024-01-05 10:30:00'", "text 323032342D30312D3035"},
        {"date with milliseconds", "DATETIME", direct, "'2024-01-05 10:30:00.000'", "text 323032342D30312D3035"},
        {"amount into a text", "TEXT(10)", direct, "2.5", "text 322E35"},
        {"text wider than its column", "TEXT(5)", direct, "'abcdef'", "text 6162636465", true},
        {"blanks past the width", "TEXT(5)", direct, "'abcde   '", "text 6162636465"},
        {"forty characters of 41", "MEMO TEXT", CopyMode::First40,
         "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxY'",
         "text 78787878787878787878787878787878787878787878787878787878787878787878787878787878",
         true},
        {"null made blank", "TEXT(10)", CopyMode::NullToBlank, "NULL", "text 20"},
        {"null a number cannot make blank", "DOUBLE", CopyMode::NullToBlank, "NULL", "null NULL"},
        {"null", "LONG", direct, "NULL", "null NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempWorkdir dir(false);
        {
            auto t = platform::Database::create(dir.file("N.MCO"));
            t->exec(QStringLiteral("CREATE TABLE ARHIVA (ID LONG, V %1)").arg(QLatin1String(c.type)));
            auto o = platform::Database::create(dir.file("L.MDB"));
            o->exec("CREATE TABLE ARHIVA (ID LONG, V)");
            o->exec(QStringLiteral("INSERT INTO ARHIVA VALUES (1, %1)").arg(QLatin1String(c.live)));
        }
        const QByteArray live = dir.read("L.MDB");
        common::MigrationProfile p;
        p.liveFile = "L.MDB";
        p.templateFile = "N.MCO";
        p.copyFile = "N.TMP";
        p.tables = {{"ARHIVA", {{"ID"}, {"V", c.mode}}, {}}};
        platform::ScriptedMessages messages;
        const bool replaced = common::MigrateDatabase(dir.path(), p);
        if (!c.stored) {
            EXPECT_FALSE(replaced);
            EXPECT_EQ(messages.texts(), QStringList({common::RefusedValuesText({{"ARHIVA", "V", 1}})}));
            EXPECT_EQ(dir.read("L.MDB"), live);
            continue;
        }
        EXPECT_TRUE(replaced);
        EXPECT_EQ(messages.texts(),
                  QStringList({c.cut ? "**OPERATIUNE EXECUTATA**\n"
                                       "Texte scurtate la latimea campului:\nARHIVA.V: 1"
                                     : common::kMigrationDoneText}));
        auto db = platform::Database::open(dir.file("L.MDB"), platform::Database::Mode::ReadOnly);
        auto v = db->prepare("SELECT typeof(V) || ' ' || CASE WHEN typeof(V) IN ('text', 'blob') "
                             "THEN hex(V) ELSE quote(V) END FROM ARHIVA");
        ASSERT_TRUE(v.step());
        EXPECT_EQ(v.text(0), c.stored);
    }
}

// Refusals are counted per table and field over the whole run, every table still copied,
// and the message names each one; the live database is left as it was.
TEST(MigrateLiveValues, RefusalsCountedPerTableAndField)
{
    testsupport::TempWorkdir dir(false);
    {
        auto t = platform::Database::create(dir.file("N.MCO"));
        t->exec("CREATE TABLE ARHIVA (DAT DATETIME, EXPLIC TEXT(40), SUME DOUBLE)");
        t->exec("CREATE TABLE CASA (DAC DATETIME, CREDIT DOUBLE)");
        auto o = platform::Database::create(dir.file("L.MDB"));
        o->exec("CREATE TABLE ARHIVA (DAT TEXT(30), EXPLIC TEXT(60), SUME TEXT(20))");
        o->exec("INSERT INTO ARHIVA VALUES ('15.12.2023', 'a', 'x1'), ('ieri', 'b', '1.234,50'), "
                "('azi', 'c', 'x2'), (NULL, 'd', NULL)");
        o->exec("CREATE TABLE CASA (DAC TEXT(30), CREDIT TEXT(20))");
        o->exec("INSERT INTO CASA VALUES ('2024-02-01 00:00:00', '12,5'), ('2024-02-02', 'doi')");
    }
    const QByteArray live = dir.read("L.MDB");
    common::MigrationProfile p;
    p.liveFile = "L.MDB";
    p.templateFile = "N.MCO";
    p.copyFile = "N.TMP";
    p.tables = {{"ARHIVA", {{"DAT"}, {"EXPLIC"}, {"SUME"}}, {}}, {"CASA", {{"DAC"}, {"CREDIT"}}, {}}};
    QVector<common::RefusedValues> refused;
    ASSERT_EQ(common::RunMigration(dir.path(), p, &refused), common::MigrationOutcome::ValuesRefused);
    ASSERT_EQ(refused.size(), 3);
    EXPECT_EQ(common::RefusedValuesText(refused),
              QStringLiteral("Unele valori ale bazei de date nu incap in noua structura:\n"
                             "ARHIVA.DAT: 2\nARHIVA.SUME: 2\nCASA.CREDIT: 1\n"
                             "Baza de date a ramas neschimbata. Operatiune abandonata."));
    EXPECT_EQ(dir.read("L.MDB"), live);
    // The migration copy shows what would have been installed.
    EXPECT_EQ(rowsOf(dir.file("N.TMP"), "CASA"), QStringList({"2024-02-01|12.5", "2024-02-02|~"}));
}

// What a template would lose: a table or a column of the live database that holds data
// and has no place in it, or live rows its table refuses whole. Each such template is
// refused, naming what would be lost, and the live database stays as it was; a template
// that loses nothing but empty tables and columns is taken. Bytes in a text field that
// are no UTF-8 text (a code-page text kept as bytes) are carried byte for byte.
TEST(MigrateTemplateFit, WhatTheTemplateLacksOrRefusesKeepsTheLiveDatabase)
{
    auto missing = [](const char* lines) {
        return common::MissingFileText(QString::fromLatin1(lines).split(u'\n'));
    };
    auto refusedText = [](const char* lines) {
        return QStringLiteral("Unele valori ale bazei de date nu incap in noua structura:\n%1\n"
                              "Baza de date a ramas neschimbata. Operatiune abandonata.")
            .arg(QLatin1String(lines));
    };
    const char* arhiva = "CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10), EXPLIC TEXT(40), SUME DOUBLE)";
    struct Case {
        const char* label;
        QStringList templ;  // the template's tables
        QStringList live;   // run on the live database after its rows are in
        QString message;    // empty: the migration is done
    };
    const Case cases[] = {
        {"every column with data has its place", {arhiva}, {}, {}},
        {"a column without data is not missed", {arhiva},
         {"UPDATE ARHIVA SET VECHI = '  ' WHERE rowid = 1"}, {}},
        {"a column holding data", {arhiva}, {"UPDATE ARHIVA SET VECHI = 'x' WHERE rowid = 2"},
         missing("ARHIVA.VECHI")},
        {"a number in a column left out", {arhiva}, {"UPDATE ARHIVA SET VECHI = 0 WHERE rowid = 2"},
         missing("ARHIVA.VECHI")},
        {"a listed column holding data",
         {"CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10), SUME DOUBLE)"}, {}, missing("ARHIVA.EXPLIC")},
        {"an empty table outside the copy list", {arhiva}, {"CREATE TABLE RAP (X TEXT(5))"}, {}},
        {"a table outside the copy list holding rows", {arhiva},
         {"CREATE TABLE RAP (X TEXT(5))", "INSERT INTO RAP VALUES ('r')"}, missing("RAP")},
        // Every table and column without a place is named: tables in name order, each
        // table's columns in its order.
        {"tables and columns holding data",
         {"CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10), SUME DOUBLE)"},
         {"UPDATE ARHIVA SET VECHI = 'x' WHERE rowid = 2", "CREATE TABLE RAP (X TEXT(5))",
          "INSERT INTO RAP VALUES ('r')", "CREATE TABLE NOTITE (X TEXT(5))",
          "INSERT INTO NOTITE VALUES ('n')", "CREATE TABLE GOL (X TEXT(5))"},
         missing("ARHIVA.EXPLIC\nARHIVA.VECHI\nNOTITE\nRAP")},
        {"a new column NOT NULL without a default",
         {"CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10), EXPLIC TEXT(40), SUME DOUBLE, "
          "VALUTA TEXT(3) NOT NULL)"},
         {},
         refusedText("ARHIVA: 5 randuri")},
        {"a document NOT NULL",
         {"CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10) NOT NULL, EXPLIC TEXT(40), SUME DOUBLE)"},
         {},
         refusedText("ARHIVA: 1 randuri")},
        {"a unique document", {arhiva, "CREATE UNIQUE INDEX UNIC ON ARHIVA (DOC)"}, {},
         refusedText("ARHIVA: 1 randuri")},
        // The blob moves only as it is; the code-page text beside it would be cut and
        // counted, but the refusal keeps the whole database as it was.
        {"a blob wider than its column",
         {"CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10), EXPLIC TEXT(3), SUME DOUBLE)"},
         {"UPDATE ARHIVA SET EXPLIC = 'ab' WHERE rowid < 4"},
         refusedText("ARHIVA.EXPLIC: 1")},
    };
    // "ăâîş" in Windows-1250, stored as bytes.
    const QByteArray codePage = QByteArray::fromHex("e3e2eeba");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempWorkdir dir(false);
        {
            auto t = platform::Database::create(dir.file("N.MCO"));
            for (const QString& sql : c.templ)
                t->exec(sql);
            auto o = platform::Database::create(dir.file("L.MDB"));
            o->exec("CREATE TABLE ARHIVA (DAT TEXT(10), DOC TEXT(10), EXPLIC TEXT(40), SUME DOUBLE, "
                    "VECHI TEXT(5))");
            o->exec("INSERT INTO ARHIVA VALUES ('2024-01-01', 'D1', 'unu', 1, NULL), "
                    "('2024-01-02', 'D1', 'doi', 2, ''), ('2024-01-03', NULL, 'trei', 3, NULL)");
            o->prepare("INSERT INTO ARHIVA VALUES ('2024-01-04', 'D4', ?1, 4, NULL)")
                .bind(1, QVariant(codePage))
                .run();
            // The same bytes stored as a text by an older program.
            o->exec(QStringLiteral("INSERT INTO ARHIVA VALUES ('2024-01-05', 'D5', CAST(x'%1' AS TEXT), 5, NULL)")
                        .arg(QLatin1String(codePage.toHex())));
            for (const QString& sql : c.live)
                o->exec(sql);
        }
        const QByteArray live = dir.read("L.MDB");
        common::MigrationProfile p;
        p.liveFile = "L.MDB";
        p.templateFile = "N.MCO";
        p.copyFile = "N.TMP";
        p.tables = {{"ARHIVA", {{"DAT"}, {"DOC"}, {"EXPLIC"}, {"SUME"}}, {}}};
        platform::ScriptedMessages messages;
        const bool replaced = common::MigrateDatabase(dir.path(), p);
        if (!c.message.isEmpty()) {
            EXPECT_FALSE(replaced);
            EXPECT_EQ(messages.texts(), QStringList({c.message}));
            EXPECT_EQ(dir.read("L.MDB"), live);
            continue;
        }
        EXPECT_TRUE(replaced);
        EXPECT_EQ(messages.texts(), QStringList({common::kMigrationDoneText}));
        EXPECT_EQ(rowsOf(dir.file("L.MDB"), "ARHIVA").size(), 5);
        auto db = platform::Database::open(dir.file("L.MDB"), platform::Database::Mode::ReadOnly);
        auto last = db->prepare("SELECT EXPLIC FROM ARHIVA WHERE rowid > 3 ORDER BY rowid");
        for (int row = 4; row <= 5; ++row) {
            ASSERT_TRUE(last.step());
            EXPECT_EQ(last.bytes(0).toByteArray(), codePage) << "row " << row;
        }
    }
}

// A text too wide for its column is carried cut exactly as the copy cuts it, counted, and
// the comparison with the live database passes that cut and no other: a text of a code
// page a byte a character (its first 255 bytes, as stored), a UTF-8 text by code points.
// Another prefix in the copy (a byte short, or as many code points of a text that is no
// UTF-8) is a value that differs. A first-40 cut that leaves well-formed UTF-8 of a text
// that is no UTF-8 is then cut to its column by code points, as the column counts it.
TEST(MigrateCompare, OnlyTheCutTheCopyMakesPasses)
{
    const QByteArray codePage = QByteArray(100, 'x') + QByteArray(200, char(0xBA));
    // 300 "ș" (two bytes each) then a byte of a code page: no UTF-8, 601 bytes.
    QByteArray mixed;
    for (int i = 0; i < 300; ++i)
        mixed += "\xC8\x99";
    mixed += char(0xBA);
    const QByteArray utf8 = QString(300, QChar(0x0219)).toUtf8();
    // 30 "ș" then a byte of a code page: a Windows-1250 text ("Č™Č™..."), whose first 40
    // bytes are well-formed UTF-8 that would read as other characters ("ș" twenty times).
    const QByteArray mixedShort = QByteArray(mixed).remove(0, 540);
    struct Case {
        const char* label;
        QByteArray live;
        QByteArray cut;                    // as the copy stores it
        std::vector<QByteArray> otherCuts;  // each refused by the comparison
        CopyMode mode = CopyMode::Direct;
        const char* column = "TEXT(255)";
    };
    const Case cases[] = {
        {"code page", codePage, codePage.left(255), {codePage.left(254), codePage.left(100)}},
        {"UTF-8 before a code-page byte", mixed, mixed.left(255), {mixed.left(510)}},
        {"UTF-8", utf8, utf8.left(510), {utf8.left(508), utf8.left(255)}},
        {"first 40 of UTF-8 before a code-page byte, into 10", mixedShort,
         platform::decodeWindows1250(mixedShort.left(10)).toUtf8(),
         {mixedShort.left(20), mixedShort.left(10), mixedShort.left(18)}, CopyMode::First40, "TEXT(10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempWorkdir dir(false);
        auto live = platform::Database::create(dir.file("L.MDB"));
        live->exec("CREATE TABLE ARHIVA (V MEMO)");
        live->prepare("INSERT INTO ARHIVA VALUES (?1)").bindText(1, c.live).run();
        auto copy = platform::Database::create(dir.file("N.TMP"));
        copy->exec(QStringLiteral("CREATE TABLE ARHIVA (V %1)").arg(QLatin1String(c.column)));
        const common::TableEntry entry{"ARHIVA", {{"V", c.mode}}, {}};
        const common::TableCopyResult copied = common::CopyTable(*live, *copy, entry);
        ASSERT_EQ(copied.rowsAdded, 1);
        ASSERT_EQ(copied.cut.size(), 1);
        EXPECT_EQ(copied.cut[0].field, "V");
        EXPECT_EQ(copied.cut[0].count, 1);
        EXPECT_TRUE(common::CompareCopiedTable(*live, *copy, copied).isEmpty());
        {
            auto stored = copy->prepare("SELECT V FROM ARHIVA");
            ASSERT_TRUE(stored.step());
            EXPECT_EQ(stored.storageClass(0), platform::StorageClass::Text);
            EXPECT_EQ(stored.stored(0).bytes, c.cut);
        }
        for (const QByteArray& other : c.otherCuts) {
            copy->prepare("UPDATE ARHIVA SET V = ?1").bindText(1, other).run();
            const QVector<common::RefusedValues> refused = common::CompareCopiedTable(*live, *copy, copied);
            ASSERT_EQ(refused.size(), 1);
            EXPECT_EQ(refused[0].field, "V");
            EXPECT_EQ(refused[0].count, 1);
        }
    }
}

// The messages take each name as it stands: a table or a field holding "%1" or "%2" shows
// it, never the count in its place.
TEST(MigrationMessages, NamesHoldingPlaceMarkersShowAsTheyStand)
{
    EXPECT_EQ(common::RefusedValuesText({{"T%1", "F%2", 7}, {"R%1%2", QString(), 3}}),
              QStringLiteral("Unele valori ale bazei de date nu incap in noua structura:\n"
                             "T%1.F%2: 7\nR%1%2: 3 randuri\n"
                             "Baza de date a ramas neschimbata. Operatiune abandonata."));
    EXPECT_EQ(common::MigrationDoneText({{"T%1", "F%2", 4}}),
              QStringLiteral("**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea campului:\n"
                             "T%1.F%2: 4"));
}

TEST(AccountingProfileTest, TwentyNineTablesEveryFieldDirect)
{
    const common::MigrationProfile& p = common::AccountingProfile();
    EXPECT_EQ(p.liveFile, "TALMER.MDB");
    EXPECT_EQ(p.templateFile, "TALMER.MCO");
    EXPECT_EQ(p.copyFile, "TALMER.TMP");
    ASSERT_EQ(p.tables.size(), 29);
    EXPECT_EQ(p.tables[0].table, "ARHIVA");
    EXPECT_EQ(p.tables[2].table, "INCHIDERE TIP");
    EXPECT_EQ(p.tables[4].table, "IANUARIE_BAL");
    EXPECT_EQ(p.tables[16].table, "IANUARIE_JUR");
    EXPECT_EQ(p.tables[28].table, "TOTALIZARI");
    for (const common::TableEntry& t : p.tables)
        for (const common::FieldEntry& f : t.fields)
            EXPECT_EQ(f.mode, CopyMode::Direct) << t.table.toStdString();
}

}  // namespace
