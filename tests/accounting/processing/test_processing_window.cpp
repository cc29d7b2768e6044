// The processing window walked through offscreen: open it from a menu, choose the month,
// process, book a note, run a closing scheme, close, and find the month balance stored.
#include "accounting/processing/inchidere_window.h"
#include "accounting/processing/pre_window.h"
#include "common/database_failure.h"
#include "common/money.h"
#include "common/months.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "support/while_reading.h"
#include "test_processing_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace talmer;
using talmer::testing::ProcessingBook;
using platform::MessageAnswer;

namespace {

template <typename T>
T* control(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Moves the focus from `from` to `to`, as a person tabbing out of a box does.
void leave(QWidget* from, QWidget* to)
{
    from->setFocus();
    testsupport::pumpEvents();
    to->setFocus();
    testsupport::pumpEvents();
}

void pressEnter(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(ProcessingWindow, WalkThroughFromMenuToStoredBalance)
{
    ProcessingBook book;
    book.fillMarch();
    {
        auto db = book.open();
        db->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES "
                 "('VENITURI', '701,121\r\n'), ('CHELTUIELI', '601,121\r\n')");
    }
    platform::ScriptedMessages messages;
    QWidget menu;
    menu.show();
    QPointer<QWidget> window = platform::openFromMenu(&menu, new PRE(book.dir.path()));
    window->activateWindow();
    testsupport::pumpEvents();
    EXPECT_EQ(window->windowTitle(), "PRELUCRARE");
    EXPECT_FALSE(menu.isVisible());

    auto* grid = control<QTableView>(window, "Grid1");
    auto* combo2 = control<QComboBox>(window, "Combo2");
    auto* combo1 = control<QComboBox>(window, "Combo1");
    auto* combo3 = control<QComboBox>(window, "Combo3");
    auto* combo4 = control<QComboBox>(window, "Combo4");
    auto* text3 = control<QLineEdit>(window, "Text3");
    auto* text5 = control<QLineEdit>(window, "Text5");
    auto* frame1 = control<QGroupBox>(window, "Frame1");
    ASSERT_EQ(grid->model()->rowCount(), 8);
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), "CREDIT TOTALSUME");
    EXPECT_FALSE(combo1->isEnabled());
    EXPECT_EQ(combo1->currentText(), "None");
    // The scheme list is filled on activation, in alphabetical order.
    ASSERT_EQ(combo4->count(), 2);
    EXPECT_EQ(combo4->itemText(0), "CHELTUIELI");

    combo2->setEditText("MARTIE");
    leave(combo2, grid);
    EXPECT_FALSE(combo2->isEnabled());
    EXPECT_TRUE(combo1->isEnabled());
    EXPECT_EQ(text5->text(), "FEBRUARIE");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
    auto cell = [&](const char* account, int column) {
        const int row = static_cast<PRE*>(window.data())->session().grid().findAccount(account);
        return grid->model()->index(row, column).data().toString();
    };
    EXPECT_EQ(cell("401", kColFinalDebit), "92.87");

    // A manual note: 601 debit, 401 credit, 10.
    combo1->setEditText("601            ");
    combo3->setEditText("401            ");
    text3->setText("10");
    messages.answer(MessageAnswer::Yes);
    pressEnter(text3);
    EXPECT_EQ(messages.texts(), QStringList{"Execut miscarea??"});
    EXPECT_EQ(cell("601", kColFinalDebit), "17.13");
    EXPECT_EQ(cell("401", kColFinalDebit), "82.87");

    // The closing scheme 601 -> 121 from the frame.
    control<QPushButton>(window, "Command3")->click();
    EXPECT_TRUE(frame1->isVisibleTo(window));
    messages.clear();
    messages.answer(MessageAnswer::Yes);
    emit combo4->textActivated("CHELTUIELI");
    EXPECT_FALSE(frame1->isVisibleTo(window));
    EXPECT_EQ(messages.texts(), QStringList{"Execut inchiderea conform schemei CHELTUIELI??"});
    EXPECT_EQ(cell("601", kColFinalDebit), "0");
    EXPECT_EQ(cell("121", kColFinalDebit), "17.13");
    EXPECT_EQ(cell("121", kColFinalCredit), "0");

    // Double click copies a cell into the amount box while both accounts are numbers.
    const QModelIndex totals = grid->model()->index(1, kColTotalDebit);
    grid->setCurrentIndex(totals);
    emit grid->doubleClicked(totals);
    EXPECT_EQ(text3->text(), "170.00");

    messages.clear();
    control<QPushButton>(window, "Command2")->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(messages.texts(),
              QStringList{"Balanta a fost salvata. Notele contabile au fost transcrise in jurnal."});
    const QStringList stored = book.rows("MARTIE_BAL", "CONT, printf('%.2f|%.2f', RUD, RUC)");
    EXPECT_TRUE(stored.contains("601|17.13|17.13")) << stored.join(" ").toStdString();
    EXPECT_TRUE(stored.contains("121|17.13|0.00"));
    EXPECT_EQ(book.rows("MARTIE_JUR", "CONTD, CONTC").mid(3),
              (QStringList{"601|401", "121|601"}));
}

TEST(ProcessingWindow, AmbiguousMonthClosesWithoutStoring)
{
    ProcessingBook book;
    platform::ScriptedMessages messages;
    QWidget menu;
    menu.show();
    QPointer<QWidget> window = platform::openFromMenu(&menu, new PRE(book.dir.path()));
    window->activateWindow();
    testsupport::pumpEvents();
    auto* combo2 = control<QComboBox>(window, "Combo2");
    combo2->setEditText("martie");
    leave(combo2, control<QCheckBox>(window, "Check1"));
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(messages.texts(), QStringList{"LUNA AMBIGUA"});
}

TEST(ProcessingWindow, AccountBoxRefusesAnAccountOutsideTheChart)
{
    ProcessingBook book;
    book.fillMarch();
    platform::ScriptedMessages messages;
    auto* window = new PRE(book.dir.path());
    window->show();
    window->activateWindow();
    testsupport::pumpEvents();
    auto* combo2 = control<QComboBox>(window, "Combo2");
    auto* combo1 = control<QComboBox>(window, "Combo1");
    auto* text3 = control<QLineEdit>(window, "Text3");
    combo2->setEditText("MARTIE");
    leave(combo2, text3);
    combo1->setEditText("999");
    leave(combo1, text3);
    EXPECT_EQ(combo1->currentText(), "None");
    EXPECT_EQ(messages.texts().last(), "Numarul contului inscris nu figureaza in planul de conturi");
    EXPECT_EQ(messages.shown().last().title, "ATENTIE MARE");
    // Double click with a box at "None" leaves the amount box alone.
    text3->setText("5");
    const QModelIndex index = window->findChild<QTableView*>("Grid1")->model()->index(1, 5);
    emit window->findChild<QTableView*>("Grid1")->doubleClicked(index);
    EXPECT_EQ(text3->text(), "5");
    messages.clear();
    window->close();
    testsupport::pumpEvents();
    EXPECT_EQ(messages.texts().size(), 1);  // the balance is stored on closing
}

// Account texts typed key by key into the account boxes and left with Tab: the check sees
// the text as typed, so a typo or the start of several accounts never becomes one of them.
TEST(ProcessingWindow, AccountBoxesCheckTheTextAsTyped)
{
    ProcessingBook book;
    QStringList chart = ProcessingBook::defaultChart();
    for (int n = 10; n <= 19; ++n)
        chart << QStringLiteral("401.000%1").arg(n);
    chart << "4111.00002";
    book.writeChart(chart);
    book.fillMarch();
    platform::ScriptedMessages messages;
    QPointer<PRE> window = new PRE(book.dir.path());
    window->show();
    window->activateWindow();
    testsupport::pumpEvents();
    auto* combo2 = control<QComboBox>(window, "Combo2");
    auto* text3 = control<QLineEdit>(window, "Text3");
    combo2->setEditText("MARTIE");
    leave(combo2, text3);
    ASSERT_TRUE(window) << messages.texts().join("|").toStdString();
    messages.clear();

    const QString refused = "Numarul contului inscris nu figureaza in planul de conturi";
    struct Case {
        const char* typed;
        bool inChart;
    };
    const Case cases[] = {{"401.00010", true}, {"401", true},   {"5121", true},
                          {"401.0001", false}, {"401.000", false}, {"4111", false},
                          {"512", false}};
    for (const char* box : {"Combo1", "Combo3"}) {
        auto* combo = control<QComboBox>(window, box);
        for (const Case& c : cases) {
            // From the amount box, so that no other account box is left meanwhile.
            text3->setFocus();
            testsupport::pumpEvents();
            messages.clear();
            EXPECT_EQ(testsupport::typeIntoMonthBox(combo, c.typed), c.typed) << box << " " << c.typed;
            testsupport::pressTab();
            EXPECT_FALSE(combo->hasFocus()) << box;
            EXPECT_EQ(combo->currentText(), c.inChart ? QString(c.typed) : "None")
                << box << " " << c.typed;
            EXPECT_EQ(messages.texts(), c.inChart ? QStringList{} : QStringList{refused})
                << box << " " << c.typed;
            ASSERT_TRUE(window);
        }
    }

    // The typo meets the check, and the note is booked on no account.
    text3->setFocus();
    testsupport::pumpEvents();
    messages.clear();
    testsupport::typeIntoMonthBox(control<QComboBox>(window, "Combo1"), "401.0001");
    testsupport::pressTab();
    testsupport::typeIntoMonthBox(control<QComboBox>(window, "Combo3"), "5121");
    testsupport::pressTab();
    text3->setFocus();
    text3->setText("777.77");
    messages.answer(MessageAnswer::Yes);
    pressEnter(text3);
    testsupport::pumpEvents();
    EXPECT_EQ(messages.texts(), (QStringList{refused, "Date incomplete. Operatiune ABANDONATA"}));
    EXPECT_EQ(book.rows("MARTIE_JUR", "CONTD").size(), 3);  // the month's own notes only
    messages.clear();
    window->close();
    testsupport::pumpEvents();
}

TEST(ProcessingWindow, CloseBeforeChoosingAMonthChangesNothing)
{
    // Every month holds a stored balance and a journal, so whichever month is preselected
    // would change its balance table if it were processed.
    ProcessingBook book;
    QStringList tables;
    for (int n = 1; n <= 12; ++n) {
        const common::Month& m = common::monthAt(n);
        book.addBalance(m.balanceTable(), {{"401", 100, 30, 20, 40}});
        book.addJournal(m.journalTable(), {{"601", "401", 5}});
        tables.append(m.balanceTable());
    }
    auto balances = [&] {
        QStringList all;
        for (const QString& t : tables)
            all += book.rows(t, "CONT, IND, INC, RUD, RUC");
        return all;
    };
    const QStringList before = balances();

    auto mouse = [](QWidget* w, QEvent::Type type) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    for (bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "quick click" : "slow click");
        platform::ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        QWidget menu;
        menu.show();
        QPointer<QWidget> window = platform::openFromMenu(&menu, new PRE(book.dir.path()));
        window->activateWindow();
        testsupport::pumpEvents();
        auto* combo2 = control<QComboBox>(window, "Combo2");
        auto* close = control<QPushButton>(window, "Command2");
        combo2->setFocus();
        testsupport::pumpEvents();
        ASSERT_TRUE(combo2->hasFocus());
        // Press and release on CLOSE, handled together or with the events of the press
        // (the focus move out of the month box) handled in between.
        // A press gives the button the focus first, as the mouse does.
        close->setFocus(Qt::MouseFocusReason);
        mouse(close, QEvent::MouseButtonPress);
        if (!quick)
            testsupport::pumpEvents();
        if (window)
            mouse(close, QEvent::MouseButtonRelease);
        testsupport::pumpEvents();
        // A second CLOSE, in case the first one left the window open.
        if (window) {
            close->click();
            testsupport::pumpEvents();
        }
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
        EXPECT_EQ(balances().join("\n").toStdString(), before.join("\n").toStdString());
    }
}

// The scheme list that cannot be read when the window is shown (the database held by another
// program when the window opens, or when it is shown) is a failure, never a list without
// schemes: the database is in use.
TEST(ProcessingWindow, SchemeListThatCannotBeReadIsAFailure)
{
    testsupport::ShortBusyTimeout shortWait(100);
    for (const bool heldAtOpening : {false, true}) {
        SCOPED_TRACE(heldAtOpening ? "held at opening" : "held when shown");
        ProcessingBook book;
        platform::ScriptedMessages messages;
        QWidget menu;
        QPointer<QWidget> window;
        {
            std::unique_ptr<testsupport::ExclusiveHold> hold;
            if (heldAtOpening)
                hold = std::make_unique<testsupport::ExclusiveHold>(book.dir.file("TALMER.MDB"));
            auto* pre = new PRE(book.dir.path());
            if (!hold)
                hold = std::make_unique<testsupport::ExclusiveHold>(book.dir.file("TALMER.MDB"));
            window = platform::openFromMenu(&menu, pre);
            QApplication::setActiveWindow(window);
            testsupport::pumpEvents();
        }
        EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
        EXPECT_EQ(control<QComboBox>(window, "Combo4")->count(), 0);
        if (window)
            window->close();
        testsupport::pumpEvents();
    }
}

namespace {

// What the presses store: the saved schemes, the month balance's rows of 121, 401 and 601
// and the closing notes of the month's journal, each value with its storage class and bytes.
QStringList stored(const ProcessingBook& book)
{
    return book.rows("INCHIDERE TIP", "DENUMIRE, typeof(INCHIDERE), hex(INCHIDERE)") +
           book.rows("MARTIE_BAL",
                     "TRIM(CONT), typeof(IND), quote(IND), typeof(RUD), quote(RUD), quote(RUC)")
               .filter(QRegularExpression("^(121|401|601)\\|")) +
           book.rows("MARTIE_JUR", "DAT, CONTD, CONTC, typeof(SUME), quote(SUME)")
               .filter(QRegularExpression("^\\*\\*\\*\\*\\*\\|"));
}

}  // namespace

// The processing window and the closing-scheme editor opened while another program holds
// TALMER.MDB (a second connection's BEGIN EXCLUSIVE, a program outside the suite whose write
// reached the file): the window says the database is in use when it shows, a press while the
// hold stands says so again and stores nothing, each after one wait (never one for the
// window's construction and another for its first step), and the same window's press once
// the other program has let go opens the database again and stores what it stores in a
// window opened later.
TEST(ProcessingWindows, OpenedWhileTheBookIsHeldWorkOnceItIsLetGo)
{
    const QString inUse = QString::fromLatin1(common::kNotExclusiveText);
    struct Case {
        const char* name;
        std::function<QWidget*(const QString& folder)> make;
        const char* title;  // of the in-use message
        const char* caption;  // the box that tells the window reads
        QStringList buttons;  // pressed while it reads, doing nothing
        QString captionAfter;  // the box's text once the read has ended
        // A press while the database is held: it says so and stores nothing.
        std::function<void(QWidget*, platform::ScriptedMessages&)> heldPress;
        // The presses once it is let go, and the messages they give.
        std::function<void(QWidget*, platform::ScriptedMessages&)> laterPress;
        QStringList laterMessages;
        QStringList storedAfter;  // the rows stored() adds to the book's
    };
    const auto pre = [](const QString& folder) -> QWidget* { return new talmer::PRE(folder); };
    const auto inchidere = [](const QString& folder) -> QWidget* {
        return new talmer::INCHIDERE(folder);
    };
    // The month chosen, then CLOSE, which stores the month balance.
    const auto processMarch = [](QWidget* window, platform::ScriptedMessages&) {
        auto* combo2 = control<QComboBox>(window, "Combo2");
        combo2->setEditText("MARTIE");
        leave(combo2, control<QTableView>(window, "Grid1"));
        control<QPushButton>(window, "Command2")->click();
    };
    // A typed scheme saved with INREGISTREAZA MODIFICARILE.
    const auto saveTyped = [](QWidget* window, platform::ScriptedMessages&) {
        control<QComboBox>(window, "Combo1")->setEditText("NOUA");
        control<QPlainTextEdit>(window, "Text1")->setPlainText(" 601,121 \n701,121");
        control<QPushButton>(window, "Command2")->click();
    };
    // PRE's month box shows the month before this one.
    const QString preselected =
        QString::fromLatin1(common::previousCalendarMonth(QDate::currentDate()).name);
    const Case cases[] = {
        {"PRE, a scheme run while held, the month once let go", pre, "WARNING", "Combo2",
         {"Command3", "Command2"}, preselected,
         [](QWidget* window, platform::ScriptedMessages&) {
             emit control<QComboBox>(window, "Combo4")->textActivated("CHELTUIELI");
         },
         processMarch,
         {"Balanta a fost salvata. Notele contabile au fost transcrise in jurnal."},
         {"401|real|120.0|real|50.0|7.13", "601|real|0.0|real|7.13|0.0"}},
        // The scheme list that could not be read when the window showed is read again when
        // its frame is shown: the scheme runs on the processed month.
        {"PRE, the scheme list and a scheme run once let go", pre, "WARNING", "Combo2",
         {"Command3", "Command2"}, preselected,
         [](QWidget* window, platform::ScriptedMessages&) {
             control<QPushButton>(window, "Command3")->click();
         },
         [](QWidget* window, platform::ScriptedMessages& messages) {
             auto* combo2 = control<QComboBox>(window, "Combo2");
             combo2->setEditText("MARTIE");
             leave(combo2, control<QTableView>(window, "Grid1"));
             control<QPushButton>(window, "Command3")->click();
             auto* combo4 = control<QComboBox>(window, "Combo4");
             ASSERT_EQ(combo4->count(), 1);
             messages.answer(platform::MessageAnswer::Yes);
             emit combo4->textActivated(combo4->itemText(0));
             control<QPushButton>(window, "Command2")->click();
         },
         {"Execut inchiderea conform schemei CHELTUIELI??",
          "Balanta a fost salvata. Notele contabile au fost transcrise in jurnal."},
         {"121|real|0.0|real|7.13|0.0", "401|real|120.0|real|50.0|7.13",
          "601|real|0.0|real|7.13|7.13", "*****|121|601|real|7.13"}},
        {"INCHIDERE, a typed scheme saved", inchidere, "ATENTIE", "Combo1",
         {"Command2", "Command1", "Command3"}, QString(), saveTyped, saveTyped,
         {"OPERATIUNE EXECUTATA "},
         {"NOUA|text|3630312C3132310D0A3730312C3132310D0A"}},
    };
    // Long enough for the test's probe to tick during the opening's wait.
    testsupport::ShortBusyTimeout shortWait(1000);
    for (const Case& c : cases) {
        for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << testsupport::busyHoldName(kind));
            ProcessingBook book;
            book.fillMarch();
            book.open()->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES "
                              "('CHELTUIELI', '601,121\r\n')");
            const QStringList before = stored(book);
            const QByteArray bytesBefore = book.dir.read("TALMER.MDB");
            testsupport::MessagesWithAction messages;
            QWidget menu;
            QPointer<QWidget> window;
            auto hold = std::make_unique<testsupport::HeldByAnotherProgram>(
                book.dir.file("TALMER.MDB"), kind);
            ASSERT_TRUE(hold->held());
            // The opening and each press wait once for the holder: the window opens the book
            // at its first step only, and a press's later steps meet the kept failure. The
            // window is made and shown without a wait: it reads once it is on the screen,
            // painting and taking no press during the wait, then says so.
            testsupport::WaitsRunOut waits;
            window = c.make(book.dir.path());
            EXPECT_EQ(waits.count(), 0) << "waits in the constructor";
            testsupport::WhileTheWindowReads reading(window, c.caption, c.buttons);
            int waitsAtMessage = -1;
            bool shownAtMessage = false;
            messages.onFirst = [&] {
                reading.stop();
                waitsAtMessage = waits.count();
                shownAtMessage = window && window->isVisible();
            };
            platform::openFromMenu(&menu, window);
            EXPECT_EQ(waits.count(), 0) << "waits in show()";
            QApplication::setActiveWindow(window);
            testsupport::pumpEvents();
            EXPECT_EQ(waits.count(), 1) << "waits at the opening";
            EXPECT_TRUE(reading.sawItReadOnScreen());
            EXPECT_TRUE(reading.paintedWhileReading());
            EXPECT_EQ(waitsAtMessage, 1);
            EXPECT_TRUE(shownAtMessage);
            EXPECT_EQ(window->findChild<QComboBox*>(c.caption)->currentText(), c.captionAfter);
            EXPECT_TRUE(window->findChild<QPushButton*>(c.buttons[0])->isEnabled());
            // Said when it shows: the list of schemes could not be read.
            ASSERT_EQ(messages.texts(), QStringList{inUse});
            EXPECT_EQ(messages.shown()[0].title, c.title);
            messages.clear();
            waits = testsupport::WaitsRunOut();
            c.heldPress(window, messages);
            testsupport::pumpEvents();
            EXPECT_EQ(waits.count(), 1) << "waits at the press";
            EXPECT_EQ(messages.texts(), QStringList{inUse});
            ASSERT_FALSE(window.isNull());
            hold.reset();
            EXPECT_EQ(book.dir.read("TALMER.MDB"), bytesBefore) << "stored while held";

            messages.clear();
            messages.answer(platform::MessageAnswer::Yes);
            c.laterPress(window, messages);
            testsupport::pumpEvents();
            EXPECT_EQ(messages.texts(), c.laterMessages);
            EXPECT_TRUE(window.isNull());
            EXPECT_EQ(stored(book), before + c.storedAfter);
        }
    }
}

// The scheme editor opened while another program holds TALMER.MDB shows no list of schemes.
// The person's next action on the list (dropping it down with Alt+Down or F4 in the box, a
// click on its arrow from another box, entering it with Shift+Tab) reads it again: while the
// hold stands it waits once and says the database is in use, and the list stays closed; once
// the other program has let go the same action lists the saved scheme, chosen with the keys
// it shows, and a save stores it as it was stored.
TEST(ProcessingWindows, ASchemeListUnreadWhileTheBookIsHeldIsReadAtTheNextAction)
{
    const QString inUse = QString::fromLatin1(common::kNotExclusiveText);
    struct Case {
        const char* name;
        bool fromText1;  // the action starts from the scheme text box
        std::function<void(QComboBox*)> act;
    };
    // A key as a keyboard sends it: the modifier's own press first.
    const auto keyTo = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [key, modifiers](QComboBox*) {
            testsupport::sendKeyChord(QApplication::focusWidget(), key, modifiers);
        };
    };
    const Case cases[] = {
        {"Alt+Down in the box", false, keyTo(Qt::Key_Down, Qt::AltModifier)},
        {"F4 in the box", false, keyTo(Qt::Key_F4, Qt::NoModifier)},
        {"a click on the arrow", true,
         [](QComboBox* box) {
             QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                               QPoint(box->width() - 4, box->height() / 2));
         }},
        {"Shift+Tab into the box", true, keyTo(Qt::Key_Backtab, Qt::ShiftModifier)},
    };
    testsupport::ShortBusyTimeout shortWait(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessingBook book;
        book.open()->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES "
                          "('CHELTUIELI', '601,121\r\n')");
        platform::ScriptedMessages messages;
        QWidget menu;
        auto hold = std::make_unique<testsupport::HeldByAnotherProgram>(
            book.dir.file("TALMER.MDB"), testsupport::BusyHold::BeginExclusive);
        ASSERT_TRUE(hold->held());
        QPointer<QWidget> window = platform::openFromMenu(&menu, new talmer::INCHIDERE(book.dir.path()));
        QApplication::setActiveWindow(window);
        testsupport::pumpEvents();
        ASSERT_EQ(messages.texts(), QStringList{inUse});
        auto* combo1 = control<QComboBox>(window, "Combo1");
        auto* text1 = control<QPlainTextEdit>(window, "Text1");
        ASSERT_EQ(combo1->count(), 0);
        const auto start = [&] {
            (c.fromText1 ? static_cast<QWidget*>(text1) : combo1)->setFocus();
            testsupport::pumpEvents();
            messages.clear();
        };

        start();
        {
            const testsupport::WaitsRunOut waits;
            c.act(combo1);
            testsupport::pumpEvents();
            EXPECT_EQ(waits.count(), 1);
        }
        EXPECT_EQ(messages.texts(), QStringList{inUse});
        EXPECT_FALSE(combo1->view()->isVisible());
        EXPECT_EQ(combo1->count(), 0);

        start();
        hold.reset();
        c.act(combo1);
        testsupport::pumpEvents();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        ASSERT_EQ(combo1->count(), 1);
        if (!combo1->view()->isVisible())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(combo1->view()->isVisible());
        QTest::keyClick(combo1->view(), Qt::Key_Return);
        testsupport::pumpEvents();
        EXPECT_EQ(combo1->currentText(), "CHELTUIELI");
        EXPECT_EQ(text1->toPlainText(), "601,121\n");

        messages.answer(MessageAnswer::Yes);
        control<QPushButton>(window, "Command2")->click();
        testsupport::pumpEvents();
        EXPECT_EQ(messages.texts(),
                  QStringList({"Exista o inchidere salvata sub acest nume. SUPRASCRIU ??",
                               "OPERATIUNE EXECUTATA "}));
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(book.rows("INCHIDERE TIP", "DENUMIRE, typeof(INCHIDERE), hex(INCHIDERE)"),
                  QStringList{"CHELTUIELI|text|3630312C3132310D0A"});
    }
}
