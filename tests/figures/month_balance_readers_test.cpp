// The month balance table is read three ways, each with a rule of its own for a row that
// lacks a value: the processing and the archive refuse the table, TALMER's balance pages
// end at that row, KESTRA reads the row with 0 for a missing amount. One table, read by
// all three, keeps the three rules apart. An amount that is no number (a text, a blob) is
// refused by all three alike: they read a stored amount one way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounting/archive/month_archive.h"
#include "accounting/archive/redenomination.h"
#include "accounting/archive/transfers.h"
#include "accounting/processing/journal_turnover.h"
#include "accounting/processing/month_balance.h"
#include "accounting/reports/account_sheet.h"
#include "accounting/reports/balance_report.h"
#include "common/months.h"
#include "common/stored_amount.h"
#include "platform/db.h"
#include "kestra/kestra_fixture.h"
#include "kestra/monthly/report_rows.h"
#include "kestra/monthly/scratch.h"
#include "common/schema_reports.h"
#include "support/stored_amounts.h"

namespace {

// MARTIE: a row of amounts, a row without its account, a row without an amount, a row of
// amounts.
void fillMarch(const kestratest::Book& book)
{
    book.balance(QStringLiteral("MARTIE_BAL"), {{" 401 ", 10.005, 0, 0, 0}});
    auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
    db->exec(QStringLiteral("INSERT INTO \"MARTIE_BAL\" (CONT, IND, INC, RUD, RUC) "
                            "VALUES (NULL, 5, 0, 0, 0), ('5311', NULL, 1, 0, 0), "
                            "('602', 1, 2, 3, 4)"));
}

class MonthBalanceReaders : public ::testing::Test {
protected:
    void SetUp() override { fillMarch(book); }

    kestratest::Book book;
};

TEST_F(MonthBalanceReaders, EachReaderKeepsItsOwnRuleForAMissingValue)
{
    // KESTRA: every row, the account as stored, a missing amount 0, no rounding.
    const QVector<kestra::SourceRow> kestraRows =
        kestra::ReadMonthBalance(book.path(), QStringLiteral("MARTIE_BAL"));
    ASSERT_EQ(kestraRows.size(), 4);
    EXPECT_EQ(kestraRows[0].account, QStringLiteral(" 401 "));
    EXPECT_DOUBLE_EQ(kestraRows[0].ind, 10.005);
    EXPECT_TRUE(kestraRows[1].nullAccount);
    EXPECT_DOUBLE_EQ(kestraRows[1].ind, 5);
    EXPECT_FALSE(kestraRows[2].nullAccount);
    EXPECT_DOUBLE_EQ(kestraRows[2].ind, 0);
    EXPECT_DOUBLE_EQ(kestraRows[2].inc, 1);
    EXPECT_EQ(kestraRows[3].account, QStringLiteral("602"));

    auto db = platform::Database::open(book.dir().file("TALMER.MDB"),
                                       platform::Database::Mode::ReadOnly);

    // TALMER's balance pages: the rows before the first one with a missing value, the
    // account trimmed and the amounts rounded, and the table marked incomplete.
    const talmer::BalanceRows pageRows = talmer::ReadBalanceRows(*db, *common::findMonth("MARTIE"));
    EXPECT_FALSE(pageRows.complete);
    ASSERT_EQ(pageRows.rows.size(), 1);
    EXPECT_EQ(pageRows.rows[0].account, QStringLiteral("401"));
    EXPECT_DOUBLE_EQ(pageRows.rows[0].ind, 10.01);

    // The processing (and the archive through it): the table cannot be read.
    QVector<common::BalanceRow> processingRows;
    EXPECT_EQ(talmer::ReadMonthBalance(*db, QStringLiteral("MARTIE_BAL"), processingRows),
              talmer::MonthBalanceRead::Unreadable);
}

namespace {

// A stored amount that is no amount, as each reader of it refuses it: a text or a blob
// (NotNumber), a number that is not finite or past the amount limit (PastLimit), or refused
// without telling which (Refused).
enum class Outcome { Accepted, NotNumber, PastLimit, Refused };

Outcome outcomeOf(common::StoredAmountFault fault)
{
    return fault == common::StoredAmountFault::NotNumber ? Outcome::NotNumber : Outcome::PastLimit;
}

// Runs a reader, taking what it throws for a refused amount as its outcome.
Outcome refusal(const std::function<Outcome()>& read)
{
    try {
        return read();
    } catch (const common::StoredAmountRefused& e) {
        return outcomeOf(e.fault);
    } catch (const common::AmountPastLimit&) {
        return Outcome::PastLimit;
    } catch (const common::AmountNotNumber&) {
        return Outcome::NotNumber;
    } catch (const talmer::RowAmountRefused& e) {
        return outcomeOf(e.fault);
    } catch (const talmer::SheetNoteRefused& e) {
        return outcomeOf(e.fault);
    }
}

// Every stored amount that is no amount: the texts and the blob, and the numbers past the
// amount limit.
struct BadAmount {
    testsupport::NoNumberAmount amount;
    Outcome fault;
};

std::vector<BadAmount> badAmounts()
{
    std::vector<BadAmount> amounts;
    for (const testsupport::NoNumberAmount& amount : testsupport::kNoNumberAmounts)
        amounts.push_back({amount, Outcome::NotNumber});
    for (const testsupport::NoNumberAmount& amount :
         {testsupport::NoNumberAmount{"positive infinity", "9e999", "real", false},
          testsupport::NoNumberAmount{"negative infinity", "-9e999", "real", false},
          testsupport::NoNumberAmount{"1e300", "1e300", "real", false},
          testsupport::NoNumberAmount{"the limit", "1e13", "real", false}})
        amounts.push_back({amount, Outcome::PastLimit});
    return amounts;
}

}  // namespace

// A month balance's amount that is no amount is refused by every reader of the table:
// KESTRA's monthly rows, TALMER's balance pages, the processing, the balance transfer and
// the redenomination from the month, the month archive; and one of DENOMINARE_BAL by the
// rounding settlement. They read a stored amount one way.
TEST(MonthBalanceReadersOfAmounts, EveryReaderRefusesAnAmountThatIsNoAmount)
{
    using Reader = std::function<Outcome(kestratest::Book&, platform::Database&)>;
    const std::pair<const char*, Reader> readers[] = {
        {"KESTRA's monthly rows",
         [](kestratest::Book& book, platform::Database&) {
             kestra::ReadMonthBalance(book.path(), QStringLiteral("MARTIE_BAL"));
             return Outcome::Accepted;
         }},
        {"TALMER's balance pages",
         [](kestratest::Book&, platform::Database& db) {
             talmer::ReadBalanceRows(db, *common::findMonth("MARTIE"));
             return Outcome::Accepted;
         }},
        {"the processing",
         [](kestratest::Book&, platform::Database& db) {
             QVector<common::BalanceRow> rows;
             talmer::MonthBalanceRefusal refused;
             switch (talmer::ReadMonthBalance(db, QStringLiteral("MARTIE_BAL"), rows, nullptr, &refused)) {
             case talmer::MonthBalanceRead::AmountRefused:
                 return outcomeOf(refused.fault);
             default:
                 return Outcome::Accepted;
             }
         }},
        {"the balance transfer",
         [](kestratest::Book&, platform::Database& db) {
             talmer::TransferBalanceFromMonth(db, common::monthAt(3), common::monthAt(4));
             return Outcome::Accepted;
         }},
        {"the redenomination",
         [](kestratest::Book&, platform::Database& db) {
             talmer::RedenominateMonth(db, common::monthAt(3), QStringLiteral("473"));
             return Outcome::Accepted;
         }},
        {"the month archive",
         [](kestratest::Book&, platform::Database& db) {
             return talmer::ArchiveMonthBalance(db, common::monthAt(3), QStringLiteral("2006"))
                        ? Outcome::Accepted
                        : Outcome::Refused;
         }},
        {"the rounding settlement",
         [](kestratest::Book&, platform::Database& db) {
             db.exec(QStringLiteral("DELETE FROM DENOMINARE_BAL"));
             db.exec(QStringLiteral("INSERT INTO DENOMINARE_BAL SELECT * FROM MARTIE_BAL"));
             talmer::SettleRoundingDifferences(db, QStringLiteral("473"));
             return Outcome::Accepted;
         }},
    };
    for (const BadAmount& bad : badAmounts()) {
        for (const char* column : testsupport::kBalanceAmountColumns) {
            kestratest::Book book;
            fillMarch(book);
            auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
            db->exec(QStringLiteral("DELETE FROM MARTIE_BAL WHERE CONT IS NULL OR IND IS NULL"));
            db.reset();
            ASSERT_TRUE(testsupport::StoreNoNumberAmount(book.dir().file("TALMER.MDB"),
                                                         QStringLiteral("MARTIE_BAL"),
                                                         QStringLiteral("401"), column, bad.amount));
            if (bad.amount.untypedColumns) {
                // DENOMINARE_BAL too, so that the settlement meets the text as stored.
                auto remade = platform::Database::open(book.dir().file("TALMER.MDB"));
                testsupport::RemakeTable(*remade, QStringLiteral("DENOMINARE_BAL"),
                                         "CONT TEXT(15), IND, INC, RUD, RUC", "CONT, IND, INC, RUD, RUC");
            }
            for (const auto& [name, read] : readers) {
                SCOPED_TRACE(std::string(bad.amount.label) + " in " + column + ", " + name);
                auto book_db = platform::Database::open(book.dir().file("TALMER.MDB"));
                platform::Transaction undone(*book_db);  // each reader meets the same book
                const Outcome outcome = refusal([&] { return read(book, *book_db); });
                EXPECT_EQ(int(outcome), int(bad.fault));
            }
        }
    }
}

// A note's SUME that is no amount is refused by every reader of it: the processing's
// journal turnover, the journal transfer from the month and from the archive, the month
// archive and the account sheet; and an amount of KESTRA's report rows by the report's
// layout.
TEST(MonthBalanceReadersOfAmounts, EveryReaderOfANoteRefusesAnAmountThatIsNoAmount)
{
    using Reader = std::function<Outcome(kestratest::Book&, platform::Database&)>;
    const std::pair<const char*, Reader> readers[] = {
        {"the processing",
         [](kestratest::Book&, platform::Database& db) {
             const talmer::JournalTurnover t = talmer::ReadJournalTurnover(db, QStringLiteral("MARTIE_JUR"));
             return t.status == talmer::JournalTurnover::Status::AmountRefused ? outcomeOf(t.amountFault)
                                                                               : Outcome::Accepted;
         }},
        {"the journal transfer",
         [](kestratest::Book&, platform::Database& db) {
             talmer::TransferJournalFromMonth(db, common::monthAt(3), common::monthAt(4));
             return Outcome::Accepted;
         }},
        {"the journal transfer from the archive",
         [](kestratest::Book&, platform::Database& db) {
             talmer::TransferJournalFromArchive(db, QStringLiteral("03"), QStringLiteral("2006"),
                                                common::monthAt(4));
             return Outcome::Accepted;
         }},
        {"the month archive",
         [](kestratest::Book&, platform::Database& db) {
             return talmer::ArchiveMonthNotes(db, common::monthAt(3), QStringLiteral("2006"))
                        ? Outcome::Accepted
                        : Outcome::Refused;
         }},
        {"the account sheet",
         [](kestratest::Book& book, platform::Database& db) {
             talmer::ExtractAccountSheetPeriod(db, book.path(), QStringLiteral("01-03-2006"),
                                               QStringLiteral("31-03-2006"));
             talmer::AccountSheetBook sheets(db, book.path());
             return Outcome::Accepted;
         }},
    };
    for (const BadAmount& bad : badAmounts()) {
        kestratest::Book book;
        auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
        for (const char* table : {"MARTIE_JUR", "arhiva"})
            db->exec(QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES "
                                    "('2006-03-05', 'F1', 'marfa', '371', '401', 10)")
                         .arg(table));
        db->exec(QStringLiteral("INSERT INTO balanta (DAT, BALANTA) VALUES "
                                "('2006-03-01', '\"401            \",0,10,0,0')"));
        db.reset();
        for (const char* table : {"MARTIE_JUR", "arhiva"})
            ASSERT_TRUE(testsupport::StoreNoNumberNoteAmount(book.dir().file("TALMER.MDB"), table, bad.amount));
        for (const auto& [name, read] : readers) {
            SCOPED_TRACE(std::string(bad.amount.label) + ", " + name);
            auto book_db = platform::Database::open(book.dir().file("TALMER.MDB"));
            platform::Transaction undone(*book_db);  // each reader meets the same book
            const Outcome outcome = refusal([&] { return read(book, *book_db); });
            EXPECT_EQ(int(outcome), int(bad.fault));
        }

        // KESTRA's report rows, as a run leaves them, an amount spoilt.
        SCOPED_TRACE(std::string(bad.amount.label) + ", KESTRA's report rows");
        ASSERT_EQ(kestra::MakeScratchDatabase(book.path()), kestra::ScratchReset::Done);
        auto scratch = kestra::OpenScratchDatabase(book.path());
        kestra::WriteReportRows(*scratch, {kestra::ReportRow{"401", "X", "", {1, 2, 3, 4, 5, 6, 7, 8}, 1}});
        if (bad.amount.untypedColumns)
            testsupport::RemakeTable(*scratch, QLatin1String(common::kReportRowTable),
                                     "TEXT1, TEXT2, TEXT3, NUMARD1, NUMARD2, NUMARD3, NUMARD4, NUMARD5, "
                                     "NUMARD6, NUMARD7, NUMARD8, NUMARI1",
                                     "TEXT1, TEXT2, TEXT3, NUMARD1, NUMARD2, NUMARD3, NUMARD4, NUMARD5, "
                                     "NUMARD6, NUMARD7, NUMARD8, NUMARI1");
        scratch->exec(QStringLiteral("UPDATE %1 SET NUMARD5 = %2")
                          .arg(QLatin1String(common::kReportRowTable), QLatin1String(bad.amount.sql)));
        EXPECT_EQ(int(refusal([&] {
                      kestra::ReadReportRows(*scratch, kestra::RowOrder::Number);
                      return Outcome::Accepted;
                  })),
                  int(bad.fault));
    }
}

}  // namespace
