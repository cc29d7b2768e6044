// The accounting refresh on an installation-like folder: the 29 tables of work keep
// their rows and row order, and so do the four tables outside the copy list.
#include "accounting/settings/refresh.h"
#include "common/migrate.h"
#include "platform/messages.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

using settingstest::rowsOf;

namespace {

const QStringList kWorkTables = {"DENOMINARE_BAL", "ORDONARE", "RAP", "fcontului"};

// Snapshot of every table named by AccountingProfile().tables, keyed by table name, so two
// snapshots compare with one EXPECT_EQ; each value keeps the rows in rowsOf's table order, so a
// refresh that reordered rows fails the comparison.
QMap<QString, QStringList> listedTables(const QString& path)
{
    QMap<QString, QStringList> rows;
    for (const common::TableEntry& t : common::AccountingProfile().tables)
        rows.insert(t.table, rowsOf(path, t.table));
    return rows;
}

TEST(AccountingRefresh, KeepsRowsAndOrderOfListedTablesAndOfTheOthers)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    const QString mdb = dir.file("TALMER.MDB");
    // Taken before any refresh, so both runs below are compared against the fixture's rows and not
    // against the first run's output.
    const auto before = listedTables(mdb);
    QMap<QString, QStringList> workBefore;
    // fillBook writes one row into each work table, and they are snapshotted separately because
    // listedTables covers only the profile's tables.
    for (const QString& table : kWorkTables)
        workBefore.insert(table, rowsOf(mdb, table));
    // Checks the fixture itself: MARTIE_BAL reads back in insertion order 5121, 401, 1012, not
    // sorted, and a stored 10 reads as "10.0", so the later equality really tests order.
    ASSERT_EQ(before.value("MARTIE_BAL"),
              QStringList({"5121|10.0|0.0|5.0|1.0", "401|0.0|20.0|2.0|3.0", "1012|1.5|0.0|0.0|0.0"}));

    platform::ScriptedMessages messages;
    for (int run = 1; run <= 2; ++run) {  // a second refresh gives the same tables
        SCOPED_TRACE(run);
        // Cleared each run so the size check of one counts only this run's messages.
        messages.clear();
        EXPECT_TRUE(talmer::RunAccountingRefresh(dir.path()));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, "**OPERATIUNE EXECUTATA**");
        EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
        EXPECT_EQ(listedTables(mdb), before);
        for (const QString& table : kWorkTables)
            EXPECT_EQ(rowsOf(mdb, table), workBefore.value(table)) << table.toStdString();
        // After a successful refresh the copy left in TALMER.TMP holds exactly what the database
        // holds.
        EXPECT_EQ(testsupport::databaseContents(dir.file("TALMER.TMP")),
                  testsupport::databaseContents(dir.file("TALMER.MDB")));
    }
}

TEST(AccountingRefresh, OlderDatabaseWithoutTotallingTableTakesItFromTemplate)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    // The live database loses TOTALIZARI; the refresh still succeeds, the table exists afterwards
    // with no rows, and the other tables keep the fixture's counts of 2 and 5.
    platform::Database::open(dir.file("TALMER.MDB"))->exec("DROP TABLE TOTALIZARI");
    platform::ScriptedMessages messages;
    EXPECT_TRUE(talmer::RunAccountingRefresh(dir.path()));
    EXPECT_EQ(messages.texts(), QStringList({"**OPERATIUNE EXECUTATA**"}));
    EXPECT_TRUE(rowsOf(dir.file("TALMER.MDB"), "TOTALIZARI").isEmpty());
    EXPECT_EQ(rowsOf(dir.file("TALMER.MDB"), "MARTIE_JUR").size(), 2);
    EXPECT_EQ(rowsOf(dir.file("TALMER.MDB"), "arhiva").size(), 5);
}

TEST(AccountingRefresh, RefusedWhileAnotherProgramHoldsTheDatabase)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    const QByteArray live = dir.read("TALMER.MDB");
    platform::ScriptedMessages messages;
    {
        // The open connection is held across the refresh; once the block ends and it closes, the
        // same folder refreshes normally.
        auto reports = platform::Database::open(dir.file("TALMER.MDB"));
        EXPECT_FALSE(talmer::RunAccountingRefresh(dir.path()));
        EXPECT_EQ(messages.texts(),
                  QStringList({"Baza de date NU este alocata exclusiv acestui proces. Operatiune "
                               "abandonata."}));
        EXPECT_EQ(dir.read("TALMER.MDB"), live);
        EXPECT_FALSE(dir.exists("TALMER.TMP"));  // nothing was read from it
    }
    messages.clear();
    EXPECT_TRUE(talmer::RunAccountingRefresh(dir.path()));
    EXPECT_EQ(messages.texts(), QStringList({"**OPERATIUNE EXECUTATA**"}));
}

TEST(AccountingRefresh, DatesAndAmountsOfAnOlderFormAreCarriedAndARefusedOneKeepsTheDatabase)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    const QString mdb = dir.file("TALMER.MDB");
    // 40 'e' plus "xtra." makes 45 characters; the refresh keeps only the first 40 and reports one
    // cut value.
    const QString explic45 = QString(40, 'e') + "xtra.";
    {
        auto db = platform::Database::open(mdb);
        // Two rows in older forms: a date with a time part and the amount "1.234,50", then a
        // dotted date and "12,5"; both are read as 2023-12-15 with amounts 1234.5 and 12.5.
        db->prepare("INSERT INTO arhiva VALUES ('2023-12-15 00:00:00', 'D1', ?1, '401', '5121', "
                    "'1.234,50'), ('15.12.2023', 'D2', 'b', '401', '5121', '12,5')")
            .bind(1, explic45)
            .run();
    }
    platform::ScriptedMessages messages;
    EXPECT_TRUE(talmer::RunAccountingRefresh(dir.path()));
    // The explanation cut to its column is counted with the closing message.
    EXPECT_EQ(messages.texts(), QStringList({"**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea "
                                             "campului:\nARHIVA.EXPLIC: 1"}));
    const QStringList archive = rowsOf(mdb, "arhiva");
    // Five fixture rows plus the two inserted above; mid(5) picks the new ones in insertion order.
    ASSERT_EQ(archive.size(), 7);
    EXPECT_EQ(archive.mid(5), QStringList({"2023-12-15|D1|" + QString(40, 'e') + "|401|5121|1234.5",
                                           "2023-12-15|D2|b|401|5121|12.5"}));

    // An amount no form reads: the refresh names it and installs nothing.
    platform::Database::open(mdb)->exec(
        "INSERT INTO MARTIE_JUR VALUES ('06-03-2009', 'F2', 'x', '371', '401', 'o suta')");
    // Read after the unreadable amount is inserted, so equality at the end proves the refused
    // refresh wrote nothing.
    const QByteArray live = dir.read("TALMER.MDB");
    messages.clear();
    EXPECT_FALSE(talmer::RunAccountingRefresh(dir.path()));
    EXPECT_EQ(messages.texts(),
              QStringList({"Unele valori ale bazei de date nu incap in noua structura:\n"
                           "MARTIE_JUR.SUME: 1\n"
                           "Baza de date a ramas neschimbata. Operatiune abandonata."}));
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_EQ(dir.read("TALMER.MDB"), live);
}

TEST(AccountingRefresh, TemplateTestOnlyOpensTheTemplate)
{
    testsupport::TempWorkdir dir;
    // No fillBook here: the folder as TempWorkdir makes it already holds TALMER.MDB and the
    // template TALMER.MCO.
    const QByteArray live = dir.read("TALMER.MDB");
    platform::ScriptedMessages messages;
    const QByteArray templ = dir.read("TALMER.MCO");

    dir.remove("TALMER.MCO");
    EXPECT_FALSE(talmer::CheckDatabaseTemplate(dir.path()));
    EXPECT_FALSE(talmer::RunAccountingRefresh(dir.path()));
    const QString missing =
        "A fost detectata lipsa unui fisier (sau mai multe)!!  Operatiune abandonata.";
    // Each of the two calls shows the missing-file message once, in call order.
    EXPECT_EQ(messages.texts(), QStringList({missing, missing}));
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_EQ(dir.read("TALMER.MDB"), live);
    EXPECT_FALSE(dir.exists("TALMER.TMP"));

    // A zero-length template passes the test (only the opening is tried) ...
    messages.clear();
    // An empty file at the template's name.
    dir.write("TALMER.MCO", {});
    EXPECT_TRUE(talmer::CheckDatabaseTemplate(dir.path()));
    EXPECT_TRUE(messages.texts().isEmpty());
    // ... but a refresh never installs a copy of it.
    EXPECT_FALSE(talmer::RunAccountingRefresh(dir.path()));
    EXPECT_EQ(dir.read("TALMER.MDB"), live);
    // Writing back the saved bytes makes the check pass again.
    dir.write("TALMER.MCO", templ);
    EXPECT_TRUE(talmer::CheckDatabaseTemplate(dir.path()));
}

}  // namespace
