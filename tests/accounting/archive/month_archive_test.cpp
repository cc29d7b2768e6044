// Archiving months and years: the year check, the archive date of a note, the rows and
// memo bytes written, re-archiving, and what a failing month leaves.
#include "accounting/archive/archive_keys.h"
#include "accounting/archive/month_archive.h"
#include "accounting/archive/transfers.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

using namespace talmer;
using archivetest::Book;

namespace {

// The archived note columns, with the amount printed to four decimals.
const QStringList kArchivedNote = {"DAT", "DOC", "EXPLIC", "CONTD", "CONTC", "printf('%.4f', SUME)"};

void fillMarch(const Book& book)
{
    // Two notes carry dates outside March 2006, and the "*****" note carries no date. The balance
    // has an account with blanks around it and one of 17 characters.
    book.notes("MARTIE_JUR", {{"5-3-2005", "F1", "marfa", "371", "401", 12.344},
                              {"15-06-2005", "F2", "plata", "401", "5311", 12.346},
                              {"*****", "", "inchidere", "121", "601", 7}});
    book.balance("MARTIE_BAL", {{"  401 ", 1250.499, 0, 300, 0},
                                {"5311", 0, 0, 0, 0},
                                {"ABCDEFGHIJKLMNOPQ", -12.25, 0.5, 0, 0}});
}

// The memo expected from fillMarch: each account padded or cut to 15 characters, amounts rounded
// to cents (1250.499 to 1250.5), and each record ending in CR LF.
const char* const kMarchMemo = "\"401            \",1250.5,0,300,0\r\n"
                               "\"5311           \",0,0,0,0\r\n"
                               "\"ABCDEFGHIJKLMNO\",-12.25,0.5,0,0\r\n";

}  // namespace

TEST(ArchiveKeys, YearCheck)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"1900", true}, {"2050", true},   {"1899", false},   {"2051", false},
                 {"", false},    {"2005abc", true}, {" 20 05 ", true}, {"abc", false}};
    for (const auto& c : cases)
        EXPECT_EQ(YearAccepted(QString::fromLatin1(c.text)), c.accepted) << c.text;
}

// The cases expect the day from the note, the month from the code and the year from the year text.
// A day that does not exist in that month, or a note without a date, gives day 1. A year with
// trailing letters forms no date, even though YearCheck accepts it.
TEST(ArchiveKeys, ArchiveDateOfANote)
{
    const struct {
        const char* dat;
        const char* code;
        const char* year;
        const char* expected;  // "" when no date can be formed
    } cases[] = {
        {"5-3-2005", "03", "2006", "2006-03-05"},    {"15-06-2005", "03", "2006", "2006-03-15"},
        {"05/03/2005", "03", "2006", "2006-03-05"},  {"31-04-2005", "04", "2006", "2006-04-01"},
        {"29-02-2004", "02", "2004", "2004-02-29"},  {"29-02-2004", "02", "2005", "2005-02-01"},
        {"*****", "07", "2006", "2006-07-01"},       {"", "07", "2006", "2006-07-01"},
        {"  9-12-2005 ", "12", " 2006 ", "2006-12-09"}, {"15-03-2005", "03", "2005abc", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> date = ArchiveDate(QString::fromLatin1(c.dat),
                                                      QString::fromLatin1(c.code),
                                                      QString::fromLatin1(c.year));
        const QString got = date ? date->toString("yyyy-MM-dd") : QString();
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.dat << " " << c.year;
    }
}

TEST(MonthArchive, OneMonthWritesNotesAndMemoAndReplacesEarlierArchive)
{
    Book book;
    fillMarch(book);
    // Earlier archive of March 2006, and neighbours that must stay.
    book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1},
                          {"2005-03-20", "Y05", "alt an", "1", "2", 2},
                          {"2006-04-02", "APR", "alta luna", "1", "2", 3}});
    book.archivedBalance("2006-03-01", "\"OLD            \",1,0,0,0\r\n");

    // Archiving twice shows that a re-run replaces March 2006 instead of adding it again. Other
    // years and months stay first, and amounts are rounded to cents: 12.344 to 12.34 and 12.346 to
    // 12.35.
    for (int run = 0; run < 2; ++run) {
        auto db = book.open();
        EXPECT_EQ(ArchiveOneMonth(*db, common::monthAt(3), " 2006 "), MonthArchiveResult::Done);
    }
    EXPECT_EQ(book.rows("arhiva", kArchivedNote),
              (QStringList{"2005-03-20|Y05|alt an|1|2|2.0000", "2006-04-02|APR|alta luna|1|2|3.0000",
                           "2006-03-05|F1|marfa|371|401|12.3400",
                           "2006-03-15|F2|plata|401|5311|12.3500",
                           "2006-03-01||inchidere|121|601|7.0000"}));
    EXPECT_EQ(book.rows("balanta", {"DAT"}), QStringList{"2006-03-01"});
    EXPECT_EQ(book.rows("balanta", {"BALANTA"}).value(0), QString::fromLatin1(kMarchMemo));
    // The memo ends with its CR LF and holds one record per row.
    auto db = book.open();
    // Looking the memo up by month code and year gives back exactly the bytes written.
    EXPECT_EQ(FindArchivedBalance(*db, "03", "2006").value_or(QByteArray()), kMarchMemo);
}

TEST(MonthArchive, OneMonthFailures)
{
    // No notes: refused, and the earlier archive of the month is kept.
    {
        Book book;
        book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}});
        book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1}});
        book.archivedBalance("2006-03-01", "\"OLD            \",1,0,0,0\r\n");
        auto db = book.open();
        EXPECT_EQ(ArchiveOneMonth(*db, common::monthAt(3), "2006"), MonthArchiveResult::NoJournal);
        db.reset();
        EXPECT_EQ(book.rows("arhiva", {"DOC"}), QStringList{"OLD"});
        EXPECT_EQ(book.rows("balanta", {"DAT"}), QStringList{"2006-03-01"});
    }
    // Notes but no balance: refused, and the earlier archive of the month is kept.
    {
        Book book;
        book.notes("MARTIE_JUR", {{"01-03-2006", "F1", "x", "1", "2", 5}});
        book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1}});
        book.archivedBalance("2006-03-01", "\"OLD            \",1,0,0,0\r\n");
        auto db = book.open();
        EXPECT_EQ(ArchiveOneMonth(*db, common::monthAt(3), "2006"), MonthArchiveResult::NoBalance);
        db.reset();
        EXPECT_EQ(book.rows("arhiva", {"DOC"}), QStringList{"OLD"});
        EXPECT_EQ(book.rows("balanta", {"DAT"}), QStringList{"2006-03-01"});
    }
    // An amount past the amount limit would be archived changed: a note or a balance row
    // refuses the month, named with its amount. The largest amount within the limit is
    // archived to the cent.
    {
        Book book;
        // The first amount is the largest within the limit; the second is over it, so the refusal
        // names note 2 with its accounts 1 / 2.
        book.notes("MARTIE_JUR", {{"01-03-2006", "F1", "x", "1", "2", 9999999999999.99},
                                  {"02-03-2006", "F2", "x", "1", "2", 12345678901234.56}});
        book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}});
        book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1}});
        auto db = book.open();
        // An empty string means no refusal was thrown.
        const auto refusal = [&] {
            try {
                ArchiveOneMonth(*db, common::monthAt(3), "2006");
            } catch (const RowAmountRefused& e) {
                return e.message();
            }
            return QString();
        };
        const QString limit = QStringLiteral("depaseste limita sumelor: o suma poate avea cel mult "
                                             "9,999,999,999,999.99. Arhiva nu a fost modificata.");
        EXPECT_EQ(refusal(), "Jurnalul lunii MARTIE are la nota 2 (1 / 2) suma 12345678901234.56, care " + limit);
        db->exec(QStringLiteral("DELETE FROM \"MARTIE_JUR\" WHERE DOC = 'F2'"));
        // With F2 gone, the balance row is now the one over the limit.
        db->exec(QStringLiteral("UPDATE \"MARTIE_BAL\" SET RUC = -1e20"));
        EXPECT_EQ(refusal(), "Balanta lunii MARTIE are la contul 401 suma -100000000000000000000, care " + limit);
        EXPECT_EQ(book.rows("arhiva", {"DOC"}), QStringList{"OLD"});
        // This book had no earlier balance archive, so balanta is still empty after both refusals.
        EXPECT_TRUE(book.rows("balanta", {"DAT"}).isEmpty());
        db->exec(QStringLiteral("UPDATE \"MARTIE_BAL\" SET RUC = 0"));
        // With the amount fixed, the month archives and the largest allowed amount is kept exact
        // to the cent.
        EXPECT_EQ(ArchiveOneMonth(*db, common::monthAt(3), "2006"), MonthArchiveResult::Done);
        db.reset();
        EXPECT_EQ(book.rows("arhiva", {"DOC", "printf('%.2f', SUME)"}), QStringList{"F1|9999999999999.99"});
        EXPECT_EQ(book.rows("balanta", {"DAT"}), QStringList{"2006-03-01"});
    }
    // A year followed by letters forms no archive date: nothing is archived.
    {
        Book book;
        fillMarch(book);
        auto db = book.open();
        // The notes exist, yet without a date nothing can be archived, and the result is
        // NoJournal.
        EXPECT_EQ(ArchiveOneMonth(*db, common::monthAt(3), "2005abc"), MonthArchiveResult::NoJournal);
        db.reset();
        EXPECT_TRUE(book.rows("arhiva", {"DOC"}).isEmpty());
        EXPECT_TRUE(book.rows("balanta", {"DAT"}).isEmpty());
    }
}

TEST(MonthArchive, YearReplacesTheYearAndArchivesEveryMonthThatHasData)
{
    Book book;
    fillMarch(book);
    // February has a balance but no notes; its balance is archived alone.
    book.balance("FEBRUARIE_BAL", {{"5311", 10, 0, 0, 0}});
    book.notes("arhiva", {{"2006-01-10", "OLD", "vechi", "1", "2", 1},
                          {"2005-01-10", "Y05", "alt an", "1", "2", 2}});
    book.archivedBalance("2006-01-01", "\"OLD            \",1,0,0,0\r\n");
    book.archivedBalance("2005-01-01", "\"Y05            \",1,0,0,0\r\n");

    // nullptr means no month failed. Both runs leave January 2006 removed even though it has no
    // data, while 2005 is kept. February is archived from its balance alone.
    for (int run = 0; run < 2; ++run) {
        auto db = book.open();
        EXPECT_EQ(ArchiveYear(*db, "2006"), nullptr);
    }
    EXPECT_EQ(book.rows("arhiva", {"DAT", "DOC"}),
              (QStringList{"2005-01-10|Y05", "2006-03-05|F1", "2006-03-15|F2", "2006-03-01|"}));
    EXPECT_EQ(book.rows("balanta", {"DAT"}),
              (QStringList{"2005-01-01", "2006-02-01", "2006-03-01"}));
    EXPECT_EQ(book.rows("balanta", {"BALANTA"}).value(1),
              QStringLiteral("\"5311           \",10,0,0,0\r\n"));

    // "2005abc" matches no archived row and forms no date: the run fails at February, the
    // first month with data, and nothing changes.
    const QStringList before = book.rows("arhiva", {"DAT", "DOC"});
    {
        auto db = book.open();
        // The returned pointer names the failing month.
        EXPECT_EQ(ArchiveYear(*db, "2005abc"), &common::monthAt(2));
    }
    EXPECT_EQ(book.rows("arhiva", {"DAT", "DOC"}), before);
    EXPECT_EQ(book.rows("balanta", {"DAT"}).size(), 3);
}

TEST(MonthArchive, AMissingMonthTableArchivesNothingForThatMonth)
{
    Book book;
    fillMarch(book);
    book.balance("APRILIE_BAL", {{"401", 1, 0, 0, 0}});
    {
        auto db = book.open();
        // April keeps its balance without a journal and is archived; May loses its balance table.
        // Only March's three notes reach arhiva.
        db->exec("DROP TABLE \"APRILIE_JUR\"");
        db->exec("DROP TABLE \"MAI_BAL\"");
        EXPECT_EQ(ArchiveYear(*db, "2006"), nullptr);
    }
    EXPECT_EQ(book.rows("balanta", {"DAT"}), (QStringList{"2006-03-01", "2006-04-01"}));
    EXPECT_EQ(book.rows("arhiva", {"DOC"}).size(), 3);
}

TEST(MonthArchive, YearFailingInItsLastMonthLeavesTheArchiveAsItWas)
{
    struct Case {
        const char* label;
        const char* year;
        std::vector<const char*> faults;  // statements that spoil the book
        int failedMonth;
    };
    // The December faults fail the last month after earlier months had been archived, and the
    // archive is expected unchanged. The bad year already fails at March, the first month with
    // data.
    const Case cases[] = {
        {"a December note without an amount", "2006",
         {"INSERT INTO DECEMBRIE_JUR VALUES ('01-12-2006', 'F', 'x', '1', '2', NULL)"}, 12},
        {"a December note without a date", "2006",
         {"INSERT INTO DECEMBRIE_JUR VALUES (NULL, 'F', 'x', '1', '2', 5)"}, 12},
        {"a December balance row without an amount", "2006",
         {"INSERT INTO DECEMBRIE_BAL VALUES ('401', 1, NULL, 0, 0)"}, 12},
        {"a year that forms no date", "2006abc", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Book book;
        fillMarch(book);
        book.notes("DECEMBRIE_JUR", {{"05-12-2006", "D1", "buna", "1", "2", 3}});
        book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1},
                              {"2005-03-20", "Y05", "alt an", "1", "2", 2}});
        book.archivedBalance("2006-03-01", "\"OLD            \",1,0,0,0\r\n");
        {
            auto db = book.open();
            // The faults are written through a separate connection, before the snapshot taken for
            // comparison.
            for (const char* sql : c.faults)
                db->exec(QString::fromLatin1(sql));
        }
        const QStringList notes = book.rows("arhiva", {"DAT", "DOC", "SUME"});
        const QStringList balances = book.rows("balanta", {"DAT", "BALANTA"});
        {
            auto db = book.open();
            EXPECT_EQ(ArchiveYear(*db, QString::fromLatin1(c.year)), &common::monthAt(c.failedMonth));
        }
        EXPECT_EQ(book.rows("arhiva", {"DAT", "DOC", "SUME"}), notes);
        EXPECT_EQ(book.rows("balanta", {"DAT", "BALANTA"}), balances);
    }
    // The year failure message names the month that failed.
    EXPECT_EQ(YearArchiveFailedText(common::monthAt(12)),
              "DATE INCOMPLETE IN LUNA DECEMBRIE - ARHIVA NU A FOST MODIFICATA - OPERATIUNE ESUATA");
}
