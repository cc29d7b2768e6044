// The journal's grid rules and its work on the database: counting, saving, removal,
// ordering and templates.
#include "accounting/journal/journal_grid.h"
#include "accounting/journal/journal_store.h"
#include "common/months.h"
#include "platform/db.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

using namespace talmer;

namespace {

using Row = std::array<QString, kGridColumns>;

// Writes the six cells of one row in column order. The Row array is indexed by column number, so
// its entries run date, document, explanation, debit, credit, amount, as the tests below compare
// them by index.
void fill(JournalGrid& grid, int row, const Row& cells)
{
    for (int c = 0; c < kGridColumns; ++c)
        grid.setCell(row, c, cells[c]);
}

// Reads every row of a table in rowid order, which is insertion order, with each cell as text. The
// table name is quoted before it goes into the SQL text.
QVector<QStringList> tableRows(platform::Database& db, const QString& table)
{
    platform::Statement s = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                           .arg(platform::quoteIdentifier(table)));
    // Stays empty when the table has no rows; the save and ordering tests check for that.
    QVector<QStringList> rows;
    while (s.step()) {
        QStringList r;
        for (int c = 0; c < s.columnCount(); ++c)
            r << s.text(c);
        rows << r;
    }
    return rows;
}

// Gives each test a fresh work directory, a TALMER.MDB database opened in it, an empty grid and
// month 3. Members are built in declaration order, so dir exists before db's initializer calls
// dir.file. They are destroyed in reverse order, so the database closes before the directory goes.
class JournalDb : public testing::Test {
protected:
    testsupport::TempWorkdir dir;
    std::unique_ptr<platform::Database> db =
        platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
    JournalGrid grid;
    // Month 3 is the month whose table these tests read and write as MARTIE_JUR.
    const common::Month& martie = common::monthAt(3);
};

// countNoteRows gives the highest row that holds a used cell. A zero amount, blank text, or an
// amount text with no leading number does not make a row used.
TEST(JournalGridRules, CountNoteRowsFindsTheLastUsedRow)
{
    JournalGrid grid;
    EXPECT_EQ(grid.countNoteRows(), 0);
    grid.setCell(7, ColSume, QStringLiteral("0.00"));  // zero amount alone is empty
    grid.setCell(5, ColContc, QStringLiteral("   "));  // blanks are empty
    EXPECT_EQ(grid.countNoteRows(), 0);
    grid.setCell(4, ColExplic, QStringLiteral("X"));
    grid.setCell(9, ColSume, QStringLiteral("abc"));  // no leading number: empty
    // Row 7 (0.00), row 5 (blanks) and row 9 (abc) are ignored, so the last used row is 4, from
    // its explanation.
    EXPECT_EQ(grid.countNoteRows(), 4);
    grid.setCell(kLastNoteRow, ColSume, QStringLiteral("-0.01"));
    // A nonzero amount, even a negative one of one cent, makes the last row used.
    EXPECT_EQ(grid.countNoteRows(), kLastNoteRow);
    // With no used row left, the count keeps its value.
    grid.clearRows(1, kLastNoteRow);
    EXPECT_EQ(grid.countNoteRows(), kLastNoteRow);
}

// appendNotes is all or nothing. With kLastNoteRow - 1 notes, two notes would need a row past
// kLastNoteRow, so neither is written and the count stays the same.
TEST(JournalGridRules, AppendRefusesNotesPastTheLastRow)
{
    JournalGrid grid;
    grid.setNoteCount(kLastNoteRow - 1);
    const QVector<Note> two(2, Note{"1", "D", "E", "531", "411", 1});
    EXPECT_FALSE(grid.appendNotes(two));
    EXPECT_EQ(grid.noteCount(), kLastNoteRow - 1);
    EXPECT_TRUE(grid.cell(kLastNoteRow, ColContd).isEmpty());
    EXPECT_TRUE(grid.appendNotes(two.mid(0, 1)));
    EXPECT_EQ(grid.noteCount(), kLastNoteRow);
    // Appended cells take the note line widths: the date "1" is padded to 10 characters and the
    // amount 1 is written with two decimals.
    EXPECT_EQ(grid.cell(kLastNoteRow, ColDat), QStringLiteral("1         "));
    EXPECT_EQ(grid.cell(kLastNoteRow, ColSume), QStringLiteral("1.00"));
}

// The selection ends may come in either order: (4, 3) covers rows 3 and 4. Each row with no credit
// account is dropped too, so 10 - 2 - 1 (row 6) leaves 7 notes.
TEST(JournalGridRules, RemovalDropsTheSelectionAndRowsWithoutAccounts)
{
    JournalGrid grid;
    for (int r = 1; r <= 10; ++r)
        fill(grid, r, {QStringLiteral("%1-03").arg(r), "D", "E", "531", "411", QString::number(r)});
    grid.setCell(6, ColContc, QString());                 // no credit account: dropped
    // A zero amount alone does not drop a row from the removal; only a missing account does.
    grid.setCell(8, ColSume, QStringLiteral("0.00"));    // zero amount: kept
    grid.setSelection(4, 3);
    // removeSelection returns the note count left after the removal.
    EXPECT_EQ(grid.removeSelection(), 7);
    EXPECT_EQ(grid.noteCount(), 7);
    EXPECT_TRUE(grid.journalChanged());
    QStringList dates;
    for (int r = 1; r <= 8; ++r)
        dates << grid.cell(r, ColDat).trimmed();
    // Kept rows move up without gaps, and the row after the last one is emptied.
    EXPECT_EQ(dates, QStringList({"1-03", "2-03", "5-03", "7-03", "8-03", "9-03", "10-03", ""}));
    // A moved cell that was typed, not loaded, is rewritten to its column width: the date to 10
    // characters, the credit account to 15.
    EXPECT_EQ(grid.cell(3, ColDat), QStringLiteral("5-03      "));  // NoteLine widths
    EXPECT_EQ(grid.cell(3, ColContc), QStringLiteral("411            "));
    EXPECT_EQ(grid.cell(3, ColSume), QStringLiteral("5.00"));
    EXPECT_EQ(grid.cell(5, ColSume), QStringLiteral("0.00"));
    // The selection is cleared: a second press removes nothing more.
    EXPECT_EQ(grid.selectionFirst(), 0);
    // With the selection cleared, the second call removes nothing and returns the same count, 7.
    EXPECT_EQ(grid.removeSelection(), 7);
}

// The removal of a selection moves each kept cell with its stored value: a text that comes
// back changed only by the note format's padding or its cut to the column's width keeps it,
// whole, and a stored value that is no amount (or no amount at all) is carried as it stands.
TEST_F(JournalDb, RemovalCarriesTheStoredValuesOfTheCellsItKeeps)
{
    // 43 characters, longer than the 40 an explanation is cut to on save. A loaded text is moved
    // whole, not cut.
    const QString longText(43, u'X');
    db->exec(QStringLiteral("INSERT INTO \"MARTIE_JUR\" VALUES "
                            "('01-03', 'F1', '%1', '401', '5121', '12abc'), "
                            "('02-03', 'F2', 'SCOS', '401', '5121', 3), "
                            "('03-03', NULL, 'E', '531', '411', NULL)")
                 .arg(longText));
    LoadMonthJournal(*db, martie, grid);
    // Only row 2 is removed, so the third stored row becomes row 2.
    grid.setSelection(2, 2);
    EXPECT_EQ(grid.removeSelection(), 2);
    EXPECT_EQ(grid.cell(1, ColDat), QStringLiteral("01-03"));
    EXPECT_TRUE(grid.gridCell(1, ColDat).untouched());
    EXPECT_TRUE(grid.gridCell(1, ColContc).untouched());
    EXPECT_EQ(grid.cell(1, ColExplic), longText);
    EXPECT_TRUE(grid.gridCell(1, ColExplic).untouched());
    // The amount stored as the text '12abc' is shown in quoted form and marked as the first
    // refused amount.
    EXPECT_EQ(grid.cell(1, ColSume), QStringLiteral("'12abc'"));
    EXPECT_TRUE(grid.gridCell(1, ColSume).untouched());
    ASSERT_TRUE(grid.firstAmountRefusal().has_value());
    EXPECT_EQ(grid.firstAmountRefusal()->row, 1);
    EXPECT_TRUE(grid.gridCell(2, ColDoc).untouched());  // NULL, shown empty, padded
    // A note with no amount stored is carried as it stands, refused until one is typed.
    EXPECT_EQ(grid.cell(2, ColSume), QString());
    EXPECT_TRUE(grid.untouched(2));
    ASSERT_TRUE(grid.amountRefusal(2).has_value());
    EXPECT_FALSE(grid.amountRefusal(2)->fault.has_value());
}

// Only notes with both accounts and a nonzero amount are saved. Rows 2 (amount 0), 3 (blank
// credit) and 5 (amount "abc" reads 0) are left out, and rows 1 and 4 remain.
TEST_F(JournalDb, SaveWritesOnlyCompleteNotesCutToTheirWidths)
{
    fill(grid, 1, {" 05-03-2026 ", "F12", QString(50, u'X'), "  531  ", " 411 ", "1250.555"});
    fill(grid, 2, {"06-03-2026", "D", "zero", "531", "411", "0.00"});      // amount 0
    fill(grid, 3, {"06-03-2026", "D", "no credit", "531", "  ", "10"});     // no credit
    fill(grid, 4, {"07-03-2026", "D", "negative", "401", "5121", "-7.5"});
    fill(grid, 5, {"", "", "", "4426.01.02.03.04", "4427", "abc"});        // amount reads 0
    const QVector<StoredNoteRow> rows = JournalRowsToSave(grid);
    ASSERT_EQ(rows.size(), 2);
    SaveMonthJournal(*db, martie, rows);
    const auto stored = tableRows(*db, QStringLiteral("MARTIE_JUR"));
    ASSERT_EQ(stored.size(), 2);
    // The row is written with its texts trimmed, the 50-character explanation cut to 40, and
    // 1250.555 rounded to 1250.56.
    EXPECT_EQ(stored[0], QStringList({"05-03-2026", "F12", QString(40, u'X'), "531", "411", "1250.56"}));
    // The amount comes back as SQLite renders the real: "-7.5".
    EXPECT_EQ(stored[1], QStringList({"07-03-2026", "D", "negative", "401", "5121", "-7.5"}));

    // Saving an empty grid empties the table; loading gives the rows back in order.
    JournalGrid loaded;
    // LoadMonthJournal returns the number of rows read, in table order.
    EXPECT_EQ(LoadMonthJournal(*db, martie, loaded), 2);
    EXPECT_EQ(loaded.noteCount(), 2);
    EXPECT_EQ(loaded.cell(1, ColSume), QStringLiteral("1250.56"));
    // Loaded amounts are shown with two decimals: -7.5 becomes "-7.50".
    EXPECT_EQ(loaded.cell(2, ColSume), QStringLiteral("-7.50"));
    // The save replaces the whole table, so saving the rows of an empty grid leaves it with no
    // rows.
    SaveMonthJournal(*db, martie, JournalRowsToSave(*std::make_unique<JournalGrid>()));
    EXPECT_TRUE(tableRows(*db, QStringLiteral("MARTIE_JUR")).isEmpty());
}

// A stored date that is no date ("*****") is shown as it stands. A NULL amount is shown empty, not
// as 0.00, and loading does not mark the journal changed.
TEST_F(JournalDb, LoadShowsStoredTextsAndEmptyAmounts)
{
    db->exec(QStringLiteral("INSERT INTO \"MARTIE_JUR\" VALUES ('*****','Int.','NOTA CONTABILA','121','691',1234.5)"));
    db->exec(QStringLiteral("INSERT INTO \"MARTIE_JUR\" (DAT, CONTD) VALUES ('01-03-2026','531')"));
    EXPECT_EQ(LoadMonthJournal(*db, martie, grid), 2);
    EXPECT_EQ(grid.cell(1, ColDat), QStringLiteral("*****"));
    EXPECT_EQ(grid.cell(1, ColSume), QStringLiteral("1234.50"));
    EXPECT_EQ(grid.cell(2, ColSume), QString());
    EXPECT_FALSE(grid.journalChanged());
}

TEST_F(JournalDb, FailedSaveLeavesTheTableAsItWas)
{
    SaveMonthJournal(*db, martie, {Note{"01-03-2026", "D", "E", "531", "411", 5}});
    // The trigger aborts any insert whose amount is 99.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"MARTIE_JUR\" "
                            "WHEN NEW.SUME = 99 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QVector<Note> rows = {Note{"02-03-2026", "D", "E", "531", "411", 1},
                                Note{"03-03-2026", "D", "E", "531", "411", 99}};
    // The note with amount 1 goes in before the note with 99 is refused. The table still ends with
    // only the first save's row, so the removal of the old rows and every insert are undone
    // together.
    EXPECT_THROW(SaveMonthJournal(*db, martie, rows), platform::DbError);
    const auto stored = tableRows(*db, QStringLiteral("MARTIE_JUR"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0], QStringLiteral("01-03-2026"));
}

// One ordering case: the stored date text, the month number, today's date (which gives the year)
// and the date expected.
struct DayCase {
    const char* date;
    int month;
    QDate today;
    QDate expected;
};

// The day comes from the first two characters of the date text; the text's own month and year are
// ignored. A day the month lacks, or two characters that are not a number ("5-", "AB", "**"), give
// the month's last day. The year is always today's, so 29-02 survives only when today's year is a
// leap year.
TEST(JournalOrdering, DatesMoveIntoTheMonthOfTodaysYear)
{
    const QDate leap(2024, 6, 1);
    const QDate plain(2026, 6, 1);
    const DayCase cases[] = {
        {"31-04-2026", 4, plain, QDate(2026, 4, 30)},  // no 31st of April: last day
        {"30-04-2026", 4, plain, QDate(2026, 4, 30)},
        {"00-04-2026", 4, plain, QDate(2026, 4, 30)},
        {"32-04-2026", 4, plain, QDate(2026, 4, 30)},
        {"", 4, plain, QDate(2026, 4, 30)},
        {"29-02-2023", 2, leap, QDate(2024, 2, 29)},   // a leap year keeps the 29th
        {"29-02-2023", 2, plain, QDate(2026, 2, 28)},
        {"5-03-2026", 3, plain, QDate(2026, 3, 31)},   // "5-" is no day
        {" 5-03-2026", 3, plain, QDate(2026, 3, 5)},
        {"05-03-2026", 3, plain, QDate(2026, 3, 5)},
        {"15-12-2023", 1, plain, QDate(2026, 1, 15)},
        {"AB-01-2026", 1, plain, QDate(2026, 1, 31)},
        {"*****", 11, plain, QDate(2026, 11, 30)},
    };
    for (const DayCase& c : cases)
        EXPECT_EQ(OrderingDate(QString::fromLatin1(c.date), common::monthAt(c.month), c.today),
                  c.expected)
            << c.date << " in month " << c.month;
}

// A debit account that reads as no number or as 0 (CASA, 0) drops its note, and so does a row with
// only a date. "401A", which starts with a number, stays, and a zero amount is kept here, unlike
// in the save.
TEST_F(JournalDb, OrderingKeepsNumericAccountsAndSortsByDateAndDocument)
{
    fill(grid, 1, {"20-03-2025", "9", "late", "512.01", "401A", "10"});
    fill(grid, 2, {"05-03-2025", "B", "casa", "CASA", "411", "20"});        // dropped
    fill(grid, 3, {"20-03-2025", "10", "doc 10", "531", "411", "30"});
    fill(grid, 4, {"02-03-2025", "X", "zero amount", "401", "5121", "0"});
    fill(grid, 5, {"07-03-2025", "", "", "", "", ""});                      // only a date
    fill(grid, 6, {"", "", "no date", "628", "401", "1.5"});
    fill(grid, 7, {"01-03-2025", "Z", "zero account", "0", "401", "3"});    // dropped
    // Today's date is 9 July 2026, so every kept date moves into March 2026.
    const int kept = OrderJournal(*db, martie, QDate(2026, 7, 9), grid);
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(grid.noteCount(), 4);
    EXPECT_TRUE(grid.journalChanged());
    // Notes are sorted by date, then by document as text, so "10" comes before "9". The note with
    // no date takes 31-03 and sorts last.
    const QVector<Row> expected = {
        Row{"02-03-2026", "X", "zero amount", "401", "5121", "0.00"},
        Row{"20-03-2026", "10", "doc 10", "531", "411", "30.00"},
        Row{"20-03-2026", "9", "late", "512.01", "401A", "10.00"},
        Row{"31-03-2026", "", "no date", "628", "401", "1.50"},
    };
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            EXPECT_EQ(grid.cell(r, c), expected[r - 1][c]) << r << "," << c;
    for (int r = 5; r <= 7; ++r)
        EXPECT_FALSE(grid.isUsed(r)) << r;
    // The ordering goes through the ORDONARE table, which holds exactly the kept notes.
    EXPECT_EQ(tableRows(*db, QStringLiteral("ORDONARE")).size(), 4);

    // Ordering again gives the same grid, and an empty grid empties the sort table.
    OrderJournal(*db, martie, QDate(2026, 7, 9), grid);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(grid.cell(r, ColDoc), expected[r - 1][ColDoc]);
    JournalGrid empty;
    // An ordering with no notes returns 0 and empties the sort table.
    EXPECT_EQ(OrderJournal(*db, martie, QDate(2026, 7, 9), empty), 0);
    EXPECT_TRUE(tableRows(*db, QStringLiteral("ORDONARE")).isEmpty());
}

TEST_F(JournalDb, FailedOrderingLeavesTheGridAsItWas)
{
    fill(grid, 1, {"20-03-2025", "9", "late", "512", "401", "10"});
    // Without its sort table the ordering throws. The grid must then keep its raw cells (amount
    // "10", not "10.00") and its unchanged flag, so the grid is written only after the database
    // work succeeds.
    db->exec(QStringLiteral("DROP TABLE \"ORDONARE\""));
    EXPECT_THROW(OrderJournal(*db, martie, QDate(2026, 7, 9), grid), platform::DbError);
    EXPECT_EQ(grid.cell(1, ColDat), QStringLiteral("20-03-2025"));
    EXPECT_EQ(grid.cell(1, ColSume), QStringLiteral("10"));
    EXPECT_FALSE(grid.journalChanged());
}

TEST_F(JournalDb, TemplatesAreFoundWithoutRegardToCaseAndWithApostrophes)
{
    // A template stored with no id is a new one, listed under its name.
    StoreTemplate(*db, std::nullopt, QStringLiteral("Chirie"), QStringLiteral("x"));
    StoreTemplate(*db, std::nullopt, QStringLiteral("O'Brien ȘTIRBEI"), QStringLiteral("y"));
    EXPECT_EQ(TemplateNames(*db), QStringList({"Chirie", "O'Brien ȘTIRBEI"}));
    // Names are matched without regard to case, the letter Ș beyond ASCII included.
    const auto chirie = FindTemplate(*db, QStringLiteral("CHIRIE"));
    ASSERT_TRUE(chirie.has_value());
    const auto obrien = FindTemplate(*db, QStringLiteral("o'brien știrbei"));
    ASSERT_TRUE(obrien.has_value());
    EXPECT_EQ(TemplateNotes(*db, *obrien), QStringLiteral("y"));
    // The name is matched as a whole value, so a text with quotes and SQL words finds nothing.
    EXPECT_FALSE(FindTemplate(*db, QStringLiteral("' OR '1'='1")).has_value());
    EXPECT_FALSE(FindTemplate(*db, QString()).has_value());
    // Storing with an existing id replaces only that template's notes. The name passed ("ignored")
    // does not rename it.
    StoreTemplate(*db, chirie, QStringLiteral("ignored"), QStringLiteral("z"));
    EXPECT_EQ(TemplateNotes(*db, *chirie), QStringLiteral("z"));
    EXPECT_EQ(TemplateNames(*db).first(), QStringLiteral("Chirie"));
}

TEST(JournalTemplates, SelectionTextAndLinesBroughtBack)
{
    JournalGrid grid;
    fill(grid, 1, {"01", "A", "outside", "531", "411", "1"});
    fill(grid, 2, {"02", "B", "in", "531", "411", "0"});      // amount 0 is stored
    fill(grid, 3, {"03", "C", "no debit", " ", "411", "5"});  // no debit: left out
    fill(grid, 4, {"04", "D", "in", "401", "5121", "2.5"});
    // The selection runs to row 40, but only filled rows 2 to 4 are read. Row 3, with no debit
    // account, is left out, while row 2's zero amount is kept.
    grid.setSelection(2, 40);  // rows below the last filled one are ignored
    const QString text = SelectionTemplateText(grid);
    EXPECT_EQ(text, NoteLineText(Note{"02", "B", "in", "531", "411", 0})
                        + NoteLineText(Note{"04", "D", "in", "401", "5121", 2.5}));

    // Each line is trimmed, and reading stops at the first blank line, so "a", a blank line, "b"
    // gives only "a".
    EXPECT_EQ(TemplateLinesToLoad(QStringLiteral("  a  \r\nb\r\n")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(TemplateLinesToLoad(QStringLiteral("a\r\n   \r\nb\r\n")), QStringLiteral("a\r\n"));
    EXPECT_EQ(TemplateLinesToLoad(QString()), QString());
}

}  // namespace
