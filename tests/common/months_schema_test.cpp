/*
 * Tests the month table and the accounting schema's installation. Months 1 to 12 each carry a
 * code, a file extension, a last day, a previous month and journal and balance table names. Entry
 * 13, DENOMINARE, has only a balance table. Month lookup by name is exact. The installed template
 * database TALMER.MCO must hold exactly the schema's tables, empty, with matching column kinds.
 * Creating a database file must also remove leftover journal files of an earlier one.
 */
#include "common/months.h"
#include "common/schema.h"
#include "platform/db.h"

#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

TEST(MonthTableTest, RowsInOrder)
{
    const QStringList names = common::monthNames();
    ASSERT_EQ(names.size(), 12);
    // With true, DENOMINARE is appended as a thirteenth name after the twelve months.
    EXPECT_EQ(common::monthNames(true), names + QStringList{"DENOMINARE"});
    const struct {
        int number;
        const char *name, *code, *ext, *lastDay, *previous;
    } rows[] = {
        {1, "IANUARIE", "01", ".ian", "31", "DECEMBRIE"},
        {2, "FEBRUARIE", "02", ".feb", "28", "IANUARIE"},
        {9, "SEPTEMBRIE", "09", ".sep", "30", "AUGUST"},
        {11, "NOIEMBRIE", "11", ".noi", "30", "OCTOMBRIE"},
        {12, "DECEMBRIE", "12", ".dec", "31", "NOIEMBRIE"},
    };
    for (const auto& r : rows) {
        // monthAt takes the 1-based month number, while the name list is indexed from 0, hence
        // number - 1.
        const common::Month& m = common::monthAt(r.number);
        EXPECT_EQ(names.at(r.number - 1), QLatin1String(r.name));
        EXPECT_STREQ(m.code, r.code);
        EXPECT_STREQ(m.ext, r.ext);
        EXPECT_STREQ(m.lastDay, r.lastDay);
        // previous() wraps around the year, so IANUARIE's previous month is DECEMBRIE.
        EXPECT_STREQ(m.previous().name, r.previous);
        EXPECT_EQ(m.journalTable(), QLatin1String(r.name) + "_JUR");
        EXPECT_EQ(m.balanceTable(), QLatin1String(r.name) + "_BAL");
    }
    // IANUARIE reads the December balance of the same database.
    EXPECT_EQ(common::monthAt(1).previous().balanceTable(), QStringLiteral("DECEMBRIE_BAL"));
    // Number 13 is DENOMINARE: it has a balance table, but journalTable() returns an empty string.
    const common::Month& denominare = common::monthAt(13);
    EXPECT_EQ(denominare.balanceTable(), QStringLiteral("DENOMINARE_BAL"));
    EXPECT_TRUE(denominare.journalTable().isEmpty());
}

TEST(MonthTableTest, FindIsExactAndPreviousCalendarMonth)
{
    const struct {
        const char* text;
        bool withDenominare;
        // A found value of 0 stands for findMonth returning a null pointer.
        int found;  // 0: none
    } finds[] = {
        {"MARTIE", false, 3},     {"NONE", false, 0},      {"martie", false, 0},
        {"MARTIE ", false, 0},    {" MARTIE", false, 0},   {"MART", false, 0},
        {"", false, 0},           {"DENOMINARE", false, 0}, {"DENOMINARE", true, 13},
        {"DECEMBRIE", true, 12},
    };
    // Matching is case-sensitive, with no trimming or prefix match, and DENOMINARE is found only
    // when the flag asks for it.
    for (const auto& f : finds) {
        const common::Month* m = common::findMonth(QLatin1String(f.text), f.withDenominare);
        EXPECT_EQ(m ? m->number : 0, f.found) << f.text;
    }
    // Only the month of the date counts, and January goes back to December regardless of the day.
    EXPECT_STREQ(common::previousCalendarMonth(QDate(2026, 1, 15)).name, "DECEMBRIE");
    EXPECT_STREQ(common::previousCalendarMonth(QDate(2026, 3, 1)).name, "FEBRUARIE");
    EXPECT_STREQ(common::previousCalendarMonth(QDate(2026, 12, 31)).name, "NOIEMBRIE");
}

// The installation's template holds every table of the accounting schema, empty, with the
// declared columns; TASK.MCO holds the free mark.
TEST(InstallationTest, TemplateHoldsEveryTableAndTaskHoldsTheFreeMark)
{
    testsupport::TempWorkdir dir;
    // The explicit length makes the expected content exactly that one byte, with no line end.
    EXPECT_EQ(dir.read("TASK.MCO"), QByteArray("\xC8", 1));
    EXPECT_FALSE(dir.read("CONTURI.MCO").isEmpty());
    EXPECT_FALSE(dir.read("cont_tot.mco").isEmpty());

    const common::DatabaseDef& schema = common::AccountingSchema();
    // Twelve journal tables plus thirteen balance tables (DENOMINARE's included through true),
    // plus eight fixed tables.
    QStringList expected = common::allJournalTables() + common::allBalanceTables(true);
    expected << "arhiva" << "balanta" << "NOTE TIP" << "INCHIDERE TIP" << "TOTALIZARI"
             << "ORDONARE" << "RAP" << "fcontului";
    // Equal counts, together with every schema table being found in the expected list below, make
    // the two lists agree.
    ASSERT_EQ(schema.tables.size(), expected.size());

    auto db = platform::Database::open(dir.file("TALMER.MCO"), platform::Database::Mode::ReadOnly);
    // Counting all tables in sqlite_master also catches any extra table the template holds beyond
    // the schema.
    platform::Statement tables =
        db->prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    ASSERT_TRUE(tables.step());
    EXPECT_EQ(tables.integer(0), expected.size());
    for (const common::TableDef& table : schema.tables) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_TRUE(expected.contains(table.name));
        EXPECT_EQ(db->tableName(table.name), table.name);
        EXPECT_EQ(db->count(table.name), 0);
        const QList<platform::ColumnInfo> columns = db->columns(table.name);
        ASSERT_EQ(columns.size(), table.columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].name, QLatin1String(table.columns[i].name));
            // Every declared type must map to a known kind, and the kind read back from the
            // database must equal the one parsed from the declared text.
            EXPECT_NE(columns[i].kind, platform::ColumnKind::Other) << table.columns[i].type;
            EXPECT_EQ(columns[i].kind,
                      platform::parseColumnType({}, QLatin1String(table.columns[i].type)).kind);
        }
    }
}

// A fresh database file replaces an earlier one with its leftover journals: none of them is
// left beside the new file to be taken for its own.
TEST(InstallationTest, FreshDatabaseFileLeavesNoEarlierJournal)
{
    testsupport::TempWorkdir dir(false);
    const QString path = dir.file("ZUMP.MCO");
    // An earlier file and 512-byte journal, WAL and shared-memory files stand beside the path
    // before it is created.
    dir.write("ZUMP.MCO", "earlier");
    for (const char* journal : {"ZUMP.MCO-journal", "ZUMP.MCO-wal", "ZUMP.MCO-shm"})
        dir.write(journal, QByteArray(512, 'j'));
    // After creation none of the three leftover files may remain, and the new file must open
    // read-only with its schema tables.
    common::CreateDatabaseFile(common::AccountingSchema(), path);
    for (const char* journal : {"ZUMP.MCO-journal", "ZUMP.MCO-wal", "ZUMP.MCO-shm"})
        EXPECT_FALSE(dir.exists(journal)) << journal;
    auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    EXPECT_EQ(db->tableName("TOTALIZARI"), "TOTALIZARI");
}

}  // namespace
