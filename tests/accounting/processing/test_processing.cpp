// The processing run of a month: opening sums, turnover, totals and final balances on
// a small book, the January net rule, unknown accounts, the failure paths, and the month
// balance stored at the end of the visit and read back by the next month.
#include "accounting/processing/month_balance.h"
#include "accounting/processing/processing_session.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/messages.h"
#include "support/amount_limits.h"
#include "test_processing_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace talmer;
using talmer::testing::ProcessingBook;
using platform::MessageAnswer;
using Result = ProcessingSession::RunResult;

namespace {

// The grid as texts, one row "c0|c1|...|c8" per account (the account trimmed).
QStringList gridTexts(TrialBalance& grid)
{
    // One line per grid row, so the list has accountCount() entries and keeps the grid's order,
    // including duplicate chart rows such as the second 401.
    QStringList out;
    for (int row = 0; row < grid.accountCount(); ++row) {
        // Column 0 is trimmed so padded chart accounts compare as "401". Columns 1 to
        // kTrialColumns-1 are taken as shown, so an untouched cell gives an empty segment between
        // bars.
        QStringList cells{grid.account(row).trimmed()};
        for (int col = 1; col < kTrialColumns; ++col)
            cells.append(grid.text(row, col));
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}

// A stored balance as "CONT|IND|INC|RUD|RUC" with money texts.
QStringList storedBalance(const ProcessingBook& book, const QString& table)
{
    QVector<common::BalanceRow> rows;
    auto db = book.open();
    // EXPECT rather than ASSERT lets the helper still return; on a failed read the rows stay empty
    // and the caller's comparison fails too.
    EXPECT_EQ(ReadMonthBalance(*db, table, rows), MonthBalanceRead::Read);
    QStringList out;
    // Each BalanceRow becomes "CONT|IND|INC|RUD|RUC". The later tests show IND and INC hold the
    // opening debit and credit and RUD and RUC the turnover debit and credit.
    for (const auto& r : rows)
        out.append(QStringList{r.cont, common::FormatMoney(r.ind), common::FormatMoney(r.inc),
                               common::FormatMoney(r.rud), common::FormatMoney(r.ruc)}
                       .join(QLatin1Char('|')));
    return out;
}

// One month to process: the month text given to run, the previous balance table it should read,
// and the journal table it should sum.
struct MonthCase {
    const char* month;
    const char* previousTable;
    const char* journalTable;
    // Expected gridTexts output for the shared book, row by row.
    QStringList expected;
};

// Lets gtest print a failing parameter as its month name instead of raw bytes.
void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.month; }

class ProcessingMonth : public ::testing::TestWithParam<MonthCase> {};

}  // namespace

// Builds one previous balance and one journal under the case's table names, runs the month and
// compares every grid cell as text.
TEST_P(ProcessingMonth, GridTextsFromPreviousBalanceAndJournal)
{
    const MonthCase& c = GetParam();
    ProcessingBook book;
    // Values are CONT, IND, INC, RUD, RUC. For 401 the opening debit is 100+20=120 and the opening
    // credit 30+40=70, which the March row expects.
    book.addBalance(c.previousTable,
                    {{"401", 100, 30, 20, 40}, {"5121", 1000, 0, 0, 0}, {"411", 100, 80, 0, 20}});
    // 7.128 checks rounding to 7.13. " 401" checks that a padded journal account books on the
    // trimmed 401 row.
    book.addJournal(c.journalTable,
                    {{"601", "401", 7.128}, {" 401", "5121", 50}, {"411", "701", 200}});
    platform::ScriptedMessages messages;
    ProcessingSession session(book.dir.path());
    session.load();
    // With false the run reads the previous month's table. The Denominare test shows that true
    // reads DENOMINARE_BAL instead.
    EXPECT_EQ(session.run(c.month, false), Result::Complete);
    // The message texts are joined into the failure output so any unexpected box is visible.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
    EXPECT_EQ(gridTexts(session.grid()), c.expected);
}

// The name generator uses the month text, so the instances are named MARTIE and IANUARIE.
INSTANTIATE_TEST_SUITE_P(
    Months, ProcessingMonth,
    ::testing::Values(
        MonthCase{"MARTIE", "FEBRUARIE_BAL", "MARTIE_JUR",
                  {"121|||||0.00|0.00|0.00|0.00",
                   "401|120.00|70.00|50.00|7.13|170.00|77.13|92.87|0.00",
                   "401.1|||||0.00|0.00|0.00|0.00",
                   "411|100.00|100.00|200.00||300.00|100.00|200.00|0.00",
                   "5121|1000.00|0.00||50.00|1000.00|50.00|950.00|0.00",
                   "601|||7.13||7.13|0.00|7.13|0.00",
                   "701||||200.00|0.00|200.00|0.00|200.00",
                   "401|||||0.00|0.00|0.00|0.00"}},
        // January takes the net of December on one side; the zero side reads "0".
        MonthCase{"IANUARIE", "DECEMBRIE_BAL", "IANUARIE_JUR",
                  {"121|||||0.00|0.00|0.00|0.00",
                   "401|50.00|0|50.00|7.13|100.00|7.13|92.87|0.00",
                   "401.1|||||0.00|0.00|0.00|0.00",
                   "411|0|0.00|200.00||200.00|0.00|200.00|0.00",
                   "5121|1000.00|0||50.00|1000.00|50.00|950.00|0.00",
                   "601|||7.13||7.13|0.00|7.13|0.00",
                   "701||||200.00|0.00|200.00|0.00|200.00",
                   "401|||||0.00|0.00|0.00|0.00"}}),
    [](const ::testing::TestParamInfo<MonthCase>& info) { return std::string(info.param.month); });

// The flag-true run reads DENOMINARE_BAL for both months and ignores the APRILIE_BAL row of 999.
// May sums its sides and January nets them.
TEST(Processing, DenominareTakesTheRedenominatedBalanceWithTheMonthsRule)
{
    ProcessingBook book;
    book.addBalance("DENOMINARE_BAL", {{"401", 10, 3, 2, 4}});
    book.addBalance("APRILIE_BAL", {{"401", 999, 0, 0, 0}});
    book.addJournal("MAI_JUR", {{"601", "701", 1}});
    book.addJournal("IANUARIE_JUR", {{"601", "701", 1}});
    platform::ScriptedMessages messages;
    // For May the opening sums are 10+2=12 and 3+4=7. For January the net 12-7=5 stays on debit
    // and the credit reads the plain "0".
    for (auto [month, c1, c2] : {std::tuple{"MAI", "12.00", "7.00"}, {"IANUARIE", "5.00", "0"}}) {
        // A fresh session for each month, so nothing from the May run carries into January.
        ProcessingSession session(book.dir.path());
        session.load();
        EXPECT_EQ(session.run(month, true), Result::Complete);
        // findAccount trims the key, so "401" finds the chart row built by the fixture.
        const int row = session.grid().findAccount("401");
        EXPECT_EQ(session.grid().text(row, kColOpenDebit), c1) << month;
        EXPECT_EQ(session.grid().text(row, kColOpenCredit), c2) << month;
    }
}

// Compares findAccount with a plain linear scan on accounts padded by fitText to 15 characters.
// The set includes a leading space, a prefix, a 17-character account, a lower-case account and a
// duplicate.
TEST(Processing, AccountLookupMatchesTheFirstRowByTrimmedAccount)
{
    TrialBalance grid;
    QVector<common::AccountLine> lines;
    // The second "401" sits at row 4, so any match must come from the first row, 0.
    for (const char* a : {"401", " 402", "401.1", "ABCDEFGHIJKLMNOPQ", "401", "abc"})
        lines.append({common::fitText(a, 15), QString()});
    grid.setAccounts(lines);
    // The scan a grid would do: the first row whose trimmed column 0 equals the trimmed key.
    auto scan = [&](const QString& key) {
        for (int row = 0; row < grid.accountCount(); ++row)
            if (grid.account(row).trimmed() == key.trimmed())
                return row;
        return -1;
    };
    // The keys cover spaces around the key, a prefix ("401.10" against "401.1"), both the
    // 17-character and 15-character forms, a different case, the empty key and an absent account.
    for (const char* key : {"401", " 401 ", "402", "401.1", "401.10", "ABCDEFGHIJKLMNO",
                            "ABCDEFGHIJKLMNOPQ", "ABC", "abc", "", "999"})
        EXPECT_EQ(grid.findAccount(key), scan(key)) << key;
    // Spaces around the key are ignored, and the duplicate at row 4 never wins.
    EXPECT_EQ(grid.findAccount(" 401 "), 0);
    EXPECT_EQ(grid.findAccount("ABC"), -1);  // case counts
}

// 999 appears in the previous balance and in three notes on both sides. Only one box is shown, and
// the chart gains one line for it.
TEST(Processing, UnknownAccountIsReportedOnceAndAppendedToTheChart)
{
    ProcessingBook book;
    book.addBalance("FEBRUARIE_BAL", {{"999", 5, 0, 0, 0}, {"401", 10, 0, 0, 0}});
    book.addJournal("MARTIE_JUR", {{"999", "401", 10}, {"401", "999", 20}, {" 999", "5121", 30}});
    // The chart bytes are kept so the appended line can be checked exactly.
    const QByteArray chartBefore = book.dir.read("CONTURI.MCO");
    // The stale VER_CONTURI.MCO content is identical to what the run would write, so the later
    // check only proves the file ends with that one entry.
    book.dir.write("VER_CONTURI.MCO", "\"999            \"\r\n");  // left from an earlier run
    platform::ScriptedMessages messages;
    ProcessingSession session(book.dir.path());
    session.load();
    EXPECT_EQ(session.run("MARTIE", false), Result::Complete);

    // One message, even though 999 is met four times across balance and journal.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    EXPECT_EQ(messages.shown()[0].text,
              "NU CUNOSC DENUMIREA CONTULUI:999            . Acest a fost inscris in PLANUL DE "
              "CONTURI sub denumirea de CONT NECUNOSCUT (se gaseste pe ultimele pozitii NU "
              "ORDONAT).Eventual notati acest cont/conturi(nu este obigatoriu) si intrati in "
              "sectiunea PLAN CONTURI, REDENUMITI, IESITI CU SALVARE dupa  care OBLIGATORIU "
              "reluati procedura.");
    // The new chart line is the account padded to 15 inside quotes, followed by "CONT NECUNOSCUT",
    // with CRLF. All earlier bytes stay unchanged.
    EXPECT_EQ(book.dir.read("CONTURI.MCO"),
              chartBefore + "\"999            \",\"CONT NECUNOSCUT\"\r\n");
    EXPECT_EQ(book.dir.read("VER_CONTURI.MCO"), "\"999            \"\r\n");
    // The other side of each note is booked; nothing of 999 is.
    TrialBalance& grid = session.grid();
    // This visit's grid was loaded before the chart grew, so 999 has no row.
    EXPECT_EQ(grid.findAccount("999"), -1);
    const int r401 = grid.findAccount("401");
    // Opening 10 comes from the 401 balance row alone. The 5 on 999 is dropped.
    EXPECT_EQ(grid.text(r401, kColOpenDebit), "10.00");
    // 401 debit 20 comes from the 401/999 note, and credit 10 from the 999/401 note.
    EXPECT_EQ(grid.text(r401, kColTurnDebit), "20.00");
    EXPECT_EQ(grid.text(r401, kColTurnCredit), "10.00");
    // " 999"/5121 still credits 5121 by 30 although its debit side is unknown.
    EXPECT_EQ(grid.text(grid.findAccount("5121"), kColTurnCredit), "30.00");

    // The next visit finds the account in the chart (now a grid row) and books it.
    messages.clear();
    // The new session loads the grown chart, so 999 now has a grid row.
    ProcessingSession again(book.dir.path());
    again.load();
    EXPECT_EQ(again.run("MARTIE", false), Result::Complete);
    EXPECT_TRUE(messages.texts().isEmpty());
    const int r999 = again.grid().findAccount("999");
    ASSERT_GE(r999, 0);
    // Debit 10+30=40 from the two notes with 999 as debit, and credit 20 from 401/999.
    EXPECT_EQ(again.grid().text(r999, kColTurnDebit), "40.00");
    EXPECT_EQ(again.grid().text(r999, kColTurnCredit), "20.00");
}

// Month texts must match exactly: lower case, a trailing space or no month at all gives Ambiguous.
// Finishing after that leaves MARTIE_BAL untouched.
TEST(Processing, MonthTextThatIsNoMonthStoresNothing)
{
    ProcessingBook book;
    book.fillMarch();
    book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
    for (const char* text : {"martie", "MARTIE ", "NONE"}) {
        // Messages are scoped per loop pass, so each text must produce exactly one box.
        platform::ScriptedMessages messages;
        ProcessingSession session(book.dir.path());
        session.load();
        EXPECT_EQ(session.run(text, false), Result::Ambiguous);
        session.finish();
        EXPECT_EQ(messages.texts(), QStringList{"LUNA AMBIGUA"});
        EXPECT_EQ(messages.shown()[0].title, "WARNING");
    }
    EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"OLD|1.00|0.00|0.00|0.00"});
}

// No journal table for March: the run stops with JournalMissing after filling the opening sums.
// Finishing still stores them, with zero turnover.
TEST(Processing, EmptyJournalStopsBeforeTotalsAndStoresTheOpeningSums)
{
    ProcessingBook book;
    book.addBalance("FEBRUARIE_BAL", {{"401", 100, 30, 20, 40}});
    platform::ScriptedMessages messages;
    ProcessingSession session(book.dir.path());
    session.load();
    EXPECT_EQ(session.run("MARTIE", false), Result::JournalMissing);
    EXPECT_EQ(messages.texts(),
              QStringList{"NU EXISTA JURNAL CREAT IN ACEASTA LUNA - INCHIDE (CLOSE) SI CREEAZA "
                          "JURNALUL PE ACEASTA LUNA, CHIAR SI CU ZERO LA SUME "});
    const int row = session.grid().findAccount("401");
    EXPECT_EQ(session.grid().text(row, kColOpenDebit), "120.00");
    for (int col = kColTotalDebit; col <= kColFinalCredit; ++col)
        EXPECT_EQ(session.grid().text(row, col), "");
    messages.clear();
    session.finish();
    EXPECT_EQ(messages.texts(),
              QStringList{"Balanta a fost salvata. Notele contabile au fost transcrise in jurnal."});
    // The stored row is 120/70 opening with 0/0 turnover, taken from the sums the grid holds.
    EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"401|120.00|70.00|0.00|0.00"});
}

TEST(Processing, UnreadableJournalRowKeepsTheStoredBalance)
{
    // A row without an amount or without an account is named with what it lacks, never taken
    // for a missing journal.
    const std::pair<const char*, const char*> rows[] = {
        {"'401', '5121', NULL", "(401 / 5121) fara suma"},
        {"'401', NULL, 5", "(401 / ) fara cont creditor"},
    };
    // Each row gets a fresh book. The raw INSERT becomes note 4, after the notes fillMarch adds,
    // and the 1000 note follows it.
    for (const auto& [row, named] : rows) {
        SCOPED_TRACE(row);
        ProcessingBook book;
        book.fillMarch();
        book.exec(QString("INSERT INTO \"MARTIE_JUR\" (CONTD, CONTC, SUME) VALUES (%1)").arg(row));
        book.addJournal("MARTIE_JUR", {{"601", "401", 1000}});
        book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
        platform::ScriptedMessages messages;
        ProcessingSession session(book.dir.path());
        session.load();
        // The run ends at the bad note with JournalUnreadable, not JournalMissing.
        EXPECT_EQ(session.run("MARTIE", false), Result::JournalUnreadable);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Jurnalul lunii MARTIE are nota 4 %1: nota nu poate fi "
                                             "prelucrata. Corectati nota in jurnal si reluati procedura.")
                                  .arg(QLatin1String(named))});
        // The rows before the unreadable one are booked, none after it.
        const int r601 = session.grid().findAccount("601");
        // 601 shows 7.13 from the fillMarch note. The 1000 note after the bad row is never summed.
        EXPECT_EQ(session.grid().text(r601, kColTurnDebit), "7.13");
        // willStore reports the refusal beforehand. finish then writes nothing and shows nothing.
        EXPECT_FALSE(session.willStore());
        messages.clear();
        session.finish();
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"OLD|1.00|0.00|0.00|0.00"});
    }
}

// A stored note whose amount is past the amount limit is named with its month and its
// note, never as a missing journal; the rows before it stay on screen and nothing is
// stored. An amount within the limit is processed to the cent.
TEST(Processing, JournalAmountsAtTheLimit)
{
    // The shared limit cases are extended with two texts that carry no money value. Those must be
    // refused.
    std::vector<testsupport::AmountLimitCase> cases(std::begin(testsupport::kAmountLimitCases),
                                                    std::end(testsupport::kAmountLimitCases));
    for (const char* text : {"-1e300", "9e999"})
        cases.push_back({text, nullptr});
    for (const testsupport::AmountLimitCase& c : cases) {
        SCOPED_TRACE(c.text);
        ProcessingBook book;
        book.fillMarch();
        // The padded " 121" and "401.1" account texts let the refusal message show the trimmed
        // "(121 / 401.1)".
        book.exec(QString("INSERT INTO \"MARTIE_JUR\" (CONTD, CONTC, SUME) VALUES (' 121', '401.1', %1)")
                      .arg(c.text));
        book.addJournal("MARTIE_JUR", {{"601", "401", 1000}});
        book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
        platform::ScriptedMessages messages;
        ProcessingSession session(book.dir.path());
        session.load();
        const Result result = session.run("MARTIE", false);
        const int r121 = session.grid().findAccount("121");
        const int r601 = session.grid().findAccount("601");
        // A case with a money text must book that exact text as 121's debit turnover, and the
        // balance must store.
        if (c.money) {
            EXPECT_EQ(result, Result::Complete);
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_EQ(session.grid().text(r121, kColTurnDebit), QLatin1String(c.money));
            EXPECT_TRUE(session.finish());
            continue;
        }
        EXPECT_EQ(result, Result::AmountRefused);
        // The expected message shows the amount as SQLite gives it back, formatted by
        // StoredNumberText from the double read from the same text.
        const double stored = QString::fromLatin1(c.text).toDouble();
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral(
                                  "Jurnalul lunii MARTIE are la nota 4 (121 / 401.1) suma %1, care "
                                  "depaseste limita sumelor: o suma poate avea cel mult "
                                  "9,999,999,999,999.99. Corectati nota in jurnal si reluati "
                                  "procedura.")
                                  .arg(common::StoredNumberText(stored))});
        // Rows booked before the refused note stay on screen.
        EXPECT_EQ(session.grid().text(r601, kColTurnDebit), "7.13");  // the rows before it
        EXPECT_FALSE(session.willStore());
        messages.clear();
        EXPECT_FALSE(session.finish());
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"OLD|1.00|0.00|0.00|0.00"});
    }
}

// A sum past the amount limit is refused as an amount is: the notes each within it, their
// month sum not, or a previous balance whose sums (or amounts) are past it.
TEST(Processing, SumsPastTheLimitAreRefusedAndNothingIsStored)
{
    // Shared tail of every refusal message; the limit is 9,999,999,999,999.99.
    const char* const limit = "o suma poate avea cel mult 9,999,999,999,999.99.";
    struct Case {
        const char* name;
        std::function<void(ProcessingBook&)> fill;
        QString message;
    } cases[] = {
        {"three notes on one account",
         [](ProcessingBook& b) {
             b.addJournal("MARTIE_JUR", {{"121", "401.1", 9999999999999.99},
                                         {"121", "701", 9999999999999.99},
                                         {"121", "411", 9999999999999.99}});
         },
         // Named to the cent: its 15 digits would say 30,000,000,000,000.00.
         QStringLiteral("Suma 29,999,999,999,999.97 a contului 121 (DEBIT RULAJE) depaseste limita "
                        "sumelor: %1 Balanta lunii MARTIE nu a fost prelucrata.").arg(limit)},
        {"opening sum and turnover",
         [](ProcessingBook& b) {
             // Opening debit 5e12 + 5e12 = 1e13 is past the limit, so the refusal names DEBIT
             // PRECEDENT.
             b.addBalance("FEBRUARIE_BAL", {{"121", 5000000000000.0, 0, 5000000000000.0, 0}});
             b.addJournal("MARTIE_JUR", {{"401", "121", 1}});
         },
         QStringLiteral("Suma 10,000,000,000,000.00 a contului 121 (DEBIT PRECEDENT.) depaseste "
                        "limita sumelor: %1 Balanta lunii MARTIE nu a fost prelucrata.").arg(limit)},
        {"final balance",
         [](ProcessingBook& b) {
             // Debit turnover 6e12 and credit turnover -6e12 give a final debit of 6e12 - (-6e12)
             // = 1.2e13. Each turnover alone is within the limit.
             b.addJournal("MARTIE_JUR", {{"121", "401.1", 6000000000000.0},
                                         {"701", "121", -6000000000000.0}});
         },
         QStringLiteral("Suma 12,000,000,000,000.00 a contului 121 (DEBIT SOLD) depaseste limita "
                        "sumelor: %1 Balanta lunii MARTIE nu a fost prelucrata.").arg(limit)},
        {"stored amount",
         [](ProcessingBook& b) {
             // IND 12345678901234.56 is already past the limit as stored, so the run stops while
             // reading February and says "Operatiune abandonata".
             b.addBalance("FEBRUARIE_BAL", {{"121", 12345678901234.56, 0, -1e20, 0}});
             b.addJournal("MARTIE_JUR", {{"401", "121", 1}});
         },
         QStringLiteral("Balanta lunii FEBRUARIE are la contul 121 suma 12345678901234.56, "
                        "care depaseste limita sumelor: %1 Operatiune abandonata.").arg(limit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessingBook book;
        c.fill(book);
        book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
        platform::ScriptedMessages messages;
        // Cases with no FEBRUARIE_BAL get the missing-balance question. Yes lets them reach the
        // sums that are refused.
        messages.answer(MessageAnswer::Yes);  // go on without a previous balance
        ProcessingSession session(book.dir.path());
        session.load();
        EXPECT_EQ(session.run("MARTIE", false), Result::AmountRefused);
        ASSERT_FALSE(messages.texts().isEmpty());
        // last() is used because the question may come first.
        EXPECT_EQ(messages.texts().last(), c.message);
        EXPECT_FALSE(session.willStore());
        messages.clear();
        EXPECT_FALSE(session.finish());
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"OLD|1.00|0.00|0.00|0.00"});
    }
}

// Yes goes on with empty opening sums and stores the month. No gives Declined, and finishing adds
// no box and keeps OLD.
TEST(Processing, MissingPreviousBalanceAsksAndGoesOnOnlyOnYes)
{
    const QString question =
        "Aplicatia NU detecteaza BALANTA IN LUNA ANTERIOARA - Doriti continuarea procedurii??? - "
        "DE OBICEI ACEASTA OPERATIUNE SE EXECUTA LA INCEPUTUL ACTIVITATII ";
    for (bool yes : {true, false}) {
        ProcessingBook book;
        book.addJournal("MARTIE_JUR", {{"601", "401", 30}});
        book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
        platform::ScriptedMessages messages;
        messages.answer(yes ? MessageAnswer::Yes : MessageAnswer::No);
        ProcessingSession session(book.dir.path());
        session.load();
        EXPECT_EQ(session.run("MARTIE", false), yes ? Result::Complete : Result::Declined);
        ASSERT_GE(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, question);
        EXPECT_EQ(messages.shown()[0].buttons, platform::MessageButtons::YesNo);
        // The question's default answer is No.
        EXPECT_EQ(messages.shown()[0].defaultAnswer, MessageAnswer::No);
        session.finish();
        if (yes) {
            const int r601 = session.grid().findAccount("601");
            EXPECT_EQ(session.grid().text(r601, kColOpenDebit), "");
            // With no opening the total is the turnover alone: 0+30.
            EXPECT_EQ(session.grid().text(r601, kColTotalDebit), "30.00");
            EXPECT_EQ(storedBalance(book, "MARTIE_BAL"),
                      (QStringList{"401|0.00|0.00|0.00|30.00", "601|0.00|0.00|30.00|0.00"}));
        } else {
            // Closing after No leaves the stored balance as it was.
            EXPECT_EQ(messages.texts().size(), 1);
            EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"OLD|1.00|0.00|0.00|0.00"});
        }
    }
}

// The visit ending while the run asks about the missing previous balance (the window
// closed from inside the question) stores nothing: the grid holds no run's sums yet.
TEST(Processing, AVisitEndedWhileTheRunAsksStoresNothing)
{
    ProcessingBook book;
    book.addJournal("MARTIE_JUR", {{"601", "401", 30}});
    book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
    platform::ScriptedMessages messages;
    ProcessingSession session(book.dir.path());
    session.load();
    bool stored = true;
    // finish is called from inside the YesNo box, before the run has put any sums in the grid. It
    // must return false and leave OLD.
    messages.whileShown([&](const platform::Message& m) {
        if (m.buttons == platform::MessageButtons::YesNo)
            stored = session.finish();
    });
    session.run("MARTIE", false);
    EXPECT_FALSE(stored);
    EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"OLD|1.00|0.00|0.00|0.00"});
}

// The March balance is stored, then an April session reads it as its opening. fillMarch gives the
// same book as the March parameter case, as the stored rows show.
TEST(Processing, StoredBalanceIsReadBackByTheNextMonth)
{
    ProcessingBook book;
    book.fillMarch();
    book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
    book.addJournal("APRILIE_JUR", {{"5121", "411", 100}});
    platform::ScriptedMessages messages;
    {
        ProcessingSession session(book.dir.path());
        session.load();
        ASSERT_EQ(session.run("MARTIE", false), Result::Complete);
        session.finish();
        // A second finish neither stores again nor shows a second box; the message list holds one
        // text.
        session.finish();  // runs once
    }
    EXPECT_EQ(messages.texts(),
              QStringList{"Balanta a fost salvata. Notele contabile au fost transcrise in jurnal."});
    EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    // Grid order, accounts without amounts left out, the duplicate 401 row never filled.
    EXPECT_EQ(storedBalance(book, "MARTIE_BAL"),
              (QStringList{"401|120.00|70.00|50.00|7.13", "411|100.00|100.00|200.00|0.00",
                           "5121|1000.00|0.00|0.00|50.00", "601|0.00|0.00|7.13|0.00",
                           "701|0.00|0.00|0.00|200.00"}));

    ProcessingSession april(book.dir.path());
    april.load();
    ASSERT_EQ(april.run("APRILIE", false), Result::Complete);
    QStringList opening;
    for (const char* a : {"401", "411", "5121", "601", "701"}) {
        const int row = april.grid().findAccount(a);
        // April's opening is IND+RUD and INC+RUC from March, for example 401: 120+50=170 and
        // 70+7.13=77.13.
        opening.append(QString("%1|%2|%3").arg(a, april.grid().text(row, kColOpenDebit),
                                               april.grid().text(row, kColOpenCredit)));
    }
    EXPECT_EQ(opening, (QStringList{"401|170.00|77.13", "411|300.00|100.00", "5121|1000.00|50.00",
                                    "601|7.13|0.00", "701|0.00|200.00"}));
    // 411 opens at 300/100, and the April note credits it 100, so totals are 300/200 and the final
    // debit is 100.
    EXPECT_EQ(april.grid().text(april.grid().findAccount("411"), kColFinalDebit), "100.00");
}

TEST(Processing, FailedStoreKeepsTheOldBalanceAndSaysSo)
{
    ProcessingBook book;
    book.fillMarch();
    book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
    // A row that the table refuses half-way through the rewrite.
    book.exec("CREATE TRIGGER refuse BEFORE INSERT ON \"MARTIE_BAL\" WHEN NEW.CONT = '601' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    platform::ScriptedMessages messages;
    ProcessingSession session(book.dir.path());
    session.load();
    ASSERT_EQ(session.run("MARTIE", false), Result::Complete);
    session.finish();
    // The failure shows "OPERATIUNE ESUATA" and no save message.
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
    EXPECT_EQ(storedBalance(book, "MARTIE_BAL"), QStringList{"OLD|1.00|0.00|0.00|0.00"});
}

// balanceRows reads only the opening and turnover columns. setMoney takes cents (12000 gives
// 120.0), and rows whose four cells are empty or zero are dropped.
TEST(Processing, StoredRowsFollowTheOpeningAndTurnoverColumns)
{
    TrialBalance grid;
    grid.setAccounts({{"401", ""}, {"402", ""}, {"403", ""}, {"404", ""}});
    grid.setMoney(0, kColOpenDebit, 12000);
    grid.setMoney(0, kColOpenCredit, 7000);
    grid.setMoney(1, kColOpenDebit, 0);  // "0.00" in columns 1 to 4, balance columns filled
    // 402 has zero opening and turnover, so it is dropped despite a final debit of 500.
    grid.setMoney(1, kColFinalDebit, 500);
    // A plain "0" on 403's opening debit reads back as 0.0. The row is kept for its credit of 50.
    grid.setPlainZero(2, kColOpenDebit);
    grid.setMoney(2, kColOpenCredit, 5000);
    const auto rows = grid.balanceRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].cont, "401");
    EXPECT_EQ(rows[0].ind, 120.0);
    EXPECT_EQ(rows[0].inc, 70.0);
    EXPECT_EQ(rows[1].cont, "403");
    EXPECT_EQ(rows[1].ind, 0.0);
    EXPECT_EQ(rows[1].inc, 50.0);
}

TEST(Processing, JournalAccountsMatchTheGridByTheirTrimmedFifteenCharacters)
{
    // The journal is summed per stored text; every form of one account books on its row,
    // and an unknown account is reported once, in the form it was first met.
    ProcessingBook book;
    // The chart holds 401, 5121 and a non-ASCII account ĂLTUL. ȘT is absent, so it is unknown.
    book.writeChart({"401", "5121", "ĂLTUL"});
    book.addBalance("FEBRUARIE_BAL", {{"5121", 100, 0, 0, 0}});
    // Powers of two make each sum show which notes joined: 401 debit 1+2+4=7, since text past 15
    // characters ("EXTRA") is dropped; 401 credit 8+16+32+64=120; ĂLTUL 8+16=24.
    book.addJournal("MARTIE_JUR", {{"401", "5121", 1},
                                   {" 401 ", "5121", 2},
                                   {"401            EXTRA", "5121", 4},
                                   {"ĂLTUL", "401", 8},
                                   {" ĂLTUL", "401", 16},
                                   {"  ȘT", "401", 32},
                                   {"ȘT", "401", 64}});
    platform::ScriptedMessages messages;
    ProcessingSession session(book.dir.path());
    session.load();
    EXPECT_EQ(session.run("MARTIE", false), Result::Complete);
    ASSERT_EQ(messages.texts().size(), 1);
    // Both ȘT forms are one unknown account, reported once in the first form met, "  ȘT" padded to
    // 15.
    EXPECT_TRUE(messages.texts()[0].startsWith("NU CUNOSC DENUMIREA CONTULUI:  ȘT           ."));
    TrialBalance& grid = session.grid();
    EXPECT_EQ(grid.text(grid.findAccount("401"), kColTurnDebit), "7.00");
    // The credits from the ȘT notes still reach 401, so all four notes count toward 120.
    EXPECT_EQ(grid.text(grid.findAccount("401"), kColTurnCredit), "120.00");
    EXPECT_EQ(grid.text(grid.findAccount("ĂLTUL"), kColTurnDebit), "24.00");
    EXPECT_EQ(grid.text(grid.findAccount("5121"), kColTurnCredit), "7.00");
}
