// The processing window and the closing-scheme editor opened while another program holds
// TALMER.MDB (a second connection's BEGIN EXCLUSIVE, a program outside the suite whose write
// reached the file): the window says the database is in use when it shows, a press while the
// hold stands says so again and stores nothing, and the same window's press once the other
// program has let go opens the database again and stores what it stores in a window opened
// later.
#include "accounting/processing/inchidere_window.h"
#include "accounting/processing/pre_window.h"
#include "common/database_failure.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "test_processing_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using talmer::testing::ProcessingBook;

namespace {

template <typename T>
T* control(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void leave(QWidget* from, QWidget* to)
{
    from->setFocus();
    testsupport::pumpEvents();
    to->setFocus();
    testsupport::pumpEvents();
}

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

TEST(OpenedWhileHeld, APressAfterTheHolderHasGoneOpensTheBookAgain)
{
    const QString inUse = QString::fromLatin1(common::kNotExclusiveText);
    struct Case {
        const char* name;
        std::function<QWidget*(const QString& folder)> make;
        const char* title;  // of the in-use message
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
    const Case cases[] = {
        {"PRE, a scheme run while held, the month once let go", pre, "WARNING",
         [](QWidget* window, platform::ScriptedMessages&) {
             emit control<QComboBox>(window, "Combo4")->textActivated("CHELTUIELI");
         },
         processMarch,
         {"Balanta a fost salvata. Notele contabile au fost transcrise in jurnal."},
         {"401|real|120.0|real|50.0|7.13", "601|real|0.0|real|7.13|0.0"}},
        // The scheme list that could not be read when the window showed is read again when
        // its frame is shown: the scheme runs on the processed month.
        {"PRE, the scheme list and a scheme run once let go", pre, "WARNING",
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
        {"INCHIDERE, a typed scheme saved", inchidere, "ATENTIE", saveTyped, saveTyped,
         {"OPERATIUNE EXECUTATA "},
         {"NOUA|text|3630312C3132310D0A3730312C3132310D0A"}},
    };
    testsupport::ShortBusyTimeout shortWait(100);
    for (const Case& c : cases) {
        for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << testsupport::busyHoldName(kind));
            ProcessingBook book;
            book.fillMarch();
            book.open()->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES "
                              "('CHELTUIELI', '601,121\r\n')");
            const QStringList before = stored(book);
            const QByteArray bytesBefore = book.dir.read("TALMER.MDB");
            platform::ScriptedMessages messages;
            QWidget menu;
            QPointer<QWidget> window;
            auto hold = std::make_unique<testsupport::HeldByAnotherProgram>(
                book.dir.file("TALMER.MDB"), kind);
            ASSERT_TRUE(hold->held());
            window = platform::openFromMenu(&menu, c.make(book.dir.path()));
            QApplication::setActiveWindow(window);
            testsupport::pumpEvents();
            // Said when it shows: the list of schemes could not be read.
            ASSERT_EQ(messages.texts(), QStringList{inUse});
            EXPECT_EQ(messages.shown()[0].title, c.title);
            messages.clear();
            c.heldPress(window, messages);
            testsupport::pumpEvents();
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

}  // namespace
