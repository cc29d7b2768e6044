// The migration into a fresh template copy, on a small database of its own: rows and row
// order kept, missing and empty tables and missing fields skipped, unlisted tables as the
// template holds them, the copy modes, live values converted, cut or refused, and the
// refusals that leave the live database as it was.
#include "common/fields.h"
#include "common/migrate.h"
#include "platform/db.h"
#include "platform/messages.h"

#include "support/faults.h"

#include <QFile>
#include "support/workdir.h"

#include <gtest/gtest.h>
#include <limits>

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
        EXPECT_TRUE(rowsOf(live, "UNLISTED").isEmpty());       // not in the list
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
    EXPECT_EQ(messages.texts(), QStringList({common::kMissingFileText}));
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
    profile.tables = {{"D", {{"X"}}, {}}};
    const QByteArray live = dir.read("OLD.MDB");
    EXPECT_FALSE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(messages.texts(), QStringList({common::kMigrationFailedText}));
    EXPECT_EQ(dir.read("OLD.MDB"), live);
}

TEST_F(MigrateTest, AfterCopyStepRunsOnlyForTablesWhoseRowsWereWalked)
{
    QStringList ran;
    auto step = [&ran](const char* name, bool fail) {
        return [&ran, name, fail](platform::Database& live, platform::Database& copy) {
            ran << name;
            EXPECT_TRUE(live.hasTable("B"));
            copy.exec("UPDATE B SET V = V * 10");  // sees the rows just added
            if (fail)
                throw platform::DbError("step failed");
        };
    };
    profile.tables[0].afterCopy = step("A", true);  // a failing step stops nothing
    profile.tables[1].afterCopy = step("B", false);
    profile.tables[2].afterCopy = step("C", false);  // missing in the old database
    profile.tables[4].afterCopy = step("E", false);  // empty in the old database
    EXPECT_TRUE(common::MigrateDatabase(dir.path(), profile));
    EXPECT_EQ(ran, QStringList({"A", "B"}));
    EXPECT_EQ(rowsOf(dir.file("OLD.MDB"), "B"), QStringList({"k1|10.0", "k2|20.0", "k3|30.0"}));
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
        {"whole number in a long", "LONG", "1.234", "1"},  // a plain decimal, rounded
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

// Every value of every storage class reaches a column of every kind, in every copy mode,
// in exactly the form the value checks give it (acceptValue, else acceptConverted, after
// the copy mode; left out when neither takes it), with the cut and refused counts they
// imply: values a column takes as they stand and those at its edges (a text of the
// column's width and one character more, Romanian letters, numbers at a range's ends and
// ties, infinities, dates in the stored form that are no date, bytes, a NUL).
TEST(MigrateLiveValues, EveryValueStoredAsTheChecksGiveIt)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QVariant values[] = {
        QVariant(), qint64(0), qint64(1), qint64(-7), qint64(32767), qint64(32768),
        qint64(-32768), qint64(-32769), qint64(2147483647), qint64(2147483648LL),
        qint64(-2147483648LL), qint64(9007199254740993LL), 0.0, 2.5, 3.5, -0.5, 32767.5,
        1e300, inf, -inf, QString(""), QString("   "), QString("abcde"), QString("abcdef"),
        QString("abcd "), QString("abcde   "), QString::fromUtf8("ăbcde"),
        QString::fromUtf8("ăbcdeș"), QString::fromUtf8("ab😀cd"), QString::fromUtf8("ab😀cde"),
        QString(QChar(0xFEFF)) + "ab", QString(QChar(0xFFFF)) + "ab", QString("2024-02-29"),
        QString("2023-02-29"), QString("0999-01-01"), QString("1000-01-01"),
        QString("2024-13-01"), QString("15-12-2023"), QString(" 2024-01-05"), QString("12,5"),
        QString("1234.5"), QString("true"), QString("no"), QString(40, 'x'),
        QString(41, 'x'), QByteArray("bytes"), QByteArray("\xff\xfe", 2),
    };
    const char* const types[] = {"TEXT(5)", "TEXT",     "MEMO TEXT", "DOUBLE", "SMALLINT",
                                 "LONG",    "DATETIME", "YESNO",     "BLOB"};
    const CopyMode modes[] = {CopyMode::Direct, CopyMode::NullToBlank, CopyMode::First40,
                              CopyMode::First40NullToBlank};

    testsupport::TempWorkdir dir(false);
    auto live = platform::Database::create(dir.file("L.MDB"));
    live->exec("CREATE TABLE T (ID INTEGER, V)");
    qint64 id = 0;
    for (const QVariant& v : values)
        live->prepare("INSERT INTO T VALUES (?1, ?2)").bind(1, ++id).bind(2, v).run();
    // Texts holding a NUL, and texts that are no UTF-8 (a stray byte, a surrogate, overlong
    // forms, a character cut short), stored as texts.
    for (const char* hex :
         {"610062", "61FF62", "61EDA080", "61C0AF", "61E080AF", "61F08080AF", "61F4908080", "61E282"})
        live->prepare(QStringLiteral("INSERT INTO T VALUES (?1, CAST(x'%1' AS TEXT))").arg(hex))
            .bind(1, ++id)
            .run();

    auto isBlank = [](const QVariant& v) {
        return !v.isValid() || v.isNull() ||
               (v.typeId() == QMetaType::QString && common::trimBlanks(v.toString()).isEmpty());
    };
    int file = 0;
    for (const char* type : types) {
        for (const CopyMode mode : modes) {
            SCOPED_TRACE(QStringLiteral("%1, mode %2").arg(type).arg(int(mode)).toStdString());
            auto copy = platform::Database::create(dir.file(QStringLiteral("C%1.TMP").arg(++file)));
            copy->exec(QStringLiteral("CREATE TABLE T (ID LONG, V %1)").arg(type));
            copy->exec(QStringLiteral("CREATE TABLE R (ID LONG, V %1)").arg(type));
            const platform::ColumnInfo column = copy->columns("T")[1];

            // What the checks give each value, one at a time.
            qint64 refused = 0, cut = 0;
            platform::Transaction reference(*copy);
            platform::Statement read = live->prepare("SELECT ID, V FROM T ORDER BY rowid");
            while (read.step()) {
                const QVariant old = common::LiveValue(read, 1);
                QVariant value = old;
                if ((mode == CopyMode::First40 || mode == CopyMode::First40NullToBlank) &&
                    value.typeId() == QMetaType::QString) {
                    const QList<uint> points = value.toString().toUcs4();
                    if (points.size() > 40)
                        value = QString::fromUcs4(
                            reinterpret_cast<const char32_t*>(points.constData()), 40);
                }
                if ((mode == CopyMode::NullToBlank || mode == CopyMode::First40NullToBlank) &&
                    (!value.isValid() || value.isNull()))
                    value = QString(" ");
                QVariant stored;
                if (platform::acceptValue(column, value, stored) ||
                    common::acceptConverted(column, value, stored)) {
                    copy->prepare("INSERT INTO R VALUES (?1, ?2)")
                        .bind(1, read.integer(0))
                        .bind(2, stored)
                        .run();
                    const QString before = old.toString(), after = stored.toString();
                    if ((column.kind == platform::ColumnKind::Text ||
                         column.kind == platform::ColumnKind::Memo) &&
                        old.typeId() == QMetaType::QString &&
                        stored.typeId() == QMetaType::QString && after.size() < before.size() &&
                        before.startsWith(after) &&
                        !common::trimBlanks(before.mid(after.size())).isEmpty())
                        ++cut;
                } else {
                    copy->prepare("INSERT INTO R (ID) VALUES (?1)").bind(1, read.integer(0)).run();
                    if (!isBlank(old))
                        ++refused;
                }
            }
            reference.commit();

            const common::TableCopyResult r =
                common::CopyTable(*live, *copy, {"T", {{"ID"}, {"V", mode}}, {}});
            EXPECT_EQ(r.rowsAdded, id);
            EXPECT_EQ(r.refused.isEmpty() ? 0 : r.refused[0].count, refused);
            EXPECT_EQ(r.cut.isEmpty() ? 0 : r.cut[0].count, cut);
            auto rows = [&](const char* table) {
                QStringList out;
                platform::Statement q = copy->prepare(
                    QStringLiteral("SELECT ID, typeof(V), quote(V), hex(V) FROM %1 ORDER BY ID")
                        .arg(table));
                while (q.step())
                    out << q.text(0) + "|" + q.text(1) + "|" + q.text(2) + "|" + q.text(3);
                return out;
            };
            EXPECT_EQ(rows("T"), rows("R"));
        }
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
    const QString missing = common::kMissingFileText;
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
        {"a column holding data", {arhiva}, {"UPDATE ARHIVA SET VECHI = 'x' WHERE rowid = 2"}, missing},
        {"a number in a column left out", {arhiva}, {"UPDATE ARHIVA SET VECHI = 0 WHERE rowid = 2"},
         missing},
        {"a listed column holding data",
         {"CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10), SUME DOUBLE)"}, {}, missing},
        {"an empty table outside the copy list", {arhiva}, {"CREATE TABLE RAP (X TEXT(5))"}, {}},
        {"a table outside the copy list holding rows", {arhiva},
         {"CREATE TABLE RAP (X TEXT(5))", "INSERT INTO RAP VALUES ('r')"}, missing},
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
        {"bytes wider than their column",
         {"CREATE TABLE ARHIVA (DAT DATETIME, DOC TEXT(10), EXPLIC TEXT(3), SUME DOUBLE)"},
         {"UPDATE ARHIVA SET EXPLIC = 'ab' WHERE rowid < 4"},
         refusedText("ARHIVA.EXPLIC: 2")},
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
