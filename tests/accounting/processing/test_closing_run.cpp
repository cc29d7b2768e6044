// Manual notes and closing schemes on a processed month: the grid cells they change and
// the journal rows they add.
#include "accounting/processing/closing_run.h"
#include "accounting/processing/processing_session.h"
#include "common/database_failure.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "test_processing_fixture.h"

#include <gtest/gtest.h>

#include "common/money.h"
#include "support/amount_limits.h"
#include "support/amount_texts.h"

using namespace talmer;
using talmer::testing::ProcessingBook;
using platform::MessageAnswer;

namespace {

const char* const kNoteColumns = "DAT, DOC, EXPLIC, CONTD, CONTC, printf('%.2f', SUME)";

// A processed March on the usual book, with the closing accounts of the tests set up in
// the February balance: 601 with a debit balance of 1500, 701 with a credit balance of
// 3000, 121 with credit totals of 2000.
class ProcessedMonth : public ::testing::Test {
protected:
    void SetUp() override
    {
        book.addBalance("FEBRUARIE_BAL", {{"601", 1500, 0, 0, 0},
                                           {"701", 0, 3000, 0, 0},
                                           {"121", 0, 2000, 0, 0},
                                           {"401", 100, 0, 0, 0}});
        book.addJournal("MARTIE_JUR", {{"411", "401", 0}});
        session.load();
        ASSERT_EQ(session.run("MARTIE", false), ProcessingSession::RunResult::Complete);
        messages.clear();
    }

    QStringList cells(const char* account)
    {
        const int row = session.grid().findAccount(account);
        QStringList out;
        for (int col = 1; col < kTrialColumns; ++col)
            out.append(session.grid().text(row, col));
        return out;
    }

    QStringList addedNotes()
    {
        QStringList rows = book.rows("MARTIE_JUR", kNoteColumns);
        return rows.mid(1);  // after the fixture's own note
    }

    void addScheme(const QString& name, const QString& text)
    {
        auto db = book.open();
        auto st = db->prepare("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES (?, ?)");
        st.bind(1, name).bind(2, text);
        st.run();
    }

    ProcessingBook book;
    platform::ScriptedMessages messages;
    ProcessingSession session{book.dir.path()};
};

}  // namespace

TEST_F(ProcessedMonth, ManualNoteUpdatesBothRowsAndTheJournal)
{
    messages.answer(MessageAnswer::Yes);
    EXPECT_EQ(session.bookNote("401            ", "121            ", "40"),
              ProcessingSession::NoteResult::Booked);
    EXPECT_EQ(messages.texts(), QStringList{"Execut miscarea??"});
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
    EXPECT_EQ(cells("401"), (QStringList{"100.00", "0.00", "40.00", "0.00", "140.00", "0.00",
                                         "140.00", "0.00"}));
    EXPECT_EQ(cells("121"), (QStringList{"0.00", "2000.00", "", "40.00", "0.00", "2040.00",
                                         "0.00", "2040.00"}));
    EXPECT_EQ(addedNotes(), QStringList{"*****|Int.|NOTA CONTABILA|401|121|40.00"});

    // The same note again: two journal rows, twice the amount.
    messages.answer(MessageAnswer::Yes);
    session.bookNote("401", "121", "40");
    EXPECT_EQ(cells("401")[2], "80.00");
    EXPECT_EQ(addedNotes().size(), 2);
}

TEST_F(ProcessedMonth, ManualNoteAmountsAndRefusals)
{
    struct Case {
        const char* debit;
        const char* credit;
        const char* amount;
        ProcessingSession::NoteResult result;
        const char* message;
        const char* booked;  // journal SUME, or nullptr
    };
    using R = ProcessingSession::NoteResult;
    const Case cases[] = {
        {"401", "121", "-5", R::Booked, "Execut miscarea??", "-5.00"},
        {"401", "121", "abc", R::Incomplete, "Date incomplete. Operatiune ABANDONATA", nullptr},
        {"401", "121", "0", R::Incomplete, "Date incomplete. Operatiune ABANDONATA", nullptr},
        {"None", "121", "10", R::Incomplete, "Date incomplete. Operatiune ABANDONATA", nullptr},
        {"401", " None ", "10", R::Incomplete, "Date incomplete. Operatiune ABANDONATA", nullptr},
        {"999", "121", "10", R::AccountMissing, "NU GASESC CONTUL", nullptr},
        // An amount that rounds to 0.00 is no amount.
        {"401", "121", "0.004", R::Incomplete, "Date incomplete. Operatiune ABANDONATA", nullptr},
    };
    // The typed amount texts, booked as the journal books them.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const testsupport::AmountText& t : testsupport::kAmountTexts) {
        if (t.meant == 0)
            all.push_back({"401", "121", t.text, R::Incomplete, "Date incomplete. Operatiune ABANDONATA", nullptr});
        else
            all.push_back({"401", "121", t.text, R::Booked, "Execut miscarea??", t.money});
    }
    for (const Case& c : all) {
        messages.clear();
        if (c.result != R::Incomplete)
            messages.answer(MessageAnswer::Yes);
        const int before = addedNotes().size();
        EXPECT_EQ(session.bookNote(c.debit, c.credit, c.amount), c.result) << c.amount;
        EXPECT_EQ(messages.texts().last(), c.message) << c.amount;
        if (c.booked)
            EXPECT_EQ(addedNotes().last(), QString("*****|Int.|NOTA CONTABILA|%1|%2|%3")
                                               .arg(c.debit, c.credit, c.booked));
        else
            EXPECT_EQ(addedNotes().size(), before) << c.amount;
    }
    // Amounts at the limit: past it (infinite included) an amount is refused as such. An
    // amount booked (on two accounts that hold nothing else) is booked back with its
    // negative, so that the sums stay within it.
    std::vector<testsupport::AmountLimitCase> limits(std::begin(testsupport::kAmountLimitCases),
                                                     std::end(testsupport::kAmountLimitCases));
    for (const char* text : {"1e400", "123456789012345678901", "-1e300"})
        limits.push_back({text, nullptr});
    for (const testsupport::AmountLimitCase& t : limits) {
        SCOPED_TRACE(t.text);
        messages.clear();
        const int before = addedNotes().size();
        const QString money = QString::fromLatin1(t.money ? t.money : "");
        if (!t.money || money == QLatin1String("0.00")) {
            EXPECT_EQ(session.bookNote("401", "121", t.text), R::Incomplete);
            EXPECT_EQ(messages.texts(),
                      QStringList{t.money ? QStringLiteral("Date incomplete. Operatiune ABANDONATA")
                                          : common::AmountRefusedText(QString::fromLatin1(t.text))});
            EXPECT_EQ(addedNotes().size(), before);
            continue;
        }
        messages.answer(MessageAnswer::Yes);
        messages.answer(MessageAnswer::Yes);
        EXPECT_EQ(session.bookNote("401.1", "5121", t.text), R::Booked);
        EXPECT_EQ(addedNotes().last(), "*****|Int.|NOTA CONTABILA|401.1|5121|" + money);
        const QString back = money.startsWith(u'-') ? money.mid(1) : u'-' + money;
        EXPECT_EQ(session.bookNote("401.1", "5121", back), R::Booked);
    }
    // Answering No books nothing.
    messages.clear();
    messages.answer(MessageAnswer::No);
    const QStringList grid = cells("401");
    EXPECT_EQ(session.bookNote("401", "121", "10"), R::NotConfirmed);
    EXPECT_EQ(cells("401"), grid);
}

TEST_F(ProcessedMonth, ManualNoteThatCannotBeStoredLeavesTheGrid)
{
    book.exec("DROP TABLE \"MARTIE_JUR\"");
    messages.answer(MessageAnswer::Yes);
    const QStringList before = cells("401");
    EXPECT_EQ(session.bookNote("401", "121", "10"), ProcessingSession::NoteResult::Failed);
    EXPECT_EQ(messages.texts().last(), "OPERATIUNE ESUATA");
    EXPECT_EQ(cells("401"), before);
}

TEST_F(ProcessedMonth, ClosingSchemeMovesBalancesAndBooksNotes)
{
    addScheme("Inchidere 'luna'", "601,121\r\n701,121\r\n");
    messages.answer(MessageAnswer::Yes);
    bool hidden = false;
    session.runClosingScheme("inchidere 'LUNA' ", [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_EQ(messages.texts(),
              QStringList{"Execut inchiderea conform schemei inchidere 'LUNA' ??"});
    // 601 closes its debit balance into 121, then 701 its credit balance.
    EXPECT_EQ(cells("601"), (QStringList{"1500.00", "0.00", "", "1500.00", "1500.00", "1500.00",
                                         "0", "0"}));
    EXPECT_EQ(cells("701"), (QStringList{"0.00", "3000.00", "3000.00", "", "3000.00", "3000.00",
                                         "0", "0"}));
    EXPECT_EQ(cells("121"), (QStringList{"0.00", "2000.00", "1500.00", "3000.00", "1500.00",
                                         "5000.00", "0", "3500.00"}));
    EXPECT_EQ(addedNotes(), (QStringList{"*****|Int.|NOTA CONTABILA|121|601|1500.00",
                                         "*****|Int.|NOTA CONTABILA|701|121|3000.00"}));

    // Again: the balances are gone, so the notes move 0.00.
    messages.answer(MessageAnswer::Yes);
    session.runClosingScheme("Inchidere 'luna'", {});
    EXPECT_EQ(addedNotes().mid(2), (QStringList{"*****|Int.|NOTA CONTABILA|601|121|0.00",
                                                "*****|Int.|NOTA CONTABILA|701|121|0.00"}));
    EXPECT_EQ(cells("121")[7], "3500.00");
}

// Sums stay within the amount limit: a manual note or a closing pair that would take a
// turnover, a total or a final balance past it is refused and changes nothing.
TEST_F(ProcessedMonth, NotesThatWouldTakeASumPastTheLimitAreRefused)
{
    messages.answer(MessageAnswer::Yes);
    messages.answer(MessageAnswer::Yes);
    ASSERT_EQ(session.bookNote("401", "121", "9000000000000"), ProcessingSession::NoteResult::Booked);
    ASSERT_EQ(session.bookNote("601", "701", "9000000000000"), ProcessingSession::NoteResult::Booked);
    const QStringList notes = addedNotes();
    const QStringList before401 = cells("401");
    const QStringList before121 = cells("121");
    messages.clear();
    messages.answer(MessageAnswer::Yes);
    // 401's total debit would be 10,000,000,000,100.00.
    EXPECT_EQ(session.bookNote("401", "121", "1000000000000"), ProcessingSession::NoteResult::Incomplete);
    EXPECT_EQ(messages.texts().last(), NotePastLimitText());
    EXPECT_EQ(NotePastLimitText(),
              "Cu aceasta nota, o suma a contului depaseste limita sumelor: o suma poate avea cel "
              "mult 9,999,999,999,999.99. Operatiune ABANDONATA");
    // A negative amount that would take a final balance past it.
    messages.answer(MessageAnswer::Yes);
    EXPECT_EQ(session.bookNote("121", "401", "-1000000000000"), ProcessingSession::NoteResult::Incomplete);
    EXPECT_EQ(cells("401"), before401);
    EXPECT_EQ(cells("121"), before121);
    EXPECT_EQ(addedNotes(), notes);

    // 601's debit balance of 9,000,000,001,500.00 would go into 401 on top of its own.
    addScheme("S", "701,411\r\n601,401\r\n");
    messages.clear();
    messages.answer(MessageAnswer::Yes);
    session.runClosingScheme("S", {});
    EXPECT_EQ(messages.texts().last(), NotePastLimitText());
    EXPECT_EQ(addedNotes().size(), notes.size() + 1);  // the first pair only
    EXPECT_EQ(cells("401"), before401);
    EXPECT_EQ(cells("601")[6], "9000000001500.00");
}

TEST_F(ProcessedMonth, ClosingSchemeStopsAtTheFirstPairWithoutARow)
{
    addScheme("S", "601,121\r\n999,121\r\n701,121\r\n");
    messages.answer(MessageAnswer::Yes);
    session.runClosingScheme("S", {});
    EXPECT_EQ(messages.texts().last(), "NU GASESC CONTUL  999 SAU  121");
    EXPECT_EQ(messages.shown().last().title, "WARNING");
    EXPECT_EQ(addedNotes(), QStringList{"*****|Int.|NOTA CONTABILA|121|601|1500.00"});
    EXPECT_EQ(cells("701")[6], "0.00");  // the third pair was not applied
}

TEST_F(ProcessedMonth, ClosingSchemeUnknownNameOrNoAnswer)
{
    addScheme("S", "601,121\r\n");
    bool hidden = false;
    session.runClosingScheme("T", [&] { hidden = true; });
    EXPECT_EQ(messages.texts(), QStringList{"Nu exista acest tip de inchidere"});
    EXPECT_FALSE(hidden);
    messages.clear();
    messages.answer(MessageAnswer::No);
    session.runClosingScheme("S", [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(addedNotes().isEmpty());
    EXPECT_EQ(cells("601")[6], "1500.00");
}

// A scheme whose stored name has blanks around it is listed as stored, and runs when that
// listed name is chosen; of two names that differ only by their blanks, each runs its own.
TEST_F(ProcessedMonth, ClosingSchemeStoredWithOuterBlanksRunsByItsListedName)
{
    for (const char* stored : {"X ", " SCHEMA P", "  cheltuieli  "}) {
        SCOPED_TRACE(::testing::Message() << "'" << stored << "'");
        {
            auto db = book.open();
            db->exec("DELETE FROM \"INCHIDERE TIP\"");
        }
        addScheme(QString::fromLatin1(stored), "601,121\r\n");
        const QStringList listed = session.schemeNames();
        ASSERT_EQ(listed, QStringList{QString::fromLatin1(stored)});
        const qsizetype notes = addedNotes().size();
        messages.clear();
        messages.answer(MessageAnswer::Yes);
        session.runClosingScheme(listed[0], {});
        EXPECT_EQ(messages.texts(), QStringList{"Execut inchiderea conform schemei " + listed[0] + "??"});
        ASSERT_EQ(addedNotes().size(), notes + 1);
        EXPECT_TRUE(addedNotes().last().startsWith("*****|Int.|NOTA CONTABILA|"));
    }

    // Two names that differ only by their blanks: each listed name runs its own scheme.
    {
        auto db = book.open();
        db->exec("DELETE FROM \"INCHIDERE TIP\"");
    }
    addScheme("S", "601,121\r\n");
    addScheme("S ", "701,121\r\n");
    messages.answer(MessageAnswer::Yes);
    session.runClosingScheme("S ", {});
    EXPECT_EQ(addedNotes().last(), "*****|Int.|NOTA CONTABILA|701|121|3000.00");
    messages.answer(MessageAnswer::Yes);
    session.runClosingScheme("S", {});
    EXPECT_EQ(addedNotes().last(), "*****|Int.|NOTA CONTABILA|601|121|0.00");
}

// The same processed month on a database that another program can hold: the busy
// timeout of the session's connection is short.
class ProcessedMonthHeld : public ProcessedMonth {
protected:
    testsupport::ShortBusyTimeout shortTimeout{100};
    talmer::testing::MessagesWithAction held;  // takes the messages from here on
};

TEST_F(ProcessedMonthHeld, HeldDatabaseLeavesGridAndJournalTogether)
{
    addScheme("S", "601,121\r\n701,121\r\n");
    const QString path = book.dir.file("TALMER.MDB");
    std::unique_ptr<testsupport::ExclusiveHold> hold;
    const QStringList before601 = cells("601"), before121 = cells("121");
    struct Case {
        const char* name;
        bool fromStart;  // held while the scheme is looked up, else from the question on
    };
    for (const Case c : {Case{"scheme lookup", true}, Case{"note", false}}) {
        SCOPED_TRACE(c.name);
        held.clear();
        held.answer(MessageAnswer::Yes);
        if (c.fromStart)
            hold = std::make_unique<testsupport::ExclusiveHold>(path);
        else
            held.onFirst = [&] { hold = std::make_unique<testsupport::ExclusiveHold>(path); };
        session.runClosingScheme("S", {});
        hold.reset();
        EXPECT_EQ(held.texts().last(), common::kNotExclusiveText);
        for (const QString& text : held.texts()) {
            EXPECT_FALSE(text.startsWith("NU GASESC CONTUL")) << text.toStdString();
            EXPECT_NE(text, "Nu exista acest tip de inchidere");
        }
        EXPECT_EQ(cells("601"), before601);
        EXPECT_EQ(cells("121"), before121);
        EXPECT_TRUE(addedNotes().isEmpty());
    }
    // The stored balance agrees with the journal: no turnover without its note.
    held.clear();
    session.finish();
    EXPECT_EQ(held.texts().last(),
              "Balanta a fost salvata. Notele contabile au fost transcrise in jurnal.");
    EXPECT_EQ(book.rows("MARTIE_BAL", "printf('%.2f|%.2f', sum(RUD), sum(RUC))"),
              book.rows("MARTIE_JUR", "printf('%.2f|%.2f', sum(SUME), sum(SUME))"));
}

TEST(ClosingRun, AccountTextsOfTheFailureMessage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"601", " 601"}, {" 121 ", " 121"}, {"-5", "-5"}, {"401.10", " 401.1"},
        {"0401", " 401"}, {"411A", " 411A"}, {"", " "}};
    for (auto [in, out] : cases)
        EXPECT_EQ(ClosingAccountText(in), out) << in;
}

TEST(ClosingRun, SameAccountOnBothSidesKeepsItsBalance)
{
    TrialBalance grid;
    grid.setAccounts({{"601", ""}});
    grid.setMoney(0, kColTotalDebit, 10000);
    grid.setMoney(0, kColTotalCredit, 2500);
    grid.setMoney(0, kColFinalDebit, 7500);
    grid.setMoney(0, kColFinalCredit, 0);
    QStringList notes;
    const int applied = ApplyClosingScheme(grid, "\"601\",601\r\n\r\n",
                                           [&](const QString& d, const QString& c, qint64 cents) {
                                               notes.append(QString("%1/%2/%3").arg(d, c).arg(cents));
                                           });
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(notes, QStringList{"601/601/7500"});
    EXPECT_EQ(grid.text(0, kColTurnDebit), "75.00");
    EXPECT_EQ(grid.text(0, kColTurnCredit), "75.00");
    EXPECT_EQ(grid.text(0, kColFinalDebit), "75.00");
    EXPECT_EQ(grid.text(0, kColFinalCredit), "0");
}

TEST(ClosingRun, BeforeAMonthIsProcessedTheNoteCannotBeStored)
{
    ProcessingBook book;
    {
        auto db = book.open();
        db->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES ('S', '601,121')");
    }
    platform::ScriptedMessages messages;
    messages.answer(MessageAnswer::Yes);
    ProcessingSession session(book.dir.path());
    session.load();
    session.runClosingScheme("S", {});
    // No journal is bound yet: the note cannot be stored, so no cell moves either.
    EXPECT_EQ(messages.texts().last(), "OPERATIUNE ESUATA");
    EXPECT_EQ(session.grid().text(session.grid().findAccount("601"), kColFinalDebit), "");
}

TEST(ManualNote, AfterTheMissingJournalTotalsStartFromTheEmptyCells)
{
    ProcessingBook book;
    book.addBalance("FEBRUARIE_BAL", {{"401", 100, 0, 0, 0}, {"121", 0, 30, 0, 0}});
    platform::ScriptedMessages messages;
    ProcessingSession session(book.dir.path());
    session.load();
    ASSERT_EQ(session.run("MARTIE", false), ProcessingSession::RunResult::JournalMissing);
    messages.answer(MessageAnswer::Yes);
    ASSERT_EQ(session.bookNote("121", "401", "30"), ProcessingSession::NoteResult::Booked);
    TrialBalance& grid = session.grid();
    const int r401 = grid.findAccount("401");
    const int r121 = grid.findAccount("121");
    EXPECT_EQ(grid.text(r401, kColOpenDebit), "100.00");
    EXPECT_EQ(grid.text(r401, kColTotalDebit), "");
    EXPECT_EQ(grid.text(r401, kColTotalCredit), "30.00");
    EXPECT_EQ(grid.text(r401, kColFinalCredit), "30.00");
    EXPECT_EQ(grid.text(r121, kColTotalDebit), "30.00");
    EXPECT_EQ(grid.text(r121, kColFinalDebit), "30.00");
    EXPECT_EQ(grid.text(r121, kColFinalCredit), "0.00");
}
