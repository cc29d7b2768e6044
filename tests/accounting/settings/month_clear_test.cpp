// Emptying one month's balance (Form3) or journal (Form2), walked through offscreen from a
// menu: the month chosen as the box loses the focus, OK empties only that table, all rows
// or none.
#include "accounting/settings/form2.h"
#include "accounting/settings/form3.h"
#include "common/months.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "settings_fixture.h"
#include "support/month_box.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>
#include <ostream>

using settingstest::control;
using settingstest::leave;
using settingstest::rowsOf;

// Readable failure output for message lists.
inline void PrintTo(const QList<QString>& list, std::ostream* os)
{
    *os << "{" << list.join(QStringLiteral(" ; ")).toStdString() << "}";
}

namespace {

// The text every abandoned OK shows in these tests: OK with no month bound, OK on a month whose
// table is already empty, a deletion the database refuses, and a quick click on a text that is no
// month.
const QString kAbandon = "ABANDON (motive system sau nu exista)";

// Row counts of every table the book fills, except those named.
QMap<QString, int> otherCounts(const QString& mdb, const QStringList& except)
{
    // The map compares equal only when each listed table kept its row count, so taking it before
    // and after an action shows that the action touched none of them. Tables outside this fixed
    // list, such as APRILIE_JUR, are not checked by it.
    QMap<QString, int> counts;
    for (const char* t : {"MARTIE_BAL", "APRILIE_BAL", "DECEMBRIE_BAL", "MARTIE_JUR",
                          "IANUARIE_JUR", "DENOMINARE_BAL", "arhiva", "balanta"})
        if (!except.contains(t))
            counts.insert(t, rowsOf(mdb, t).size());
    return counts;
}

TEST(Form3Window, EmptiesTheChosenMonthBalanceOnly)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    const QString mdb = dir.file("TALMER.MDB");
    // Taken before the window opens, so the later comparison catches a change to any other table
    // made by the window at any point.
    const auto others = otherCounts(mdb, {"MARTIE_BAL"});
    platform::ScriptedMessages messages;
    QWidget menu;
    menu.show();
    // The menu is hidden while the window is open, and comes back when it closes. The QPointer
    // turns null once the window is deleted, which the end of the test relies on.
    QPointer<QWidget> window = platform::openFromMenu(&menu, new talmer::Form3(dir.path()));
    window->activateWindow();
    testsupport::pumpEvents();
    EXPECT_EQ(window->windowTitle(), "ANULARE BALANTA LUNA");
    EXPECT_FALSE(menu.isVisible());
    auto* combo = control<QComboBox>(window, "Combo1");
    auto* ok = control<QPushButton>(window, "Command1");
    // The box starts on "NONE" with nothing bound. It lists the twelve months, so index 11 is the
    // last one.
    EXPECT_EQ(combo->currentText(), "NONE");
    ASSERT_EQ(combo->count(), 12);
    EXPECT_EQ(combo->itemText(11), "DECEMBRIE");

    // OK before any month was accepted.
    ok->click();
    // Form3's title carries an exclamation mark; Form2's, checked further down, does not.
    EXPECT_EQ(messages.texts(), QStringList({kAbandon}));
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE!");

    // Texts that are not one of the twelve names, exactly.
    for (const char* text : {"NONE", "martie", "MARTIE ", "DENOMINARE"}) {
        SCOPED_TRACE(text);
        messages.clear();
        combo->setEditText(text);
        leave(combo, ok);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, "LUNA AMBIGUA");
        EXPECT_EQ(messages.shown()[0].title, "WARNING");
        EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::None);
    }
    // The refusals deleted nothing: MARTIE_BAL still has the three rows fillBook put there.
    EXPECT_EQ(rowsOf(mdb, "MARTIE_BAL").size(), 3);

    messages.clear();
    combo->setEditText("MARTIE");
    leave(combo, ok);
    // The focus loss binds MARTIE first; only then does OK empty its table.
    ok->click();
    ASSERT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(rowsOf(mdb, "MARTIE_BAL").isEmpty());
    EXPECT_EQ(otherCounts(mdb, {"MARTIE_BAL"}), others);

    // The same month again: nothing left to delete.
    messages.clear();
    // MARTIE is still bound, but its table is now empty, so the second OK abandons.
    ok->click();
    EXPECT_EQ(messages.texts(), QStringList({kAbandon}));

    // Closing deletes the window, so the guarded pointer turns null, and the menu is shown again.
    control<QPushButton>(window, "Command2")->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
}

TEST(Form3Window, BoxShowingAnotherTextNeverEmptiesTheEarlierMonth)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    platform::ScriptedMessages messages;
    talmer::Form3 window(dir.path());
    window.show();
    window.activateWindow();
    testsupport::pumpEvents();
    auto* combo = control<QComboBox>(&window, "Combo1");
    auto* ok = control<QPushButton>(&window, "Command1");
    combo->setEditText("APRILIE");
    leave(combo, ok);
    // The accepted text binds a month, which chosenMonth exposes.
    ASSERT_NE(window.chosenMonth(), nullptr);

    // The box now reads something else: the refused text leaves APRILIE bound, and OK
    // empties nothing.
    combo->setFocus();
    combo->setEditText("aprilie");
    leave(combo, ok);
    ok->click();
    // The refusal message comes from the focus loss and the abandon from OK. The earlier binding
    // is kept, but OK does not act on it while the box shows another text.
    EXPECT_EQ(messages.texts(), QStringList({"LUNA AMBIGUA", kAbandon}));
    EXPECT_EQ(rowsOf(dir.file("TALMER.MDB"), "APRILIE_BAL").size(), 1);
}

TEST(Form2Window, LooksAsDescribed)
{
    testsupport::TempWorkdir dir;
    // No book is filled here: only the window's look is checked.
    talmer::Form2 window(dir.path());
    EXPECT_EQ(window.windowTitle(), "ANULARE JURNAL LUNA");
    // 4680 / 15 = 312 by 3195 / 15 = 213 pixels.
    EXPECT_EQ(window.size(), QSize(4680 / 15, 3195 / 15));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(128, 255, 255));
    auto* label1 = control<QLabel>(&window, "Label1");
    EXPECT_EQ(label1->text(),
              "SELECTATI LUNA DIN CARE DORITI SA ELIMINATI DATELE DIN JURNALUL OPERATIUNILOR SI "
              "APASATI OK .ATENTIE - OPERATIUNEA SE EXECUTA NECONDITIONAT SI IREVERSIBIL.");
    EXPECT_EQ(label1->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(label1->font().bold());
    auto* label7 = control<QLabel>(&window, "Label7");
    EXPECT_EQ(label7->text(), "LUNA DIN CARE SE ANULEAZA");
    EXPECT_EQ(label7->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(control<QLabel>(&window, "JURNAL_CURENT")->text(), "JURNAL_CURENT");
    EXPECT_EQ(control<QComboBox>(&window, "Combo1")->geometry(), QRect(96, 128, 129, 21));
    auto* ok = control<QPushButton>(&window, "Command1");
    EXPECT_EQ(ok->text(), "OK");
    // contains rather than equality lets the style sheet hold other rules besides this color.
    EXPECT_TRUE(ok->styleSheet().contains("#80ff80"));
    auto* close = control<QPushButton>(&window, "Command2");
    EXPECT_EQ(close->text(), "CLOSE");
    // Right edge 192 + 120 = 312 equals the width; bottom 184 + 25 = 209 is below 213.
    EXPECT_EQ(close->geometry(), QRect(192, 184, 120, 25));  // inside the window
    EXPECT_TRUE(close->styleSheet().contains("#ffff80"));
    EXPECT_TRUE(close->font().bold());
}

TEST(Form2Window, EmptiesTheLastChosenMonthJournalOnly)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    const QString mdb = dir.file("TALMER.MDB");
    platform::Database::open(mdb)->exec(
        "INSERT INTO APRILIE_JUR VALUES ('02-04-2009', 'F7', 'apa', '605', '401', 12)");
    // Nothing is excepted: none of the eight listed tables is a journal the test empties.
    const auto others = otherCounts(mdb, {});
    platform::ScriptedMessages messages;
    QWidget menu;
    menu.show();
    QPointer<QWidget> window = platform::openFromMenu(&menu, new talmer::Form2(dir.path()));
    window->activateWindow();
    testsupport::pumpEvents();
    auto* combo = control<QComboBox>(window, "Combo1");
    auto* ok = control<QPushButton>(window, "Command1");
    EXPECT_EQ(combo->currentText(), "NONE");
    ASSERT_EQ(combo->count(), 12);
    // The journal box has no DENOMINARE entry, unlike the balance tables in the book.
    EXPECT_EQ(combo->findText("DENOMINARE"), -1);

    // OK before any month: nothing to cancel; the title has no exclamation mark here.
    ok->click();
    ASSERT_EQ(messages.texts(), QStringList({kAbandon}));
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);

    for (const char* text : {"NONE", "martie", "MARTIE ", "DENOMINARE"}) {
        SCOPED_TRACE(text);
        messages.clear();
        combo->setEditText(text);
        leave(combo, ok);
        ASSERT_EQ(messages.texts(), QStringList({"LUNA AMBIGUA"}));
        EXPECT_EQ(messages.shown()[0].title, "WARNING");
    }
    // After only refused texts, no month is bound.
    EXPECT_EQ(static_cast<talmer::Form2*>(window.data())->chosenMonth(), nullptr);

    // MARTIE, then APRILIE: OK empties the journal of April (its single row) only.
    messages.clear();
    combo->setEditText("MARTIE");
    leave(combo, ok);
    combo->setEditText("APRILIE");
    leave(combo, ok);
    // Two accepted months in a row: the last one accepted is what OK empties.
    ok->click();
    ASSERT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(rowsOf(mdb, "APRILIE_JUR").isEmpty());
    EXPECT_EQ(rowsOf(mdb, "MARTIE_JUR").size(), 2);
    EXPECT_EQ(otherCounts(mdb, {}), others);
    // The journal window leaves the April balance untouched.
    EXPECT_EQ(rowsOf(mdb, "APRILIE_BAL").size(), 1);

    // The emptied month again: nothing left to delete.
    messages.clear();
    ok->click();
    EXPECT_EQ(messages.texts(), QStringList({kAbandon}));

    // The close box brings the menu back; a new window starts from "NONE", nothing bound.
    window->close();
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
    // A fresh window is opened from the same menu, so its state starts over.
    window = platform::openFromMenu(&menu, new talmer::Form2(dir.path()));
    EXPECT_EQ(control<QComboBox>(window, "Combo1")->currentText(), "NONE");
    messages.clear();
    control<QPushButton>(window, "Command1")->click();
    EXPECT_EQ(messages.texts(), QStringList({kAbandon}));
    // The abandoned OK in the new window deleted nothing from March.
    EXPECT_EQ(rowsOf(mdb, "MARTIE_JUR").size(), 2);
    control<QPushButton>(window, "Command2")->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
}

TEST(Form2Window, FailedDeletionDeletesNothingAndReportsAbandon)
{
    testsupport::TempWorkdir dir;
    settingstest::fillBook(dir);
    const QString mdb = dir.file("TALMER.MDB");
    // A trigger that refuses the second deletion stands for a row that cannot be deleted.
    platform::Database::open(mdb)->exec(
        "CREATE TRIGGER keep BEFORE DELETE ON MARTIE_JUR WHEN old.DOC = 'F0' "
        "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    const QStringList before = rowsOf(mdb, "MARTIE_JUR");
    platform::ScriptedMessages messages;
    talmer::Form2 window(dir.path());
    window.show();
    window.activateWindow();
    testsupport::pumpEvents();
    auto* combo = control<QComboBox>(&window, "Combo1");
    auto* ok = control<QPushButton>(&window, "Command1");
    combo->setEditText("MARTIE");
    leave(combo, ok);
    ok->click();
    EXPECT_EQ(messages.texts(), QStringList({kAbandon}));
    // The rows are identical to those before, so any row deleted before the refusal was put back:
    // the table is emptied as a whole or not at all.
    EXPECT_EQ(rowsOf(mdb, "MARTIE_JUR"), before);
}

TEST(MonthClearWindows, OkEmptiesTheMonthTypedJustBeforeAQuickClick)
{
    // "DECEMBRIE" typed and OK clicked in one batch of events: the box's focus-loss
    // handler has not run when OK acts, so OK reads the month from the box itself.
    struct Case {
        const char* label;
        // A plain function pointer: the captureless lambdas below convert to it.
        QWidget* (*make)(const QString& folder);
        const char* table;
    };
    const Case cases[] = {
        {"journal", [](const QString& f) -> QWidget* { return new talmer::Form2(f); },
         "DECEMBRIE_JUR"},
        {"balance", [](const QString& f) -> QWidget* { return new talmer::Form3(f); },
         "DECEMBRIE_BAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempWorkdir dir;
        settingstest::fillBook(dir);
        const QString mdb = dir.file("TALMER.MDB");
        // Gives December's journal a row, so the journal case has something to delete.
        platform::Database::open(mdb)->exec(
            "INSERT INTO DECEMBRIE_JUR VALUES ('02-12-2009', 'F8', 'apa', '605', '401', 12)");
        const auto others = otherCounts(mdb, {c.table});
        platform::ScriptedMessages messages;
        std::unique_ptr<QWidget> window(c.make(dir.path()));
        window->show();
        window->activateWindow();
        testsupport::pumpEvents();
        auto* combo = control<QComboBox>(window.get(), "Combo1");
        // The box must hold the focus, so that its focus-loss handler is still pending when the
        // click arrives.
        combo->setFocus();
        testsupport::pumpEvents();
        combo->setEditText("DECEMBRIE");
        // Typing and click land in one batch of events, so OK runs before the box's handler.
        testsupport::quickClick(control<QPushButton>(window.get(), "Command1"));
        EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
        EXPECT_TRUE(rowsOf(mdb, c.table).isEmpty());
        EXPECT_EQ(otherCounts(mdb, {c.table}), others);

        // A text that is no month, typed and clicked the same way, empties nothing.
        messages.clear();
        combo->setFocus();
        testsupport::pumpEvents();
        combo->setEditText("MARTIE ");
        testsupport::quickClick(control<QPushButton>(window.get(), "Command1"));
        // Only the first message is fixed; any message the later focus loss adds is not checked.
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(messages.texts().first(), kAbandon);
        EXPECT_EQ(otherCounts(mdb, {c.table}), others);
    }
}

TEST(MonthClear, MissingDatabaseOrTableIsAFailure)
{
    testsupport::TempWorkdir dir;
    platform::Database::open(dir.file("TALMER.MDB"))->exec("DROP TABLE IUNIE_BAL");
    // EmptyMonthTable is called directly, with no window: a table missing from the database is
    // Failed.
    EXPECT_EQ(talmer::EmptyMonthTable(dir.path(), common::monthAt(6), talmer::MonthTableKind::Balance),
              talmer::ClearResult::Failed);
    // The journal table of the same month, left in place, yields NothingToDelete rather than
    // Failed.
    EXPECT_EQ(talmer::EmptyMonthTable(dir.path(), common::monthAt(6), talmer::MonthTableKind::Journal),
              talmer::ClearResult::NothingToDelete);
    // With the database file gone, even the journal call is Failed, not NothingToDelete.
    dir.remove("TALMER.MDB");
    EXPECT_EQ(talmer::EmptyMonthTable(dir.path(), common::monthAt(6), talmer::MonthTableKind::Journal),
              talmer::ClearResult::Failed);
}

}  // namespace
