// The pawn-shop and commercial-management updates: their probes, and migrations of small
// old databases with the running balances rebuilt and every table and field carried.
#include "fixtures.h"

#include "common/schema_products.h"
#include "platform/messages.h"
#include "platform/text_decoding.h"
#include "updater/accounting/profiles.h"
#include "updater/accounting/update_run.h"
#include "updater/commercial/commercial_profiles.h"
#include "updater/enterprise/enterprise_profiles.h"
#include "updater/accounting/form8.h"
#include "updater/commercial/form6.h"

#include <QPushButton>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace updatertest;
using updater::ExecuteUpdate;
using updater::ProbeResult;
using updater::ReadProbe;
using updater::TestUpdateNeeded;
using updater::UpdateResult;

// For every updater window, a database freshly made from the matching schema must satisfy its
// probe. Form6 and Form61 share the commercial schema, and Form5 and Form51 share the enterprise
// schema.
TEST(ProbeTest, ADatabaseOfTheCurrentTemplatePassesEveryWindowsProbe)
{
    struct Case {
        const char* name;
        const updater::UpdaterProfile& profile;
        const common::DatabaseDef& schema;
    };
    const Case cases[] = {
        {"Form8", updater::PawnShopUpdaterProfile(), common::PawnShopSchema()},
        {"Form6", updater::CommercialUpdaterProfile(), common::CommercialSchema()},
        {"Form61", updater::SecondCommercialUpdaterProfile(), common::CommercialSchema()},
        {"Form5", updater::EnterpriseUpdaterProfile({}), common::EnterpriseSchema()},
        {"Form51", updater::SecondEnterpriseUpdaterProfile(), common::EnterpriseSchema()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir(false);
        // The profile's liveFile names the database that the probe opens in the folder.
        const QString live = dir.file(c.profile.migration.liveFile);
        makeDatabase(c.schema, live);
        // The probe value must be one that the template's column takes.
        EXPECT_EQ(ReadProbe(dir.path(), c.profile.migration.liveFile, c.profile.probe),
                  ProbeResult::Passes);
        // The probe's table is still empty afterwards, so whatever the probe writes is not kept.
        EXPECT_TRUE(rows(live, c.profile.probe.table, "*").isEmpty());
    }
}

TEST(PawnShopUpdateTest, ProbeNeedsTheFieldAndStoresNoRow)
{
    testsupport::TempWorkdir dir(false);
    const auto& profile = updater::PawnShopUpdaterProfile();
    const QString live = dir.file("ZOLPEN.MDB");
    // With no database file the probe fails, and it must not create the file while trying.
    EXPECT_EQ(ReadProbe(dir.path(), "ZOLPEN.MDB", profile.probe), ProbeResult::Fails);  // no database
    EXPECT_FALSE(dir.exists("ZOLPEN.MDB"));

    makeDatabase(common::PawnShopSchema(), live, {"INSERT INTO CASA (DEBIT) VALUES (1)"});
    RecordingState s;
    platform::ScriptedMessages messages;
    // On the current layout no update is needed; for this profile testDone stays 0.
    TestUpdateNeeded(dir.path(), profile, s.state);
    EXPECT_EQ(s.state.updateNeeded, 0);
    EXPECT_EQ(s.state.testDone, 0);
    // The row written before the probe is unchanged, its ORDINEA still null.
    EXPECT_EQ(rows(live, "CASA", "DEBIT, ORDINEA"), QStringList{"1.0|~"});

    // Recreating CASA without the probed field makes the probe fail, so the update is marked
    // needed and the two messages are shown.
    exec(live, {"DROP TABLE CASA", "CREATE TABLE CASA (DATTA DATETIME, DEBIT DOUBLE)"});
    TestUpdateNeeded(dir.path(), profile, s.state);
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Baza de date este modificata conform acestor cerinte.",
                           "Aplicatia a detectat ca aveti nevoie de modificarea bazei de date.Pentru "
                           "orice eventualitate va rog sa o salvati.Se numeste ZOLPEN.mdb."}));
}

TEST(PawnShopUpdateTest, MigrationRebuildsTheCashBookAndSkipsAMissingTable)
{
    testsupport::TempWorkdir dir(false);
    // The migration builds the new database from this template, so it is copied in before the run.
    installTemplate(dir, "ZOLPEN.MCO");
    const QString live = dir.file("ZOLPEN.MDB");
    {
        auto db = platform::Database::create(live);
        db->exec("CREATE TABLE ZOLPEN (NR_CONTRACT LONG, NUME TEXT(50), SUMA DOUBLE)");
        db->exec("INSERT INTO ZOLPEN VALUES (7, 'Ionescu', 300), (8, NULL, 150)");
        // The old book is named in lower case, and its SOLD values of 999 are stale, so any
        // correct result proves they were recomputed.
        db->exec("CREATE TABLE casa (DATTA DATETIME, EXPLICATII TEXT(50), DEBIT DOUBLE, CREDIT DOUBLE, "
                 "SOLD DOUBLE)");
        db->exec("INSERT INTO casa VALUES ('2026-01-02','a',100,0,999), ('2026-01-03','b',0,30,999), "
                 "('2026-01-04','c',20.5,0,999)");
        db->exec("CREATE TABLE MATERIALE (DATTA DATETIME, NR_CONTRACT LONG, BUN TEXT(50))");
        db->exec("INSERT INTO MATERIALE VALUES ('2026-01-02', 7, 'inel')");
    }
    RecordingState s;
    // ExecuteUpdate acts only when updateNeeded is set; without it the run is NotRun, as the
    // commercial test shows.
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    EXPECT_EQ(ExecuteUpdate(dir.path(), updater::PawnShopUpdaterProfile(), s.state),
              UpdateResult::Completed);
    EXPECT_EQ(messages.texts(), (QStringList{"**OPERATIUNE EXECUTATA**", "Totul este OK . "}));
    // TIP is absent from the old table, so it arrives null in every carried row.
    EXPECT_EQ(rows(live, "ZOLPEN", "NR_CONTRACT, NUME, SUMA, TIP"),
              (QStringList{"7|Ionescu|300.0|~", "8|~|150.0|~"}));
    // SOLD is rebuilt as a running balance in row order: 100−0=100, 100+0−30=70, 70+20.5=90.5.
    // ORDINEA numbers the rows 1 to 3, and the lower-case casa is matched to CASA.
    EXPECT_EQ(rows(live, "CASA", "DATTA, EXPLICATII, SOLD, ORDINEA"),
              (QStringList{"2026-01-02|a|100.0|1", "2026-01-03|b|70.0|2", "2026-01-04|c|90.5|3"}));
    // DISPOZITII did not exist in the old file; it comes from the template, empty, and the update
    // still completes.
    EXPECT_TRUE(rows(live, "DISPOZITII", "*").isEmpty());
    EXPECT_EQ(rows(live, "MATERIALE", "NR_CONTRACT, BUN, PU"), QStringList{"7|inel|~"});
    // ZOLPEN.TMP is left in the folder after a completed update.
    EXPECT_TRUE(dir.exists("ZOLPEN.TMP"));
}

TEST(PawnShopUpdateTest, OlderFormsOfAmountsAndDatesAreCarriedAndARefusedOneAbandons)
{
    testsupport::TempWorkdir dir(false);
    installTemplate(dir, "ZOLPEN.MCO");
    const QString live = dir.file("ZOLPEN.MDB");
    // makeLive rebuilds the file with every column as text; only the last row's CREDIT varies
    // between runs.
    auto makeLive = [&](const char* lastCredit) {
        QFile::remove(live);
        auto db = platform::Database::create(live);
        db->exec("CREATE TABLE casa (DATTA TEXT(20), EXPLICATII TEXT(50), DEBIT TEXT(20), "
                 "CREDIT TEXT(20))");
        // The amounts use a comma decimal and a dot for thousands, and the three dates use three
        // different written forms.
        db->prepare("INSERT INTO casa VALUES ('2024-02-01 00:00:00','a','1.000,00','0'), "
                    "('02.02.2024','b','0','12,5'), ('03/02/2024','c','0',?1)")
            .bind(1, QString::fromLatin1(lastCredit))
            .run();
    };

    makeLive("2,5");
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    EXPECT_EQ(ExecuteUpdate(dir.path(), updater::PawnShopUpdaterProfile(), s.state),
              UpdateResult::Completed);
    EXPECT_EQ(messages.texts(), (QStringList{"**OPERATIUNE EXECUTATA**", "Totul este OK . "}));
    // '1.000,00' becomes 1000.0 and '12,5' becomes 12.5, so SOLD runs 1000, 1000−12.5=987.5, then
    // 987.5−2.5=985.0. '02.02.2024' and '03/02/2024' are read day first.
    EXPECT_EQ(rows(live, "CASA", "DATTA, DEBIT, CREDIT, SOLD, ORDINEA"),
              (QStringList{"2024-02-01|1000.0|0.0|1000.0|1", "2024-02-02|0.0|12.5|987.5|2",
                           "2024-02-03|0.0|2.5|985.0|3"}));

    // "doi lei" is not a number, so the update is abandoned. The message counts the refused values
    // per table and column.
    makeLive("doi lei");
    // A byte snapshot of the file proves that the abandoned update left it exactly as it was.
    const QByteArray before = dir.read("ZOLPEN.MDB");
    s.state.updateNeeded = 1;
    messages.clear();
    EXPECT_EQ(ExecuteUpdate(dir.path(), updater::PawnShopUpdaterProfile(), s.state),
              UpdateResult::Abandoned);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Unele valori ale bazei de date nu incap in noua structura:\n"
                           "CASA.CREDIT: 1\n"
                           "Baza de date a ramas neschimbata. Operatiune abandonata."}));
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    // After the abandoned run the update is still marked needed, and the program is not ended.
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_EQ(s.ends, 0);
    EXPECT_EQ(dir.read("ZOLPEN.MDB"), before);
}

// An old pawn-shop database another program wrote: a name and a date as given.
void makeOldPawnShop(const testsupport::TempWorkdir& dir, const QByteArray& name, const QString& date)
{
    installTemplate(dir, "ZOLPEN.MCO");
    auto db = platform::Database::create(dir.file("ZOLPEN.MDB"));
    db->exec("CREATE TABLE ZOLPEN (NR_CONTRACT LONG, NUME TEXT(300))");
    // The name's bytes are bound as given, so bytes that are not UTF-8 reach the file as stored
    // text.
    db->prepare("INSERT INTO ZOLPEN VALUES (7, ?1)").bindText(1, name).run();
    db->exec("CREATE TABLE CASA (DATTA TEXT(40), EXPLICATII TEXT(50), DEBIT DOUBLE, CREDIT DOUBLE)");
    // The date is bound as a QString exactly as the case writes it.
    db->prepare("INSERT INTO CASA VALUES (?1, 'a', 100, 0)").bind(1, date).run();
}

// The pawn-shop window's test, which finds the update needed, then its update: the
// update's messages.
QStringList testAndUpdatePawnShop(const testsupport::TempWorkdir& dir)
{
    RecordingState s;
    // The unique_ptr deletes the window when the helper returns.
    std::unique_ptr<QWidget> window(new updater::Form8(dir.path(), s.state));
    window->show();
    platform::ScriptedMessages messages;
    // Command3 runs the window's test. The messages are then cleared, so only those of the update
    // (Command1) are returned.
    window->findChild<QPushButton*>("Command3")->click();
    EXPECT_EQ(s.state.updateNeeded, 1);
    messages.clear();
    window->findChild<QPushButton*>("Command1")->click();
    return messages.texts();
}

// A name of 300 characters in a column the template makes TEXT(255), written in
// Windows-1250 bytes (no UTF-8) or in UTF-8, with a leading U+FEFF too: each is cut to 255
// characters and counted, and the update completes. The code-page name is cut a byte a
// character and keeps its bytes as they were stored (a text, never decoded); the U+FEFF
// stays, one character of the 255.
TEST(PawnShopUpdateTest, ANameWiderThanItsColumnIsCutAndCountedInEitherEncoding)
{
    const QByteArray codePage = QByteArray(150, 'P') + QByteArray(150, char(0xBA));  // "Pş..."
    const QByteArray utf8 = QString(300, QChar(0x015F)).toUtf8();                   // "ş..."
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray codePageReadAsUtf8 =
        QByteArray("\x50\xC3\xAA\x55\x4E\x45\x41") + QByteArray(293, 'X') + QByteArray(7, char(0xAA));
    // In each case, stored is the exact byte sequence expected in the file. The UTF-8 cases hold
    // 255 two-byte characters, i.e. 510 bytes, and the U+FEFF case holds the mark plus 254
    // characters, which is 255 characters in all.
    const struct {
        const char* label;
        QByteArray name;
        QByteArray stored;
    } cases[] = {
        {"Windows-1250", codePage, codePage.left(255)},
        {"UTF-8", utf8, QString(255, QChar(0x015F)).toUtf8()},
        {"UTF-8 after U+FEFF", bom + QString(299, QChar(0x015F)).toUtf8(),
         bom + QString(254, QChar(0x015F)).toUtf8()},
        // "PĂŞUNEA..." in Windows-1250 whose first 255 bytes happen to be UTF-8 ("Pê..."):
        // the cut is stored as the UTF-8 of its characters, so it reads as the book held it.
        {"Windows-1250 whose cut would read as UTF-8", codePageReadAsUtf8,
         (QStringLiteral("PĂŞUNEA") + QString(248, u'X')).toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempWorkdir dir(false);
        makeOldPawnShop(dir, c.name, "2024-01-05");
        // On completion the truncation count is appended to the first message, with one name cut
        // in ZOLPEN.NUME.
        EXPECT_EQ(testAndUpdatePawnShop(dir),
                  (QStringList{"**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea campului:\n"
                               "ZOLPEN.NUME: 1",
                               "Totul este OK . "}));
        auto db = platform::Database::open(dir.file("ZOLPEN.MDB"), platform::Database::Mode::ReadOnly);
        auto name = db->prepare("SELECT NUME FROM ZOLPEN");
        ASSERT_TRUE(name.step());
        // The value must stay a text rather than become a blob, and its bytes must match the case
        // exactly.
        EXPECT_EQ(name.storageClass(0), platform::StorageClass::Text);
        EXPECT_EQ(name.stored(0).bytes.toHex(' '), c.stored.toHex(' '));
        // The read-back text equals the first 255 characters of the input as decodeStoredText
        // reads it, so the cut keeps what a reader saw.
        EXPECT_EQ(name.text(0), platform::decodeStoredText(c.name).left(255));
    }
}

// Dates as other programs write them, with a time of any precision, are each stored as
// the date they name, as "2024-01-05 10:30:00" is, and the update completes; a text that
// names no date refuses the update, naming it, and the database stays as it was.
TEST(PawnShopUpdateTest, ADateIsReadWhateverThePrecisionOfItsTime)
{
    const char* const refused = nullptr;
    // The table shows that slash dates are read day first, and that a PM marker with an hour over
    // 12 is refused. A month of 13, an hour of 25, text after Z and a dot without digits are also
    // refused.
    const struct {
        const char* written;
        const char* stored;
    } cases[] = {
        {"2024-01-05 10:30:00", "2024-01-05"},
        {"2024-01-05 10:30:00.000", "2024-01-05"},
        {"2024-01-05 10:30:00.123456", "2024-01-05"},
        {"2024-01-05T10:30:00", "2024-01-05"},
        {"2024-01-05T10:30:00Z", "2024-01-05"},
        {"2024-01-05T10:30:00.5Z", "2024-01-05"},
        {"2024-01-05T23:30:00+02:00", "2024-01-05"},
        {"05.01.2024 10:30", "2024-01-05"},
        {"2024-01-05 10:30:00 +02:00", "2024-01-05"},
        {"05.01.2024 10:30:00 +02:00", "2024-01-05"},
        {"2024-01-05 10:30:00 UTC", "2024-01-05"},
        {"2024-01-05 10:30:00+02:00", "2024-01-05"},
        {"1/5/2024 10:30:00 AM", "2024-05-01"},
        {"1/5/2024 13:30:00 PM", refused},
        {"2024-13-05", refused},
        {"abc", refused},
        {"2024-01-05 25:00", refused},
        {"2024-01-05T10:30:00Zulu", refused},
        {"2024-01-05 10:30:00.", refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        testsupport::TempWorkdir dir(false);
        makeOldPawnShop(dir, "Ionescu", QString::fromLatin1(c.written));
        // The snapshot lets the refused cases prove that the file was left untouched.
        const QByteArray before = dir.read("ZOLPEN.MDB");
        const QStringList texts = testAndUpdatePawnShop(dir);
        if (!c.stored) {
            EXPECT_EQ(texts, (QStringList{"Unele valori ale bazei de date nu incap in noua structura:\n"
                                          "CASA.DATTA: 1\n"
                                          "Baza de date a ramas neschimbata. Operatiune abandonata."}));
            EXPECT_EQ(dir.read("ZOLPEN.MDB"), before);
            continue;
        }
        EXPECT_EQ(texts, (QStringList{"**OPERATIUNE EXECUTATA**", "Totul este OK . "}));
        // The date is stored as text holding only the date. SOLD is 100 from the single debit, and
        // ORDINEA is 1.
        EXPECT_EQ(rows(dir.file("ZOLPEN.MDB"), "CASA", "typeof(DATTA), DATTA, SOLD, ORDINEA"),
                  QStringList{QStringLiteral("text|%1|100.0|1").arg(QLatin1String(c.stored))});
    }
}

// ZUMP.MDB of the current layout with a few rows in the books and the tables that the two
// commercial windows copy differently.
void makeCommercial(const QString& path)
{
    // The BANCA rows carry a stale SOLD of 5 and ORDINEA of 50 so that the rebuild is visible. The
    // RAPOARTE row checks that this table is carried too.
    makeDatabase(common::CommercialSchema(), path,
                 {"INSERT INTO BANCA (DAC, FUR, DEBIT, CREDIT, SOLD, ORDINEA) VALUES "
                  "('2026-01-02','F1',100,0,5,50), ('2026-01-03','F2',0,30.456,5,50), "
                  "('2026-01-04','F3',0.1,0,5,50)",
                  "INSERT INTO CASA (DEBIT, CREDIT, SOLD, ORDINEA) VALUES (0,12.345,1,1)",
                  "INSERT INTO CLIENT (CLIENT, AGENT, NR_MIJ, DATE_SUPLIMENTARE) VALUES "
                  "('C1','A1','B-01-XYZ',NULL)",
                  "INSERT INTO MARFA (DENUMIRE, PRETA, CODBARE) VALUES ('M1', 2.5, '5940001')",
                  "INSERT INTO BANCA_AN VALUES ('BCR','2026-01-01',1000,'5121')",
                  "INSERT INTO RAPOARTE (TEXT1) VALUES ('scratch')"});
}

TEST(CommercialUpdateTest, BothWindowsRebuildTheBooksAndCopyTheirOwnLists)
{
    struct Case {
        const char* name;
        const updater::UpdaterProfile& profile;
        QStringList client, marfa, bancaAn;
    };
    // The second window's list names fewer fields and tables: what both sides have is
    // carried all the same.
    const Case cases[] = {
        {"first window", updater::CommercialUpdaterProfile(), {"C1|A1|B-01-XYZ|~"}, {"M1|2.5|5940001"},
         {"BCR|1000.0"}},
        {"second window", updater::SecondCommercialUpdaterProfile(), {"C1|A1|B-01-XYZ|~"},
         {"M1|2.5|5940001"}, {"BCR|1000.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir(false);
        // Both commercial profiles migrate from the same ZUMPTERA.MCO template into ZUMP.MDB.
        installTemplate(dir, "ZUMPTERA.MCO");
        const QString live = dir.file("ZUMP.MDB");
        makeCommercial(live);
        RecordingState s;
        s.state.updateNeeded = 1;
        platform::ScriptedMessages messages;
        EXPECT_EQ(ExecuteUpdate(dir.path(), c.profile, s.state), UpdateResult::Completed);
        // Two messages are shown: the first titled VERIFICARE, whose text is not compared, and the
        // second the final OK.
        ASSERT_EQ(messages.shown().size(), 2);
        EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
        EXPECT_EQ(messages.shown()[1].title, "GESTIUNE COMERCIALA");
        EXPECT_EQ(messages.shown()[1].text, "Totul este OK . ");
        EXPECT_EQ(s.state.updateNeeded, 0);
        // The balance runs 100, 100−30.456=69.544, then +0.1, and is stored rounded to two
        // decimals: 69.54 and 69.64.
        EXPECT_EQ(rows(live, "BANCA", "FUR, SOLD, ORDINEA"),
                  (QStringList{"F1|100.0|1", "F2|69.54|2", "F3|69.64|3"}));
        // The one CASA row is 0−12.345, stored as −12.35.
        EXPECT_EQ(rows(live, "CASA", "SOLD, ORDINEA"), QStringList{"-12.35|1"});
        EXPECT_EQ(rows(live, "CLIENT", "CLIENT, AGENT, NR_MIJ, DATE_SUPLIMENTARE"), c.client);
        EXPECT_EQ(rows(live, "MARFA", "DENUMIRE, PRETA, CODBARE"), c.marfa);
        EXPECT_EQ(rows(live, "BANCA_AN", "DENUMIRE, SOLD_INITIAL"), c.bancaAn);
        EXPECT_EQ(rows(live, "RAPOARTE", "TEXT1"), QStringList{"scratch"});

        // A second press without a new test touches nothing.
        messages.clear();
        // A completed update reset updateNeeded to 0, so a second press is NotRun and only the
        // reminder message is shown.
        EXPECT_EQ(ExecuteUpdate(dir.path(), c.profile, s.state), UpdateResult::NotRun);
        EXPECT_EQ(messages.texts(),
                  QStringList{"Nu a fost facut testul!!! sau nu este nevoie de update."});
    }
}

TEST(CommercialUpdateTest, EachWindowProbesItsOwnTable)
{
    testsupport::TempWorkdir dir(false);
    const QString live = dir.file("ZUMP.MDB");
    // The two commercial profiles probe different tables. Without RAPOARTE the first still passes
    // while the second fails, and dropping BANCA_AN then fails the first.
    makeDatabase(common::CommercialSchema(), live, {"DROP TABLE RAPOARTE"});
    RecordingState s;
    platform::ScriptedMessages messages;
    TestUpdateNeeded(dir.path(), updater::CommercialUpdaterProfile(), s.state);
    EXPECT_EQ(s.state.updateNeeded, 0);
    EXPECT_EQ(s.state.testDone, 1);
    TestUpdateNeeded(dir.path(), updater::SecondCommercialUpdaterProfile(), s.state);
    EXPECT_EQ(s.state.updateNeeded, 1);
    exec(live, {"DROP TABLE BANCA_AN"});
    TestUpdateNeeded(dir.path(), updater::CommercialUpdaterProfile(), s.state);
    EXPECT_EQ(s.state.updateNeeded, 1);
    // Every probe message for these profiles carries the commercial title.
    for (const platform::Message& m : messages.shown())
        EXPECT_EQ(m.title, "GESTIUNE COMERCIALA");
    EXPECT_EQ(messages.shown().last().text,
              "Aplicatia a detectat ca aveti nevoie de modificarea bazei de date.Pentru orice "
              "eventualitate va rog sa o salvati.Se numeste ZUMP.mdb.");
}

TEST(CommercialUpdateTest, ADatabaseInUseIsReportedAndKept)
{
    testsupport::TempWorkdir dir(false);
    installTemplate(dir, "ZUMPTERA.MCO");
    const QString live = dir.file("ZUMP.MDB");
    makeCommercial(live);
    const QByteArray before = dir.read("ZUMP.MDB");
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    {
        // Keeping a connection open during the run makes the update abandon for lack of exclusive
        // use. The connection closes at the end of the block, before the file is compared.
        auto holder = platform::Database::open(live);
        EXPECT_EQ(ExecuteUpdate(dir.path(), updater::CommercialUpdaterProfile(), s.state),
                  UpdateResult::Abandoned);
    }
    EXPECT_EQ(messages.texts(),
              QStringList{"Baza de date NU este alocata exclusiv acestui proces. Operatiune abandonata."});
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_EQ(dir.read("ZUMP.MDB"), before);
}

}  // namespace

namespace {

// A book row whose balance the template refuses (a rule of its own against a balance below
// zero): that row keeps what it held, its balance and its order number both (the
// template's empty values), every other row gets its balance and order number,
// the walk going on from the refused row's balance, and the update completes. A refusal
// that loses the walk's transaction fails the update instead: nothing is installed and the
// update stays needed.
TEST(RunningBalanceInUpdate, ARefusedRowKeepsItsContentsOrTheUpdateFails)
{
    struct Case {
        const char* name;
        std::function<QWidget*(const QString&, updater::UpdaterState&)> make;
        const char* live;
        const char* templ;
        const common::DatabaseDef& schema;
        const char* book;
        // ABORT refuses only the row, while ROLLBACK also ends the walk's transaction.
        const char* refusal;  // RAISE(...) of the template's rule
        QStringList expected;  // SOLD|ORDINEA; empty: the update fails
    };
    // The factories let each case build its own window, either Form8 or Form6, over the folder and
    // the shared state.
    auto form8 = [](const QString& f, updater::UpdaterState& s) -> QWidget* { return new updater::Form8(f, s); };
    auto form6 = [](const QString& f, updater::UpdaterState& s) -> QWidget* { return new updater::Form6(f, s); };
    const Case cases[] = {
        {"pawn shop, row refused", form8, "ZOLPEN.MDB", "ZOLPEN.MCO", common::PawnShopSchema(), "CASA",
         "ABORT", {"100.0|1", "~|~", "20.0|3"}},
        {"commercial bank book, row refused", form6, "ZUMP.MDB", "ZUMPTERA.MCO",
         common::CommercialSchema(), "BANCA", "ABORT", {"100.0|1", "~|~", "20.0|3"}},
        {"pawn shop, transaction lost", form8, "ZOLPEN.MDB", "ZOLPEN.MCO", common::PawnShopSchema(),
         "CASA", "ROLLBACK", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir(false);
        installTemplate(dir, c.templ);
        const QString live = dir.file(c.live);
        makeDatabase(c.schema, live);
        // The three rows give running balances of 100, then 100−130=−30, which the rule refuses,
        // then −30+50=20. This is why the third row expects 20.0 with ORDINEA 3.
        exec(live, {QStringLiteral("INSERT INTO %1 (DEBIT, CREDIT) VALUES (100, 0), (0, 130), (50, 0)")
                        .arg(QLatin1String(c.book))
                        .toUtf8()
                        .constData()});
        // The rule is added to the template, not the live file, so it acts on the book table that
        // the migration builds from the template.
        exec(dir.file(c.templ),
             {QStringLiteral("CREATE TRIGGER below_zero BEFORE UPDATE OF SOLD ON %1 WHEN new.SOLD < 0 "
                             "BEGIN SELECT RAISE(%2, 'sold negativ'); END")
                  .arg(QLatin1String(c.book), QLatin1String(c.refusal))
                  .toUtf8()
                  .constData()});
        const QByteArray before = dir.read(c.live);
        RecordingState s;
        s.state.updateNeeded = 1;
        // updateNeeded is already 1, so pressing Command1 runs the update without a prior test.
        std::unique_ptr<QWidget> window(c.make(dir.path(), s.state));
        window->show();
        platform::ScriptedMessages messages;
        window->findChild<QPushButton*>("Command1")->click();
        // An empty expectation marks the ROLLBACK case. Only the failure message is shown, the
        // update stays needed, and the live file's bytes are unchanged.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
            EXPECT_EQ(s.state.updateNeeded, 1);
            EXPECT_EQ(dir.read(c.live), before);
            continue;
        }
        EXPECT_EQ(messages.texts().first(), "**OPERATIUNE EXECUTATA**");
        EXPECT_EQ(messages.texts().last(), "Totul este OK . ");
        EXPECT_EQ(rows(live, c.book, "SOLD, ORDINEA"), c.expected);
        // DEBIT and CREDIT are carried unchanged in every row, the refused one included.
        EXPECT_EQ(rows(live, c.book, "DEBIT, CREDIT"), (QStringList{"100.0|0.0", "0.0|130.0", "50.0|0.0"}));
    }
}

}  // namespace
