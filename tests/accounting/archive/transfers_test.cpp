// Journal and balance transfers from a month and from the archive: what the target holds
// afterwards, and that a refused transfer leaves it as it was.
#include "accounting/archive/transfers.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace talmer;
using archivetest::Book;

namespace {
const QStringList kNote = {"DAT", "DOC", "EXPLIC", "CONTD", "CONTC", "printf('%.4f', SUME)"};
const common::Month& martie() { return common::monthAt(3); }
const common::Month& aprilie() { return common::monthAt(4); }
}  // namespace

TEST(JournalTransfer, FromMonthCopiesEveryNoteInOrderWithRoundedAmounts)
{
    Book book;
    book.notes("MARTIE_JUR", {{"05-03-2026", "F1", "marfa ", " 371", "401", 1.005},
                              {"*****", "", "inchidere", "121", "601", 2.344},
                              {"xx", "D3", "alta", "5311", "401", 3}});
    book.notes("APRILIE_JUR", {{"01-04-2026", "OLD", "de sters", "1", "2", 9}});
    auto db = book.open();
    ASSERT_TRUE(TransferJournalFromMonth(*db, martie(), aprilie()));
    db.reset();
    EXPECT_EQ(book.rows("APRILIE_JUR", kNote),
              (QStringList{"05-03-2026|F1|marfa | 371|401|1.0100",
                           "*****||inchidere|121|601|2.3400", "xx|D3|alta|5311|401|3.0000"}));
    // Again with the same choices gives the same target.
    db = book.open();
    ASSERT_TRUE(TransferJournalFromMonth(*db, martie(), aprilie()));
    db.reset();
    EXPECT_EQ(book.rows("APRILIE_JUR", kNote).size(), 3);
}

TEST(JournalTransfer, RefusalsLeaveTheTarget)
{
    Book book;
    book.notes("APRILIE_JUR", {{"01-04-2026", "KEEP", "x", "1", "2", 9}});
    book.notes("arhiva", {{"2003-03-10", "A03", "x", "1", "2", 1}});
    auto db = book.open();
    EXPECT_FALSE(TransferJournalFromMonth(*db, martie(), aprilie()));   // empty source
    EXPECT_FALSE(TransferJournalFromMonth(*db, aprilie(), aprilie()));  // same month
    EXPECT_FALSE(TransferJournalFromArchive(*db, "03", "2004", aprilie()));
    EXPECT_FALSE(TransferJournalFromArchive(*db, "03", "2003abc", aprilie()));
    EXPECT_FALSE(TransferJournalFromArchive(*db, "", "2003", aprilie()));  // no month code
    db.reset();
    EXPECT_EQ(book.rows("APRILIE_JUR", {"DOC"}), QStringList{"KEEP"});
}

// A note past the amount limit would be stored changed once rounded to the cent: the
// transfer is refused whole, naming the note, and the target keeps its notes. The largest
// amount within the limit is carried to the cent.
TEST(JournalTransfer, ANotePastTheAmountLimitRefusesTheWholeTransfer)
{
    Book book;
    book.notes("MARTIE_JUR", {{"05-03-2026", "F1", "marfa", "371", "401", 9999999999999.99},
                              {"06-03-2026", "F2", "marfa", "5311", "401", 12345678901234.56}});
    book.notes("arhiva", {{"2004-03-05", "M1", "martie", "371", "401", 9999999999999.99},
                          {"2004-03-06", "M2", "martie", "4111", "707", -10000000000000.0}});
    book.notes("APRILIE_JUR", {{"01-04-2026", "KEEP", "x", "1", "2", 9}});
    const struct {
        const char* name;
        std::function<bool(platform::Database&)> transfer;
        const char* message;
    } cases[] = {
        {"from a month", [](platform::Database& db) { return TransferJournalFromMonth(db, martie(), aprilie()); },
         "Nota 2 (5311 / 401) are suma 12345678901234.56, care depaseste limita sumelor: o suma "
         "poate avea cel mult 9,999,999,999,999.99. Jurnalul nu a fost transferat."},
        {"from the archive", [](platform::Database& db) { return TransferJournalFromArchive(db, "03", "2004", aprilie()); },
         "Nota 2 (4111 / 707) are suma -10000000000000, care depaseste limita sumelor: o suma "
         "poate avea cel mult 9,999,999,999,999.99. Jurnalul nu a fost transferat."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = book.open();
        try {
            c.transfer(*db);
            ADD_FAILURE() << "transferred";
        } catch (const RowAmountRefused& refused) {
            EXPECT_EQ(refused.message().toStdString(), c.message);
        }
        db.reset();
        EXPECT_EQ(book.rows("APRILIE_JUR", {"DOC"}), QStringList{"KEEP"});
    }
    auto db = book.open();
    db->exec(QStringLiteral("DELETE FROM \"MARTIE_JUR\" WHERE DOC = 'F2'"));
    ASSERT_TRUE(TransferJournalFromMonth(*db, martie(), aprilie()));
    db.reset();
    EXPECT_EQ(book.rows("APRILIE_JUR", {"DOC", "printf('%.2f', SUME)"}), QStringList{"F1|9999999999999.99"});
}

TEST(JournalTransfer, FromArchiveTakesTheMonthOfTheYearWithDatesAsTyped)
{
    Book book;
    book.notes("arhiva", {{"2004-03-05", "M1", "martie", "371", "401", 10.004},
                          {"2003-03-06", "Y03", "alt an", "1", "2", 1},
                          {"2004-04-07", "APR", "alta luna", "1", "2", 1},
                          {"2004-03-31", "M2", "martie", "401", "5311", 2}});
    book.notes("MARTIE_JUR", {{"01-03-2026", "OLD", "x", "1", "2", 9}});
    auto db = book.open();
    // Into the month that bears its own name, and into another one: dates stay in March.
    ASSERT_TRUE(TransferJournalFromArchive(*db, "03", " 2004 ", martie()));
    ASSERT_TRUE(TransferJournalFromArchive(*db, "03", "2004", aprilie()));
    db.reset();
    const QStringList expected{"05-03-2004|M1|martie|371|401|10.0000",
                               "31-03-2004|M2|martie|401|5311|2.0000"};
    EXPECT_EQ(book.rows("MARTIE_JUR", kNote), expected);
    EXPECT_EQ(book.rows("APRILIE_JUR", kNote), expected);
}

TEST(BalanceTransfer, FromMonthKeepsAmountsAndLeavesOutZeroRows)
{
    Book book;
    book.balance("MARTIE_BAL", {{"401", 1.005, 0, 0, 0}, {"5311", 0, 0, 0, 0}, {"601", 0, 0, 0, -3}});
    book.balance("APRILIE_BAL", {{"OLD", 1, 1, 1, 1}});
    {
        auto db = book.open();
        db->exec("INSERT INTO MARTIE_BAL (CONT, IND) VALUES ('NUL', NULL)");
        ASSERT_TRUE(TransferBalanceFromMonth(*db, martie(), aprilie()));
    }
    EXPECT_EQ(book.balanceRows("APRILIE_BAL"),
              (QStringList{"401|1.0050|0.0000|0.0000|0.0000", "601|0.0000|0.0000|0.0000|-3.0000"}));

    // A source whose rows are all zero empties the target and is done.
    book.balance("IUNIE_BAL", {{"X", 0, 0, 0, 0}});
    auto db = book.open();
    EXPECT_TRUE(TransferBalanceFromMonth(*db, common::monthAt(6), aprilie()));
    EXPECT_EQ(db->count("APRILIE_BAL"), 0);
    // Refusals: same month, empty source.
    book.balance("APRILIE_BAL", {{"KEEP", 1, 0, 0, 0}});
    EXPECT_FALSE(TransferBalanceFromMonth(*db, aprilie(), aprilie()));
    EXPECT_FALSE(TransferBalanceFromMonth(*db, common::monthAt(7), aprilie()));
    db.reset();
    EXPECT_EQ(book.rows("APRILIE_BAL", {"CONT"}), QStringList{"KEEP"});
}

TEST(BalanceTransfer, FromArchiveReadsTheFirstMemoOfTheMonth)
{
    Book book;
    book.archivedBalance("2009-02-01", "\"FEB            \",1,0,0,0\r\n");
    // Blank lines, a zero record, an amount that rounds to 0, a long account, a record
    // split over two lines, and an amount without its leading zero.
    book.archivedBalance("2009-03-01",
                         "\r\n\"401            \",1250.499,0,300,0\r\n"
                         "   \r\n\"5311           \",0,0,0,0\r\n"
                         "\"4111\",0.004,0,0,0\r\n"
                         "\"ABCDEFGHIJKLMNOPQ\",-12.25,.5,\r\n0,0\r\n");
    book.archivedBalance("2009-03-01", "\"SECOND         \",1,0,0,0\r\n");
    book.balance("APRILIE_BAL", {{"OLD", 1, 1, 1, 1}});
    auto db = book.open();
    ASSERT_EQ(TransferBalanceFromArchive(*db, "03", "2009", aprilie()), ArchiveTransferResult::Done);
    db.reset();
    EXPECT_EQ(book.balanceRows("APRILIE_BAL"),
              (QStringList{"401|1250.5000|0.0000|300.0000|0.0000",
                           "4111|0.0000|0.0000|0.0000|0.0000",
                           "ABCDEFGHIJKLMNO|-12.2500|0.5000|0.0000|0.0000"}));
}

TEST(BalanceTransfer, FromArchiveRefusalsLeaveTheTarget)
{
    Book book;
    book.balance("APRILIE_BAL", {{"KEEP", 1, 0, 0, 0}});
    auto db = book.open();
    EXPECT_EQ(TransferBalanceFromArchive(*db, "03", "2009", aprilie()),
              ArchiveTransferResult::NotFound);  // empty archive
    book.archivedBalance("2008-03-01", "\"401            \",1,0,0,0\r\n");
    book.archivedBalance("2009-05-01", "\"401            \",1,0,0,0\r\n\"402\",1,2\r\n");
    EXPECT_EQ(TransferBalanceFromArchive(*db, "03", "2009", aprilie()),
              ArchiveTransferResult::NotFound);
    EXPECT_EQ(TransferBalanceFromArchive(*db, "03", "2008abc", aprilie()),
              ArchiveTransferResult::NotFound);
    // A memo that ends inside a record is not read at all.
    EXPECT_EQ(TransferBalanceFromArchive(*db, "05", "2009", aprilie()),
              ArchiveTransferResult::Unreadable);
    db.reset();
    EXPECT_EQ(book.rows("APRILIE_BAL", {"CONT"}), QStringList{"KEEP"});
}
