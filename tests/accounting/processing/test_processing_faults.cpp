// The processing run when its data is not whole: a database held by another program
// while the previous balance or the journal is read, accounts the chart lacks or cannot
// hold, and a chart file that is gone. Each either stores the complete balance or leaves
// the stored one as it was and says so.
#include "accounting/processing/processing_accounts.h"
#include "accounting/processing/processing_session.h"
#include "common/chart.h"
#include "common/fields.h"
#include "common/database_failure.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "test_processing_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <memory>

using namespace talmer;
using talmer::testing::ProcessingBook;
using platform::MessageAnswer;
using Result = ProcessingSession::RunResult;
using talmer::testing::MessagesWithAction;

namespace {

const char* const kSaved = "Balanta a fost salvata. Notele contabile au fost transcrise in jurnal.";
const char* const kQuestionStart = "Aplicatia NU detecteaza BALANTA IN LUNA ANTERIOARA";

QStringList stored(const ProcessingBook& book, const char* table)
{
    return book.rows(table, "CONT, printf('%.2f|%.2f|%.2f|%.2f', IND, INC, RUD, RUC)");
}

}  // namespace

TEST(ProcessingFaults, HeldDatabaseIsAFailureNeverAMissingBalanceOrJournal)
{
    struct Case {
        const char* name;
        bool withPreviousBalance;
        bool holdFromStart;  // held while the previous balance is read, left at the first box
    };
    // Held during the balance read and left once a box shows: before, the question came and
    // Yes stored zero opening sums. No previous balance, held from the question on: before,
    // the held journal read as "no journal" and the opening sums were stored.
    const Case cases[] = {{"balance held", true, true}, {"journal held", false, false}};
    for (const Case& c : cases) {
        for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << ", " << testsupport::busyHoldName(kind));
            ProcessingBook book;
            if (c.withPreviousBalance)
                book.addBalance("FEBRUARIE_BAL", {{"401", 25110404.11, 0, 0, 0}});
            book.addJournal("MARTIE_JUR", {{"601", "401", 10}});
            book.addBalance("MARTIE_BAL", {{"401", 1, 2, 3, 4}});
            const QStringList before = stored(book, "MARTIE_BAL");
            testsupport::ShortBusyTimeout shortTimeout(100);
            MessagesWithAction messages;
            messages.answer(MessageAnswer::Yes);
            ProcessingSession session(book.dir.path());
            session.load();
            std::unique_ptr<testsupport::HeldByAnotherProgram> hold;
            const QString path = book.dir.file("TALMER.MDB");
            if (c.holdFromStart) {
                hold = std::make_unique<testsupport::HeldByAnotherProgram>(path, kind);
                messages.onFirst = [&] { hold->release(); };
            } else {
                messages.onFirst = [&] {
                    hold = std::make_unique<testsupport::HeldByAnotherProgram>(path, kind);
                };
            }
            EXPECT_EQ(session.run("MARTIE", false), Result::Failed);
            EXPECT_EQ(messages.texts().last(), common::kNotExclusiveText);
            for (const QString& text : messages.texts())
                EXPECT_FALSE(text.startsWith("NU EXISTA JURNAL")) << text.toStdString();
            EXPECT_EQ(messages.texts().first().startsWith(kQuestionStart), !c.withPreviousBalance);
            hold.reset();
            messages.clear();
            EXPECT_FALSE(session.willStore());
            EXPECT_FALSE(session.finish());
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_EQ(stored(book, "MARTIE_BAL"), before);
        }
    }
}

// The month's balance stored when the window closes, beside another program that holds the
// database (opened before the window, or held only at the store): the database is in use,
// after one busy timeout at most, and the file stays byte for byte.
TEST(ProcessingFaults, HeldDatabaseAtTheStoreIsInUseAndKeepsTheBalance)
{
    const int timeoutMs = 1000;
    testsupport::ShortBusyTimeout shortTimeout(timeoutMs);
    for (const bool heldAtOpening : {false, true}) {
        for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
            SCOPED_TRACE(::testing::Message() << (heldAtOpening ? "held at opening, " : "")
                                              << testsupport::busyHoldName(kind));
            ProcessingBook book;
            book.fillMarch();
            const QString path = book.dir.file("TALMER.MDB");
            MessagesWithAction messages;
            ProcessingSession session(book.dir.path());
            std::unique_ptr<testsupport::HeldByAnotherProgram> hold;
            QByteArray before;
            if (heldAtOpening) {
                before = book.dir.read("TALMER.MDB");
                hold = std::make_unique<testsupport::HeldByAnotherProgram>(path, kind);
                ASSERT_TRUE(hold->held());
            }
            testsupport::WaitsRunOut waits;
            session.load();
            if (heldAtOpening) {
                // The open's failure is met again by the run, without a second wait.
                EXPECT_EQ(session.run("MARTIE", false), Result::Failed);
            } else {
                ASSERT_EQ(session.run("MARTIE", false), Result::Complete);
                ASSERT_TRUE(messages.texts().isEmpty());
                before = book.dir.read("TALMER.MDB");
                hold = std::make_unique<testsupport::HeldByAnotherProgram>(path, kind);
                ASSERT_TRUE(hold->held());
                waits = testsupport::WaitsRunOut();
                EXPECT_FALSE(session.finish());
            }
            // One wait of the busy timeout, not one a step.
            EXPECT_LE(waits.count(), 1);
            hold.reset();
            EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
            for (const platform::Message& m : messages.shown())
                EXPECT_EQ(m.title, "WARNING");
            EXPECT_EQ(book.dir.read("TALMER.MDB"), before);
        }
    }
}

// A previous balance whose row cannot be read (no account, or no amount) is there: the run
// fails with nothing booked, never asks whether to go on without a previous balance, and
// the month's stored balance stays as it was; a row without an amount is named.
TEST(ProcessingFaults, UnreadablePreviousBalanceIsAFailureNeverAMissingBalance)
{
    // A row without its account or an amount (one whose amount is no number is named:
    // ProcessingStoredValues).
    const struct {
        const char* row;
        Result result;
        const char* message;
    } cases[] = {
        {"NULL, 5, 0, 0, 0", Result::Failed, "OPERATIUNE ESUATA"},
        {"'401', NULL, 0, 0, 0", Result::AmountRefused,
         "Balanta lunii FEBRUARIE are la contul 401 o suma nestocata, care nu poate fi prelucrata. "
         "Operatiune abandonata."},
    };
    for (const auto& [row, result, message] : cases) {
        SCOPED_TRACE(row);
        ProcessingBook book;
        book.addBalance("FEBRUARIE_BAL", {{"5121", 100, 0, 0, 0}});
        book.exec(QString("INSERT INTO \"FEBRUARIE_BAL\" (CONT, IND, INC, RUD, RUC) VALUES (%1)")
                      .arg(row));
        book.addJournal("MARTIE_JUR", {{"601", "401", 10}});
        book.addBalance("MARTIE_BAL", {{"401", 1, 2, 3, 4}});
        const QStringList before = stored(book, "MARTIE_BAL");
        platform::ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        ProcessingSession session(book.dir.path());
        session.load();
        EXPECT_EQ(session.run("MARTIE", false), result);
        EXPECT_EQ(messages.texts(), QStringList{message});
        EXPECT_EQ(session.grid().text(session.grid().findAccount("5121"), kColOpenDebit), "");
        EXPECT_FALSE(session.willStore());
        messages.clear();
        EXPECT_FALSE(session.finish());
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(stored(book, "MARTIE_BAL"), before);
    }
}

TEST(ProcessingFaults, UnknownAccountsLeaveTheStoredBalanceUntilTheMonthIsProcessedAgain)
{
    struct Case {
        const char* name;
        bool inJournal;  // else in the previous balance
    };
    for (const Case c : {Case{"journal", true}, Case{"previous balance", false}}) {
        SCOPED_TRACE(c.name);
        ProcessingBook book;
        book.fillMarch();
        if (c.inJournal)
            book.addJournal("MARTIE_JUR", {{"999", "401", 850}, {"999", "5121", 1}, {"411", "999", 2}});
        else
            book.addBalance("FEBRUARIE_BAL", {{"999", 850, 0, 0, 0}});
        book.addBalance("MARTIE_BAL", {{"401", 1, 2, 3, 4}});
        const QStringList before = stored(book, "MARTIE_BAL");
        platform::ScriptedMessages messages;
        {
            ProcessingSession session(book.dir.path());
            session.load();
            EXPECT_EQ(session.run("MARTIE", false), Result::Complete);
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].startsWith("NU CUNOSC DENUMIREA CONTULUI:999"));
            messages.clear();
            EXPECT_FALSE(session.willStore());
            EXPECT_FALSE(session.finish());
            EXPECT_EQ(messages.texts(),
                      QStringList{"Balanta NU a fost salvata: sumele conturilor necunoscute nu sunt "
                                  "cuprinse in balanta. OBLIGATORIU reluati procedura."});
            EXPECT_EQ(stored(book, "MARTIE_BAL"), before);
        }
        // Processed again, the account has its row: the whole balance is stored, debit and
        // credit turnover equal.
        messages.clear();
        ProcessingSession again(book.dir.path());
        again.load();
        EXPECT_EQ(again.run("MARTIE", false), Result::Complete);
        EXPECT_TRUE(again.finish());
        EXPECT_EQ(messages.texts(), QStringList{kSaved});
        const QStringList rows = book.rows(
            "MARTIE_BAL", "printf('%.2f|%.2f|%.2f', sum(RUD), sum(RUC), sum(IND) - sum(INC))");
        EXPECT_EQ(rows, QStringList{c.inJournal ? "1110.13|1110.13|1050.00" : "257.13|257.13|1900.00"});
        EXPECT_TRUE(stored(book, "MARTIE_BAL").filter(QRegularExpression("^999\\|")).size() == 1);
    }
}

TEST(ProcessingFaults, MissingChartShowsOneMessageAndStoresNothing)
{
    for (bool beforeLoad : {true, false}) {
        SCOPED_TRACE(beforeLoad ? "gone before the window loaded" : "gone before the run");
        ProcessingBook book;
        book.fillMarch();
        book.addJournal("MARTIE_JUR", {{"1", "2", 1}, {"3", "4", 1}, {"5", "6", 1}});
        book.addBalance("MARTIE_BAL", {{"401", 1, 2, 3, 4}});
        const QStringList before = stored(book, "MARTIE_BAL");
        platform::ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        ProcessingSession session(book.dir.path());
        if (beforeLoad)
            book.dir.remove("CONTURI.MCO");
        session.load();
        if (!beforeLoad)
            book.dir.remove("CONTURI.MCO");
        EXPECT_EQ(session.run("MARTIE", false), Result::Failed);
        EXPECT_EQ(messages.texts(), QStringList{common::kChartMissingText});
        session.finish();
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(stored(book, "MARTIE_BAL"), before);
        EXPECT_FALSE(book.dir.exists("CONTURI.MCO"));
        EXPECT_FALSE(book.dir.exists("VER_CONTURI.MCO"));
    }
}

TEST(ProcessingFaults, AccountsTheChartCannotHoldAreReportedAsUnreadable)
{
    ProcessingBook book;
    book.fillMarch();
    const QString accounts[] = {QStringLiteral("40\"1"), QStringLiteral("40\r\n2"),
                                QStringLiteral("40") + QChar(0) + QStringLiteral("3")};
    {
        auto db = book.open();
        auto st = db->prepare("INSERT INTO \"MARTIE_JUR\" (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                              "VALUES ('02-03-2026', 'F2', 'X', ?, '401', 5)");
        for (const QString& a : accounts) {
            st.reset();
            st.bind(1, a);
            st.run();
        }
    }
    book.addBalance("MARTIE_BAL", {{"401", 1, 2, 3, 4}});
    const QStringList before = stored(book, "MARTIE_BAL");
    const QByteArray chart = book.dir.read("CONTURI.MCO");
    for (int visit = 0; visit < 2; ++visit) {
        platform::ScriptedMessages messages;
        ProcessingSession session(book.dir.path());
        session.load();
        EXPECT_EQ(session.run("MARTIE", false), Result::Complete);
        QStringList expected;
        for (const QString& a : accounts)
            expected.append(UnreadableAccountMessage(common::fitText(a, 15)));
        EXPECT_EQ(messages.texts(), expected);
        EXPECT_EQ(messages.shown()[1].text.left(12), "CONTUL 40??2");
        session.finish();
        EXPECT_EQ(book.dir.read("CONTURI.MCO"), chart);
        EXPECT_FALSE(book.dir.exists("VER_CONTURI.MCO"));
        EXPECT_EQ(stored(book, "MARTIE_BAL"), before);
    }
}
