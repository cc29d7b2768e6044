// Every updater window through its main road, offscreen: the test finds an old database,
// the update migrates it, and the window closes (ending the program) or stays open.
#include "fixtures.h"
#include "support/faults.h"
#include "support/screen.h"

#include "common/schema_products.h"
#include "platform/filelock.h"
#include "platform/lock_wait.h"
#include "platform/messages.h"
#include "updater/accounting/form7.h"
#include "updater/accounting/form8.h"
#include "updater/start/product_start.h"
#include "updater/commercial/form6.h"
#include "updater/commercial/form61.h"
#include "updater/enterprise/form5.h"
#include "updater/enterprise/form51.h"

#include <QDir>
#include <QMap>
#include <QPushButton>
#include <QGroupBox>
#include <QTextEdit>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace updatertest;

struct WindowCase {
    const char* name;
    std::function<QWidget*(const QString&, updater::UpdaterState&)> make;
    const char* caption;
    const char* live;
    const char* templateFile;
    const common::DatabaseDef* schema;  // null: the accounting database of the folder
    const char* probeTable;             // dropped from the live database to make it old
    const char* title;
    const char* needsText;
    bool closesAfterUpdate;
    bool debtCheck;
};

template <class W>
std::function<QWidget*(const QString&, updater::UpdaterState&)> maker()
{
    return [](const QString& folder, updater::UpdaterState& state) { return new W(folder, state); };
}

// The live database of a case, made in the folder with its template beside it (the
// accounting one is the folder's own); its path.
template <class Case>
QString currentDatabase(const testsupport::TempWorkdir& dir, const Case& c)
{
    const QString live = dir.file(c.live);
    if (c.schema) {
        installTemplate(dir, c.templateFile);
        makeDatabase(*c.schema, live);
    }
    return live;
}

// The name of the migration copy of a case's live database.
QString migrationCopy(const WindowCase& c)
{
    return QString(c.live).replace(".MDB", ".TMP").replace("ZUMP.", "ZUMPTERA.");
}

QString needs(const char* file)
{
    return QStringLiteral("Aplicatia a detectat ca aveti nevoie de modificarea bazei de date.Pentru "
                          "orice eventualitate va rog sa o salvati.Se numeste %1.")
        .arg(QLatin1String(file));
}

class UpdaterWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(UpdaterWindowTest, TestThenUpdateOnAnOldDatabase)
{
    const WindowCase& c = GetParam();
    testsupport::TempWorkdir dir;
    const QString live = currentDatabase(dir, c);
    exec(live, {});
    platform::Database::open(live)->exec(
        QStringLiteral("DROP TABLE %1").arg(platform::quoteIdentifier(c.probeTable)));

    RecordingState s;
    std::unique_ptr<QWidget> window(c.make(dir.path(), s.state));
    window->show();
    EXPECT_EQ(window->windowTitle(), c.caption);
    auto* text1 = window->findChild<QTextEdit*>("Text1");
    ASSERT_TRUE(text1);
    EXPECT_TRUE(text1->isReadOnly());
    EXPECT_EQ(window->findChild<QGroupBox*>("Frame1") != nullptr, c.debtCheck);
    auto* test = window->findChild<QPushButton*>("Command3");
    auto* update = window->findChild<QPushButton*>("Command1");
    ASSERT_TRUE(test && update && window->findChild<QPushButton*>("Command2"));

    platform::ScriptedMessages messages;
    test->click();
    EXPECT_EQ(s.state.updateNeeded, 1);
    update->click();
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[0].text, needs(c.needsText));
    EXPECT_EQ(messages.shown()[0].title, c.title);
    EXPECT_EQ(messages.shown()[1].text, "**OPERATIUNE EXECUTATA**");
    EXPECT_EQ(messages.shown()[1].title, "VERIFICARE");
    EXPECT_EQ(messages.shown()[2].text, "Totul este OK . ");
    EXPECT_EQ(messages.shown()[2].title, c.title);
    EXPECT_TRUE(hasTable(live, c.probeTable));
    EXPECT_TRUE(dir.exists(migrationCopy(c)));
    // Neither the database nor its migration copy left a lock file beside it.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden).isEmpty());

    if (c.closesAfterUpdate) {
        EXPECT_EQ(s.ends, 1);
        EXPECT_FALSE(window->isVisible());
        return;
    }
    EXPECT_EQ(s.ends, 0);
    EXPECT_EQ(s.state.updateNeeded, 0);
    if (QString(c.name) == "Form5")
        EXPECT_EQ(update->text(), "EXECUTA UPDATE-END");
    else
        EXPECT_EQ(update->text(), "EXECUTA UPDATE");
    // The name read out for the button is the caption on screen.
    EXPECT_EQ(update->accessibleName(), update->text());
    window->findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(s.ends, 1);
}

const WindowCase kWindows[] = {
    WindowCase{"Form7", maker<updater::Form7>(), "update baza de date TALMER", "TALMER.MDB",
               "TALMER.MCO", nullptr, "TOTALIZARI", "VERIFICARE", "TALMER.mdb", true, false},
    WindowCase{"Form8", maker<updater::Form8>(), "update baza de date ZOLPEN", "ZOLPEN.MDB",
               "ZOLPEN.MCO", &common::PawnShopSchema(), "CASA", "VERIFICARE", "ZOLPEN.mdb", true,
               false},
    WindowCase{"Form6", maker<updater::Form6>(), "update baza de date gestiune comerciala",
               "ZUMP.MDB", "ZUMPTERA.MCO", &common::CommercialSchema(), "BANCA_AN",
               "GESTIUNE COMERCIALA", "ZUMP.mdb", false, false},
    WindowCase{"Form61", maker<updater::Form61>(), "update baza de date gestiune comerciala",
               "ZUMP.MDB", "ZUMPTERA.MCO", &common::CommercialSchema(), "RAPOARTE",
               "GESTIUNE COMERCIALA", "ZUMP.mdb", false, true},
    WindowCase{"Form5", maker<updater::Form5>(), "update baza de date gestiune de intreprindere",
               "TIRBALONE.MDB", "TIRBALONE.MCO", &common::EnterpriseSchema(), "MARFA_DET",
               "GESTIUNE DE INTREPRINDERE", "tirbalone.mdb", false, false},
    WindowCase{"Form51", maker<updater::Form51>(), "update baza de date gestiune de intreprindere",
               "TIRBALONE.MDB", "TIRBALONE.MCO", &common::EnterpriseSchema(), "IESIRI",
               "GESTIUNE DE INTREPRINDERE", "tirbalone.mdb", false, true},
};

std::string windowName(const ::testing::TestParamInfo<WindowCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, UpdaterWindowTest, ::testing::ValuesIn(kWindows), windowName);

// A write by a program outside the suite large enough that its pages reach the file
// before it commits.
const char* const kSpillingWrite =
    "CREATE TABLE OUTSIDE_WORK (X TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
    "i + 1 FROM n WHERE i < 2000) INSERT INTO OUTSIDE_WORK SELECT printf('%0500d', i) FROM n";
const QString kInUseText =
    QStringLiteral("Baza de date NU este alocata exclusiv acestui proces. Operatiune abandonata.");

// A row in every table of the database, so that an update run on it shows in its rows.
void fillEveryTable(const QString& path)
{
    auto db = platform::Database::open(path);
    QStringList tables;
    {
        auto st = db->prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (st.step())
            tables << st.text(0);
    }
    for (const QString& t : tables)
        db->exec("INSERT INTO " + platform::quoteIdentifier(t) + " DEFAULT VALUES");
}

// Another program holding a database of the current structure while the window's test
// reads it. A writer whose changes are still in its cache leaves the description readable:
// the test finds the database current. A writer whose pages reached the file, or an
// operation replacing the database, keeps it from being read past the busy timeout: the
// test says the database is in use and sets no flag. Either way the update pressed once
// the other program is done has nothing to run, and the database keeps every row.
class UpdaterWindowBusyTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(UpdaterWindowBusyTest, AnotherProgramsHoldNeverAsksForTheUpdate)
{
    const WindowCase& c = GetParam();
    struct Hold {
        const char* name;
        std::function<std::shared_ptr<void>(const QString& live)> take;
        bool busy;
    };
    const Hold holds[] = {
        {"a writer whose changes are in its cache",
         [](const QString& live) -> std::shared_ptr<void> {
             std::shared_ptr<platform::Database> db = platform::Database::open(live);
             db->exec("BEGIN IMMEDIATE; CREATE TABLE OUTSIDE_WORK (X TEXT)");
             return db;
         },
         false},
        {"an outside writer whose pages reached the file",
         [](const QString& live) -> std::shared_ptr<void> {
             auto writer = std::make_shared<testsupport::OutsideWriter>(live, kSpillingWrite);
             EXPECT_TRUE(writer->held());
             return writer;
         },
         true},
        {"an operation replacing the database",
         [](const QString& live) -> std::shared_ptr<void> {
             auto lock = std::make_shared<platform::FileLock>(live, platform::FileLock::Kind::Exclusive);
             EXPECT_TRUE(lock->exclusive());
             return lock;
         },
         true},
    };
    testsupport::TempWorkdir dir;
    const QString live = currentDatabase(dir, c);
    fillEveryTable(live);
    const QStringList before = testsupport::databaseContents(live);
    const QString copy = migrationCopy(c);
    testsupport::ShortBusyTimeout shortWait;

    for (const Hold& h : holds) {
        SCOPED_TRACE(h.name);
        RecordingState s;
        std::unique_ptr<QWidget> window(c.make(dir.path(), s.state));
        window->show();
        platform::ScriptedMessages messages;
        {
            const auto hold = h.take(live);
            window->findChild<QPushButton*>("Command3")->click();
        }
        EXPECT_EQ(messages.texts(),
                  QStringList{h.busy ? kInUseText : "Baza de date este modificata conform acestor cerinte."});
        EXPECT_EQ(messages.shown().value(0).title, c.title);
        if (h.busy) {
            EXPECT_FALSE(s.state.updateNeeded.has_value());
            EXPECT_EQ(s.state.testDone, 0);
        } else {
            EXPECT_EQ(s.state.updateNeeded, 0);
        }

        messages.clear();
        window->findChild<QPushButton*>("Command1")->click();
        EXPECT_EQ(messages.texts(), QStringList{"Nu a fost facut testul!!! sau nu este nevoie de update."});
        EXPECT_TRUE(testsupport::integrityOk(live));
        EXPECT_EQ(testsupport::databaseContents(live), before);
        EXPECT_FALSE(dir.exists(copy));
        EXPECT_EQ(s.ends, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, UpdaterWindowBusyTest, ::testing::ValuesIn(kWindows), windowName);

// The window's test only reads, and it reads tables only. A database of the current
// structure in WAL mode is found current, and its file keeps every byte, its header's
// journal mode (bytes 18 and 19: 2, 2) included. A journal a killed writer left is rolled
// back before the test reads. A view of the probe table's name over the
// table renamed shows the same columns, but it is no table: the update is needed.
class UpdaterWindowProbeTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(UpdaterWindowProbeTest, TheTestReadsTablesOnlyAndWritesNothing)
{
    const WindowCase& c = GetParam();
    testsupport::TempWorkdir dir;
    const QString live = currentDatabase(dir, c);
    exec(live, {"PRAGMA journal_mode=WAL"});
    const QByteArray before = dir.read(c.live);
    ASSERT_EQ(before.mid(18, 2), QByteArray("\x02\x02", 2));

    RecordingState s;
    std::unique_ptr<QWidget> window(c.make(dir.path(), s.state));
    window->show();
    platform::ScriptedMessages messages;
    window->findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Baza de date este modificata conform acestor cerinte."});
    EXPECT_EQ(s.state.updateNeeded, 0);
    EXPECT_EQ(dir.read(c.live).mid(18, 2), QByteArray("\x02\x02", 2));
    EXPECT_EQ(dir.read(c.live), before);

    // A program killed in a write that dropped the probe table left its journal: the test
    // reads the database as it was committed (the journal rolled back first), still current.
    const QString table = platform::quoteIdentifier(c.probeTable);
    exec(live, {});
    testsupport::leaveHotJournal(live, QStringLiteral("DROP TABLE %1; ").arg(table) + kSpillingWrite);
    messages.clear();
    window->findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Baza de date este modificata conform acestor cerinte."});
    EXPECT_EQ(s.state.updateNeeded, 0);
    EXPECT_FALSE(dir.exists(QString(c.live) + "-journal"));
    EXPECT_TRUE(testsupport::integrityOk(live));
    EXPECT_TRUE(hasTable(live, c.probeTable));

    const QString renamed = platform::quoteIdentifier(QString(c.probeTable) + "_TABEL");
    exec(live, {QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, renamed).toUtf8().constData(),
                QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(table, renamed).toUtf8().constData()});
    messages.clear();
    window->findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(messages.texts(), QStringList{needs(c.needsText)});
    EXPECT_EQ(s.state.updateNeeded, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, UpdaterWindowProbeTest, ::testing::ValuesIn(kWindows), windowName);

// A database that cannot be read (its list of tables damaged on the disk) tells nothing of
// its structure: the window's test shows the failure and sets no flag, never asks for an
// update, and the update pressed next runs nothing. The file stays as it was.
class UpdaterWindowDamagedTest : public ::testing::TestWithParam<WindowCase> {};

void expectFailedTestAndNothingRun(const WindowCase& c, const testsupport::TempWorkdir& dir)
{
    const QByteArray before = dir.read(c.live);
    RecordingState s;
    std::unique_ptr<QWidget> window(c.make(dir.path(), s.state));
    window->show();
    platform::ScriptedMessages messages;
    window->findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
    EXPECT_EQ(messages.shown().value(0).title, c.title);
    EXPECT_FALSE(s.state.updateNeeded.has_value());
    EXPECT_EQ(s.state.testDone, 0);

    messages.clear();
    window->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Nu a fost facut testul!!! sau nu este nevoie de update."});
    EXPECT_EQ(dir.read(c.live), before);
    EXPECT_FALSE(dir.exists(migrationCopy(c)));
    EXPECT_EQ(s.ends, 0);
}

TEST_P(UpdaterWindowDamagedTest, ADamagedDatabaseIsAFailureNeverAnUpdate)
{
    const WindowCase& c = GetParam();
    testsupport::TempWorkdir dir;
    testsupport::damageTableList(currentDatabase(dir, c));
    expectFailedTestAndNothingRun(c, dir);
}

INSTANTIATE_TEST_SUITE_P(Windows, UpdaterWindowDamagedTest, ::testing::ValuesIn(kWindows), windowName);

// A live table the template has no place for, holding data: the user's own table, or the
// base table of the probe's table left under another name when that one is a view. Every
// window's update refuses the template, naming the table under the missing-file text, and
// changes nothing; a template that is missing keeps the missing-file text alone.
class UpdaterWindowWithoutPlaceTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(UpdaterWindowWithoutPlaceTest, TheTableTheTemplateLacksIsNamed)
{
    const WindowCase& c = GetParam();
    const QString probe = platform::quoteIdentifier(c.probeTable);
    const QString base = QLatin1String(c.probeTable) + QStringLiteral("_VECHE");
    const struct {
        const char* name;
        std::vector<QString> onLive;
        bool removeTemplate;
        QStringList named;
    } cases[] = {
        {"the user's own table",
         {"DROP TABLE " + probe, "CREATE TABLE NOTITE (TEXT TEXT(50))",
          "INSERT INTO NOTITE VALUES ('de sunat furnizorul')"},
         false,
         {"NOTITE"}},
        {"the base table of a view",
         {"ALTER TABLE " + probe + " RENAME TO " + platform::quoteIdentifier(base),
          "INSERT INTO " + platform::quoteIdentifier(base) + " DEFAULT VALUES",
          "CREATE VIEW " + probe + " AS SELECT * FROM " + platform::quoteIdentifier(base)},
         false,
         {base}},
        {"no template", {"DROP TABLE " + probe}, true, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        testsupport::TempWorkdir dir;
        const QString live = currentDatabase(dir, c);
        {
            auto db = platform::Database::open(live);
            for (const QString& sql : k.onLive)
                db->exec(sql);
        }
        if (k.removeTemplate)
            dir.remove(c.templateFile);
        const QByteArray before = dir.read(c.live);

        RecordingState s;
        std::unique_ptr<QWidget> window(c.make(dir.path(), s.state));
        window->show();
        platform::ScriptedMessages messages;
        window->findChild<QPushButton*>("Command3")->click();
        ASSERT_EQ(s.state.updateNeeded, 1);
        messages.clear();
        window->findChild<QPushButton*>("Command1")->click();
        const QString missing =
            QStringLiteral("A fost detectata lipsa unui fisier (sau mai multe)!!  Operatiune abandonata.");
        EXPECT_EQ(messages.texts().join('|'),
                  k.named.isEmpty() ? missing
                                    : missing + QStringLiteral("\nTabele si campuri fara loc in noua "
                                                               "structura:\n") +
                                          k.named.join('\n'));
        EXPECT_EQ(messages.shown().value(0).title, "VERIFICARE");
        EXPECT_EQ(dir.read(c.live), before);
        EXPECT_EQ(s.state.updateNeeded, 1);
        EXPECT_EQ(s.ends, 0);
        EXPECT_TRUE(window->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, UpdaterWindowWithoutPlaceTest, ::testing::ValuesIn(kWindows), windowName);

// A template that would lose live data: a table or a column of the copy list that holds
// data and has no place in it, or rows its table refuses (here a unique index over values
// the live rows repeat). Every product's window names what would be lost and changes
// nothing: the database stays as it was, the update stays needed, the window stays open.
TEST(UpdaterWindowLoss, ATemplateThatWouldLoseDataChangesNothing)
{
    struct Product {
        const char* name;
        std::function<QWidget*(const QString&, updater::UpdaterState&)> make;
        const char* live;
        const char* templateFile;
        const common::DatabaseDef* schema;  // null: the accounting database of the folder
        const char* probeTable;
        const char* table;   // a table of the copy list whose rows carry data
        const char* column;  // a column of it holding one value twice
    };
    const Product products[] = {
        {"Form7", maker<updater::Form7>(), "TALMER.MDB", "TALMER.MCO", nullptr, "TOTALIZARI",
         "MARTIE_JUR", "EXPLIC"},
        {"Form8", maker<updater::Form8>(), "ZOLPEN.MDB", "ZOLPEN.MCO", &common::PawnShopSchema(),
         "CASA", "ZOLPEN", "NUME"},
        {"Form6", maker<updater::Form6>(), "ZUMP.MDB", "ZUMPTERA.MCO", &common::CommercialSchema(),
         "BANCA_AN", "INCASARI", "CLIENT"},
        {"Form5", maker<updater::Form5>(), "TIRBALONE.MDB", "TIRBALONE.MCO",
         &common::EnterpriseSchema(), "MARFA_DET", "DATORII", "FUR"},
    };
    const QString missing =
        QStringLiteral("A fost detectata lipsa unui fisier (sau mai multe)!!  Operatiune abandonata.");
    struct Fault {
        const char* name;
        const char* onTemplate;  // %1 the table, %2 the column
        const char* refusedRows;  // null: the missing-file message, naming `withoutPlace`
        const char* withoutPlace;  // %1 the table, %2 the column
    };
    const Fault faults[] = {
        {"a table", "DROP TABLE %1", nullptr, "%1"},
        {"a column", "ALTER TABLE %1 DROP COLUMN %2", nullptr, "%1.%2"},
        {"refused rows", "CREATE UNIQUE INDEX UNIC ON %1 (%2)", "%1: 1 randuri", nullptr},
    };
    for (const Product& p : products) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(p.name) + ", " + f.name);
            testsupport::TempWorkdir dir;
            const QString live = currentDatabase(dir, p);
            const QString table = platform::quoteIdentifier(p.table);
            const QString column = platform::quoteIdentifier(p.column);
            {
                auto db = platform::Database::open(live);
                db->exec(QStringLiteral("DROP TABLE %1").arg(platform::quoteIdentifier(p.probeTable)));
                db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('Ionescu'), ('Ionescu')")
                             .arg(table, column));
            }
            platform::Database::open(dir.file(p.templateFile))
                ->exec(QString::fromLatin1(f.onTemplate)
                           .replace(QLatin1String("%1"), table)
                           .replace(QLatin1String("%2"), column));
            const QByteArray before = dir.read(p.live);

            RecordingState s;
            std::unique_ptr<QWidget> window(p.make(dir.path(), s.state));
            window->show();
            platform::ScriptedMessages messages;
            window->findChild<QPushButton*>("Command3")->click();
            ASSERT_EQ(s.state.updateNeeded, 1);
            messages.clear();
            window->findChild<QPushButton*>("Command1")->click();
            const QString expected =
                f.refusedRows
                    ? QStringLiteral("Unele valori ale bazei de date nu incap in noua structura:\n"
                                     "%1\nBaza de date a ramas neschimbata. Operatiune abandonata.")
                          .arg(QString::fromLatin1(f.refusedRows).arg(QLatin1String(p.table)))
                    : missing + QStringLiteral("\nTabele si campuri fara loc in noua structura:\n") +
                          QString::fromLatin1(f.withoutPlace)
                              .replace(QLatin1String("%1"), QLatin1String(p.table))
                              .replace(QLatin1String("%2"), QLatin1String(p.column));
            EXPECT_EQ(messages.texts(), QStringList{expected});
            EXPECT_EQ(messages.shown().value(0).title, "VERIFICARE");
            EXPECT_EQ(dir.read(p.live), before);
            EXPECT_EQ(s.state.updateNeeded, 1);
            EXPECT_EQ(s.ends, 0);
            EXPECT_TRUE(window->isVisible());
        }
    }
}

// An enterprise database of the current structure, brought there long ago by the first
// window, whose sale lines still carry the marker; the enterprise program has since filled
// the tables and fields that only the first window's list carries. The second window's test
// asks for the update for the marked lines: the update fills their agents, in place, and
// every other table keeps its rows.
// The enterprise database of the current structure whose sale lines still carry the
// marker (documents 5, 6 and 5 again; only document 5 has a receivable, by "Ion"), with
// rows in tables and fields that only the first window's list carries. Returns it.
QString markedEnterprise(const testsupport::TempWorkdir& dir)
{
    installTemplate(dir, "TIRBALONE.MCO");
    const QString live = dir.file("TIRBALONE.MDB");
    makeDatabase(common::EnterpriseSchema(), live,
                 {"INSERT INTO IESIRI (NRINIE, AGENT) VALUES (5, '\\/'), (6, '\\/'), (5, '\\/')",
                  "INSERT INTO INCASARI (NRNIR, AGENT) VALUES (5, 'Ion')",
                  "INSERT INTO DEVIZ_SERV (NRDEVIZ, SERVICIU) VALUES (1, 'revizie'), (2, 'vopsit')",
                  "INSERT INTO AGENT (AGENT, CODAGENT) VALUES ('Ion', 'A1'), ('Dan', 'A2')",
                  "INSERT INTO MARFA_DET VALUES ('M', 'detaliu', 'c')",
                  "INSERT INTO STOC_MIN VALUES ('M', 2)",
                  "INSERT INTO DEVIZ_COMP (NRDEVIZ, MARF) VALUES (1, 'ulei')",
                  "INSERT INTO CLIENT (CLIENT, TER_PLATA) VALUES ('CL', 30)",
                  "INSERT INTO INTRARI (NRINIE, NRAVIZ) VALUES (1, 7)",
                  "INSERT INTO MISC_INTERNA (MARF, PVANZ) VALUES ('M', 12.5)",
                  "INSERT INTO AV_EXP (NRINIE, AGENT) VALUES (1, 'Ion')"});
    return live;
}

TEST(Form51Update, ADatabaseOfTheCurrentStructureOnlyHasItsAgentsFilled)
{
    testsupport::TempWorkdir dir;
    const QString live = markedEnterprise(dir);
    const QStringList kept = {"DEVIZ_SERV", "AGENT",   "MARFA_DET",    "STOC_MIN", "DEVIZ_COMP",
                              "CLIENT",     "INTRARI", "MISC_INTERNA", "AV_EXP",   "INCASARI"};
    QMap<QString, QStringList> before;
    for (const QString& t : kept)
        before.insert(t, rows(live, t, "*"));

    RecordingState s;
    updater::Form51 form(dir.path(), s.state);
    form.show();
    platform::ScriptedMessages messages;
    form.findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(s.state.updateNeeded, 1);
    form.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(messages.texts(), (QStringList{needs("tirbalone.mdb"), "**OPERATIUNE EXECUTATA**",
                                             "Totul este OK . "}));
    for (const QString& t : kept)
        EXPECT_EQ(rows(live, t, "*"), before.value(t)) << t.toStdString();
    EXPECT_EQ(rows(live, "IESIRI", "NRINIE, AGENT"), (QStringList{"5|Ion", "6|NECUNOSCUT", "5|Ion"}));
    EXPECT_FALSE(dir.exists("TIRBALONE.TMP"));  // no migration copy was made

    // The database needs nothing more.
    messages.clear();
    form.findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(s.state.updateNeeded, 0);
    form.findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(s.ends, 1);
}

// The second window's test also reads whether the sale lines still wait for their agents:
// sale lines that cannot be read (their table damaged on the disk) are a failure of the
// test, never a fill owed.
TEST(Form51Update, SaleLinesThatCannotBeReadAreAFailureNeverAnOwedFill)
{
    testsupport::TempWorkdir dir;
    testsupport::damageTable(markedEnterprise(dir), "IESIRI");
    for (const WindowCase& c : kWindows)
        if (QLatin1String(c.name) == QLatin1String("Form51"))
            expectFailedTestAndNothingRun(c, dir);
}

// The second window reads the structure again at the press: a database another program
// holds past the busy timeout is in use, never a database to migrate, even when that
// program is done a moment later (before a migration would have read the database). Once
// it is done, the press fills the owed agents in place.
TEST(Form51Update, ADatabaseHeldAtThePressIsInUseAndNeverMigrated)
{
    testsupport::TempWorkdir dir;
    const QString live = markedEnterprise(dir);
    const QStringList before = testsupport::databaseContents(live);
    const int busyMs = 1000;
    testsupport::ShortBusyTimeout shortWait(busyMs);

    RecordingState s;
    updater::Form51 form(dir.path(), s.state);
    form.show();
    platform::ScriptedMessages messages;
    form.findChild<QPushButton*>("Command3")->click();
    ASSERT_EQ(s.state.updateNeeded, 1);  // the lines wait for their agents
    messages.clear();
    {
        testsupport::OutsideWriter writer(live, kSpillingWrite);
        ASSERT_TRUE(writer.held());
        // The writer is done as soon as the press has given up its wait: a wait after
        // that (a migration reading the database) finds the database free.
        testsupport::WaitsRunOut waits;
        const platform::BetweenTries between([&](int ms) {
            if (waits.count() > 0)
                writer.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
        form.findChild<QPushButton*>("Command1")->click();
        EXPECT_EQ(waits.count(), 1);
    }
    EXPECT_EQ(messages.texts(), QStringList{kInUseText});
    EXPECT_EQ(messages.shown().value(0).title, "VERIFICARE");
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_TRUE(testsupport::integrityOk(live));
    EXPECT_EQ(testsupport::databaseContents(live), before);
    EXPECT_FALSE(dir.exists("TIRBALONE.TMP"));

    messages.clear();
    form.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(messages.texts(), (QStringList{"**OPERATIUNE EXECUTATA**", "Totul este OK . "}));
    EXPECT_EQ(rows(live, "IESIRI", "NRINIE, AGENT"), (QStringList{"5|Ion", "6|NECUNOSCUT", "5|Ion"}));
    EXPECT_EQ(rows(live, "DEVIZ_SERV", "NRDEVIZ, SERVICIU"), (QStringList{"1|revizie", "2|vopsit"}));
    EXPECT_FALSE(dir.exists("TIRBALONE.TMP"));
}

// An old enterprise database brought to the current structure by the first window: its
// sale lines wait for their agents. The enterprise program then records sales with the
// agents the user chose. The second window's test and update fill the waiting lines and
// leave the chosen agents as they are.
TEST(Form51Update, TheFillKeepsTheAgentsOfLinesRecordedSinceTheFirstWindow)
{
    testsupport::TempWorkdir dir;
    installTemplate(dir, "TIRBALONE.MCO");
    const QString live = dir.file("TIRBALONE.MDB");
    makeDatabase(common::EnterpriseSchema(), live,
                 {"DROP TABLE MARFA_DET", "DROP TABLE IESIRI",
                  "CREATE TABLE IESIRI (NRINIE LONG, CANT DOUBLE)",
                  "INSERT INTO IESIRI VALUES (5, 1), (6, 2)",
                  "INSERT INTO INCASARI (NRNIR, AGENT) VALUES (5, 'Ion'), (7, 'Dan')"});
    RecordingState s;
    platform::ScriptedMessages messages;
    {
        updater::Form5 first(dir.path(), s.state);
        first.show();
        first.findChild<QPushButton*>("Command3")->click();
        first.findChild<QPushButton*>("Command1")->click();
        ASSERT_EQ(rows(live, "IESIRI", "NRINIE, AGENT"), (QStringList{"5|\\/", "6|\\/"}));
    }
    exec(live, {"INSERT INTO IESIRI (NRINIE, AGENT) VALUES (7, 'ION'), (8, 'ION')"});

    updater::Form51 second(dir.path(), s.state);
    second.show();
    messages.clear();
    second.findChild<QPushButton*>("Command3")->click();
    second.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(messages.texts(), (QStringList{needs("tirbalone.mdb"), "**OPERATIUNE EXECUTATA**",
                                             "Totul este OK . "}));
    EXPECT_EQ(rows(live, "IESIRI", "NRINIE, AGENT"),
              (QStringList{"5|Ion", "6|NECUNOSCUT", "7|ION", "8|ION"}));
}

// The enterprise update names each table on its button as it is copied, and the end: each
// caption is on the screen when the update goes on (here: when its messages come).
TEST(Form5Progress, TheCaptionOnScreenIsTheCaptionSet)
{
    testsupport::TempWorkdir dir;
    const QString live = dir.file("TIRBALONE.MDB");
    installTemplate(dir, "TIRBALONE.MCO");
    makeDatabase(common::EnterpriseSchema(), live);
    platform::Database::open(live)->exec(QStringLiteral("DROP TABLE \"MARFA_DET\""));

    RecordingState s;
    updater::Form5 form(dir.path(), s.state);
    form.show();
    testsupport::pumpEvents();
    auto* update = form.findChild<QPushButton*>("Command1");
    testsupport::ScreenAtMessage messages;
    form.findChild<QPushButton*>("Command3")->click();
    testsupport::pumpEvents();
    messages.clear();
    messages.button = update;
    update->click();
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.captions[0].endsWith("-OK")) << messages.captions[0].toStdString();
    EXPECT_EQ(messages.captions[1], "EXECUTA UPDATE-END");
    EXPECT_EQ(messages.names, messages.captions);
    for (int i = 0; i < messages.captions.size(); ++i) {
        update->setText(messages.captions[i]);
        testsupport::pumpEvents();
        EXPECT_EQ(messages.shots[i], testsupport::onScreen(update)) << messages.captions[i].toStdString();
    }
    form.findChild<QPushButton*>("Command2")->click();
}

TEST(UpdaterStartTest, ShowsTheAccountingWindowAndItsClosingEndsTheProgram)
{
    testsupport::TempWorkdir dir;
    RecordingState s;
    QWidget* form = updater::StartUpdaterFor(dir.path(), s.state, {});
    ASSERT_TRUE(qobject_cast<updater::Form7*>(form));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(s.state.updateNeeded.has_value());
    EXPECT_EQ(s.state.testDone, 0);
    form->close();  // the title bar's close box
    EXPECT_EQ(s.ends, 1);
    testsupport::pumpEvents();  // the window deletes itself
}

TEST(UpdaterStartTest, ADebtCheckWindowsTestClearsItsMismatchFlag)
{
    testsupport::TempWorkdir dir(false);
    RecordingState s;
    updater::Form61 form(dir.path(), s.state);
    form.setMismatchFound(1);
    platform::ScriptedMessages messages;
    form.findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(form.mismatchFound(), 0);
    EXPECT_EQ(s.state.testDone, 1);
    EXPECT_EQ(s.state.updateNeeded, 1);  // no ZUMP.MDB
    EXPECT_FALSE(dir.exists("ZUMP.MDB"));
}

}  // namespace
