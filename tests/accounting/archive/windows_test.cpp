// The four windows walked through offscreen from a menu: month choices, OK, the messages
// and what the tables hold afterwards, and that every way of closing returns to the menu.
#include "accounting/archive/arhiva_window.h"
#include "accounting/archive/transfer_d.h"
#include "accounting/archive/transfer_window.h"
#include "archive_fixture.h"
#include "common/database_failure.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "support/stored_amounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace talmer;
using archivetest::Book;

namespace {

template <typename T>
T* control(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Types `text` into a box and moves the focus on to `to`, as a person tabbing out does.
void typeAndLeave(QComboBox* box, const QString& text, QWidget* to)
{
    box->setFocus();
    testsupport::pumpEvents();
    box->setEditText(text);
    to->setFocus();
    testsupport::pumpEvents();
}

// Chooses the source and the target month of a transfer window, tabbing on to the year.
void chooseMonths(QWidget* window, const QString& source, const QString& target)
{
    auto* combo2 = control<QComboBox>(window, "Combo2");
    typeAndLeave(control<QComboBox>(window, "Combo1"), source, combo2);
    typeAndLeave(combo2, target, control<QLineEdit>(window, "Text1"));
}

void press(QWidget* window, const char* name)
{
    control<QPushButton>(window, name)->click();
    testsupport::pumpEvents();
}

// Chooses the year and the month of the month archive window, tabbing on to the year.
void chooseArchiveMonth(QWidget* window, const QString& year, const QString& month)
{
    auto* text1 = control<QLineEdit>(window, "Text1");
    text1->setText(year);
    typeAndLeave(control<QComboBox>(window, "Combo1"), month, text1);
}

// Archives one month through the month archive window: its choice, then OK.
void archiveMonth(QWidget* window, const QString& year, const QString& month)
{
    chooseArchiveMonth(window, year, month);
    press(window, "Command1");
}

// The choice of a transfer window: MARTIE to APRILIE of 2006, from the month or from the
// archive.
std::function<void(QWidget*)> transfer(bool fromArchive)
{
    return [fromArchive](QWidget* w) {
        chooseMonths(w, "MARTIE", "APRILIE");
        control<QLineEdit>(w, "Text1")->setText("2006");
        control<QCheckBox>(w, "Check1")->setChecked(fromArchive);
    };
}

// The choice of the redenomination window: MARTIE of 2006, from the month or from the
// archive, with the work-area reload or without.
std::function<void(QWidget*)> redenomination(bool fromArchive, bool reload)
{
    return [fromArchive, reload](QWidget* w) {
        auto* text1 = control<QLineEdit>(w, "Text1");
        typeAndLeave(control<QComboBox>(w, "Combo1"), "MARTIE", text1);
        text1->setText("2006");
        control<QCheckBox>(w, "Check1")->setChecked(fromArchive);
        control<QRadioButton>(w, "Option1")->setChecked(reload);
    };
}

const QString kDone = QStringLiteral("OPERATIUNE EXECUTATA");

void quickClick(QWidget* window, const char* name)
{
    testsupport::quickClick(control<QPushButton>(window, name));
}

// Types `text` into a box that keeps the focus.
void typeInto(QComboBox* box, const QString& text)
{
    box->setFocus();
    testsupport::pumpEvents();
    box->setEditText(text);
}

struct MenuFixture {
    QWidget menu;
    QPointer<QWidget> window;
    explicit MenuFixture(QWidget* w)
    {
        menu.show();
        window = platform::openFromMenu(&menu, w);
        window->activateWindow();
        testsupport::pumpEvents();
    }
};

}  // namespace

TEST(ArchiveWindows, MonthArchive)
{
    Book book;
    book.notes("MARTIE_JUR", {{"15-06-2005", "F1", "marfa", "371", "401", 12.346}});
    book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}});
    platform::ScriptedMessages messages;
    MenuFixture f(new arhiva(book.dir.path()));
    QWidget* w = f.window;
    EXPECT_EQ(w->windowTitle(), "SALVARE IN ARHIVA");
    EXPECT_FALSE(f.menu.isVisible());
    auto* combo1 = control<QComboBox>(w, "Combo1");
    auto* text1 = control<QLineEdit>(w, "Text1");
    EXPECT_EQ(combo1->currentText(), "NONE");
    EXPECT_EQ(text1->text(), QDate::currentDate().toString("yyyy"));
    for (const char* binding : {"JURNAL_CURENT", "BALANTA_CURENTA", "arhiva", "balanta"})
        EXPECT_EQ(control<QLabel>(w, binding)->text(), QString::fromLatin1(binding));

    archiveMonth(w, "2006", "MARTIE");
    EXPECT_EQ(messages.texts(), QStringList{kDone});
    EXPECT_EQ(book.rows("arhiva", {"DAT", "printf('%.2f', SUME)"}), QStringList{"2006-03-15|12.35"});
    EXPECT_EQ(book.rows("balanta", {"DAT"}), QStringList{"2006-03-01"});

    // All months, then a refused year.
    control<QCheckBox>(w, "Check1")->setChecked(true);
    messages.clear();
    press(w, "Command1");
    text1->setText("1899");
    press(w, "Command1");
    EXPECT_EQ(messages.texts(),
              (QStringList{kDone, "DATE INCOMPLETE sau JURNALUL SI BALANTA NU EXISTA IN LUNA "
                                  "SELECTATA - OPERATIUNE ESUATA"}));
    EXPECT_EQ(messages.shown().last().title, "ATENTIE");
    EXPECT_EQ(book.rows("arhiva", {"DAT"}), QStringList{"2006-03-15"});

    // A month in small letters: the warning, and the window closes back to the menu.
    messages.clear();
    typeAndLeave(combo1, "martie", text1);
    testsupport::pumpEvents();
    EXPECT_EQ(messages.texts(), QStringList{"LUNA AMBIGUA"});
    EXPECT_EQ(messages.shown().first().title, "WARNING");
    EXPECT_TRUE(f.window.isNull());
    EXPECT_TRUE(f.menu.isVisible());
}

TEST(ArchiveWindows, AllMonthsArchiveThatFailsSaysSoAndChangesNothing)
{
    Book book;
    book.notes("MARTIE_JUR", {{"15-03-2006", "F1", "marfa", "371", "401", 10}});
    book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1}});
    book.open()->exec("INSERT INTO DECEMBRIE_JUR VALUES ('01-12-2006', 'F', 'x', '1', '2', NULL)");
    platform::ScriptedMessages messages;
    MenuFixture f(new arhiva(book.dir.path()));
    QWidget* w = f.window;
    chooseArchiveMonth(w, "2006", "MARTIE");
    control<QCheckBox>(w, "Check1")->setChecked(true);
    press(w, "Command1");
    EXPECT_EQ(messages.texts(), QStringList{"DATE INCOMPLETE IN LUNA DECEMBRIE - ARHIVA NU A FOST "
                                            "MODIFICATA - OPERATIUNE ESUATA"});
    EXPECT_EQ(messages.shown().first().title, "ATENTIE");
    EXPECT_EQ(book.rows("arhiva", {"DOC"}), QStringList{"OLD"});
}

// One month archived whole or not at all: a balance that cannot be archived (a row past
// the amount limit, a row without an amount, no rows) refuses the month with its message
// and leaves the archived notes and both earlier memos of the month as they were.
TEST(ArchiveWindows, AMonthRefusedOnItsBalanceLeavesTheArchiveAsItWas)
{
    const struct {
        const char* label;
        const char* fault;  // a statement that spoils MARTIE_BAL
        QString message = QStringLiteral("DATE INCOMPLETE sau BALANTA NU EXISTA IN LUNA "
                                         "SELECTATA - OPERATIUNE ESUATA");
    } cases[] = {
        // An amount that is no amount is named with its row, the balance being there.
        {"a row past the amount limit", "INSERT INTO MARTIE_BAL VALUES ('5121', 0, 1e16, 0, 0)",
         "Balanta lunii MARTIE are la contul 5121 suma 10000000000000000, care depaseste limita "
         "sumelor: o suma poate avea cel mult 9,999,999,999,999.99. Arhiva nu a fost modificata."},
        {"a row without an amount", "INSERT INTO MARTIE_BAL VALUES ('5121', 0, NULL, 0, 0)"},
        {"no rows", "DELETE FROM MARTIE_BAL"},
        // Accounts the memo cannot carry as they stand: read back they would be changed or
        // no account at all.
        {"an account stored as a blob", "INSERT INTO MARTIE_BAL VALUES (X'3430', 1, 0, 0, 0)"},
        {"an account holding a quote", "INSERT INTO MARTIE_BAL VALUES ('40\"1', 1, 0, 0, 0)"},
        {"an account holding a line break", "INSERT INTO MARTIE_BAL VALUES ('40' || char(13, 10) || '1', 1, 0, 0, 0)"},
        {"a blank account", "INSERT INTO MARTIE_BAL VALUES ('   ', 1, 0, 0, 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Book book;
        book.notes("MARTIE_JUR", {{"15-03-2006", "F1", "marfa", "371", "401", 10}});
        book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}});
        book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1}});
        book.archivedBalance("2006-03-01", "\"OLD            \",1,0,0,0\r\n");
        book.archivedBalance("2006-03-01", "\"OLD2           \",2,0,0,0\r\n");
        book.open()->exec(QString::fromLatin1(c.fault));
        const QStringList notes = book.rows("arhiva", {"DAT", "DOC", "SUME"});
        const QStringList memos = book.rows("balanta", {"DAT", "BALANTA"});
        platform::ScriptedMessages messages;
        MenuFixture f(new arhiva(book.dir.path()));
        archiveMonth(f.window, "2006", "MARTIE");
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(book.rows("arhiva", {"DAT", "DOC", "SUME"}), notes);
        EXPECT_EQ(book.rows("balanta", {"DAT", "BALANTA"}), memos);
    }
}

TEST(ArchiveWindows, JournalTransfer)
{
    Book book;
    book.notes("MARTIE_JUR", {{"05-03-2026", "F1", "marfa", "371", "401", 1.005}});
    platform::ScriptedMessages messages;
    MenuFixture f(new TRANSFER_J(book.dir.path()));
    QWidget* w = f.window;
    EXPECT_EQ(w->windowTitle(), "TRANSFER JURNAL ");
    auto* combo2 = control<QComboBox>(w, "Combo2");
    auto* text1 = control<QLineEdit>(w, "Text1");

    chooseMonths(w, "MARTIE", "APRILIE");
    press(w, "Command1");
    EXPECT_EQ(messages.texts(), QStringList{kDone});
    EXPECT_EQ(book.rows("APRILIE_JUR", {"DAT", "DOC", "printf('%.2f', SUME)"}),
              QStringList{"05-03-2026|F1|1.01"});

    // A month in small letters is refused on leaving and the window stays; OK with the
    // same month in both boxes, or with no year, fails.
    messages.clear();
    typeAndLeave(combo2, "aprilie", text1);
    EXPECT_FALSE(f.window.isNull());
    EXPECT_EQ(static_cast<TRANSFER_J*>(w)->target(), &common::monthAt(4));
    typeAndLeave(combo2, "MARTIE", text1);
    press(w, "Command1");
    typeAndLeave(combo2, "APRILIE", text1);
    text1->clear();
    press(w, "Command1");
    const QString failure = "DATE INCOMPLETE (nu exista arhiva, nu exista selectie, nu exista date "
                            "in luna selectata, se incearca transferul in aceeasi luna, etc.) - "
                            "OPERATIUNE ESUATA";
    EXPECT_EQ(messages.texts(), (QStringList{"LUNA AMBIGUA", failure, failure}));

    press(w, "Command2");
    EXPECT_TRUE(f.window.isNull());
    EXPECT_TRUE(f.menu.isVisible());
}

// A note past the amount limit refuses the journal transfer with a message naming it.
TEST(ArchiveWindows, JournalTransferNamesANotePastTheAmountLimit)
{
    Book book;
    book.notes("MARTIE_JUR", {{"05-03-2026", "F1", "marfa", "371", "401", 12345678901234.56}});
    book.notes("APRILIE_JUR", {{"01-04-2026", "KEEP", "x", "1", "2", 9}});
    platform::ScriptedMessages messages;
    MenuFixture f(new TRANSFER_J(book.dir.path()));
    chooseMonths(f.window, "MARTIE", "APRILIE");
    press(f.window, "Command1");
    EXPECT_EQ(messages.texts(),
              QStringList{"Nota 1 (371 / 401) are suma 12345678901234.56, care depaseste limita "
                          "sumelor: o suma poate avea cel mult 9,999,999,999,999.99. Jurnalul nu a "
                          "fost transferat."});
    EXPECT_EQ(book.rows("APRILIE_JUR", {"DOC"}), QStringList{"KEEP"});
}

// An amount that is no number (a text, even one spelling a number, or a blob) in SUME of
// the month's journal or in an amount of the month's balance is read by the one reader of a
// stored amount: ARHIVARE, TRANSFER JURNAL, TRANSFER BALANTA and DENOMINARE from the month
// refuse it naming the note or the account and the amount as it stands, and TALMER.MDB
// stays byte for byte.
TEST(ArchiveWindows, AnAmountThatIsNoNumberIsRefusedWithNothingChanged)
{
    // The refusal, naming the row, with %1 for the amount as it stands.
    const QString balance = QStringLiteral("Balanta lunii MARTIE are la contul 401 suma %1, care nu "
                                           "este stocata ca numar. %2");
    const QString denominated = balance.arg("%1", "Balanta nu a fost denominata.");
    const QString transferred = balance.arg("%1", "Balanta nu a fost transferata.");
    const struct {
        const char* label;
        QWidget* (*make)(const QString& folder);
        std::function<void(QWidget*)> choose;
        const char* balanceColumn;  // the amount of MARTIE_BAL spoilt, else SUME of MARTIE_JUR
        QString failure;
    } cases[] = {
        {"month archive, SUME", [](const QString& f) -> QWidget* { return new arhiva(f); },
         [](QWidget* w) { chooseArchiveMonth(w, "2006", "MARTIE"); }, nullptr,
         "Jurnalul lunii MARTIE are la nota 1 (371 / 401) suma %1, care nu este stocata ca numar. "
         "Arhiva nu a fost modificata."},
        {"month archive, RUD", [](const QString& f) -> QWidget* { return new arhiva(f); },
         [](QWidget* w) { chooseArchiveMonth(w, "2006", "MARTIE"); }, "RUD",
         balance.arg("%1", "Arhiva nu a fost modificata.")},
        {"journal transfer", [](const QString& f) -> QWidget* { return new TRANSFER_J(f); },
         transfer(false), nullptr,
         "Nota 1 (371 / 401) are suma %1, care nu este stocata ca numar. Jurnalul nu a fost "
         "transferat."},
        {"redenomination, IND", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(false, false), "IND", denominated},
        {"redenomination, INC", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(false, false), "INC", denominated},
        {"redenomination, RUD", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(false, false), "RUD", denominated},
        {"redenomination, RUC", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(false, false), "RUC", denominated},
        {"balance transfer, IND", [](const QString& f) -> QWidget* { return new TRANSFER_B(f); },
         transfer(false), "IND", transferred},
        {"balance transfer, RUC", [](const QString& f) -> QWidget* { return new TRANSFER_B(f); },
         transfer(false), "RUC", transferred},
    };
    for (const auto& c : cases) {
        for (const testsupport::NoNumberAmount& amount : testsupport::kNoNumberAmounts) {
            SCOPED_TRACE(testing::Message() << c.label << ": " << amount.label);
            Book book;
            book.notes("MARTIE_JUR", {{"05-03-2006", "F1", "marfa", "371", "401", 1}});
            book.notes("APRILIE_JUR", {{"05-04-2006", "KEEP", "x", "1", "2", 1}});
            book.notes("arhiva", {{"2006-03-20", "OLD", "vechi", "1", "2", 1}});
            book.balance("MARTIE_BAL", {{"5121", 200000, 0, 0, 0}, {"401", 1200000, 0, 0, 0}});
            book.balance("DENOMINARE_BAL", {{"OLD", 1, 0, 0, 0}});
            const QString mdb = book.dir.file("TALMER.MDB");
            ASSERT_TRUE(c.balanceColumn
                            ? testsupport::StoreNoNumberAmount(mdb, "MARTIE_BAL", "401",
                                                               c.balanceColumn, amount)
                            : testsupport::StoreNoNumberNoteAmount(mdb, "MARTIE_JUR", amount));
            platform::ScriptedMessages messages;
            MenuFixture f(c.make(book.dir.path()));
            c.choose(f.window);
            ASSERT_TRUE(messages.texts().isEmpty());
            const QByteArray before = book.dir.read("TALMER.MDB");
            press(f.window, "Command1");
            const QString figure = QString::fromLatin1(amount.sql).replace("x'", "X'");
            EXPECT_EQ(messages.texts(), QStringList{c.failure.arg(figure)});
            EXPECT_TRUE(book.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";
            EXPECT_EQ(book.rows("DENOMINARE_BAL", {"CONT"}), QStringList{"OLD"});
            EXPECT_EQ(book.rows("APRILIE_JUR", {"DOC"}), QStringList{"KEEP"});
            EXPECT_EQ(book.rows("arhiva", {"DOC"}), QStringList{"OLD"});
        }
    }
}

// An amount of the month's balance that is not finite or past the amount limit refuses
// DENOMINARE from the month and TRANSFER BALANTA from the month with a message naming the
// row and the amount as stored, whichever amount holds it; TALMER.MDB stays byte for byte.
TEST(ArchiveWindows, ABalanceAmountPastTheLimitIsRefusedNamingTheRow)
{
    const struct {
        const char* label;
        QWidget* (*make)(const QString& folder);
        std::function<void(QWidget*)> choose;
        const char* outcome;
    } windows[] = {
        {"redenomination", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(false, false), "Balanta nu a fost denominata."},
        {"balance transfer", [](const QString& f) -> QWidget* { return new TRANSFER_B(f); },
         transfer(false), "Balanta nu a fost transferata."},
    };
    const struct {
        testsupport::NoNumberAmount amount;
        QString figure;
    } amounts[] = {
        {{"positive infinity", "9e999", "real", false}, "inf"},
        {{"negative infinity", "-9e999", "real", false}, "-inf"},
        {{"1e300", "1e300", "real", false}, "1" + QString(300, '0')},
        {{"the limit", "1e13", "real", false}, "10000000000000"},
    };
    for (const auto& w : windows) {
        for (const auto& a : amounts) {
            for (const char* column : testsupport::kBalanceAmountColumns) {
                SCOPED_TRACE(testing::Message() << w.label << ": " << a.amount.label << " in " << column);
                Book book;
                book.balance("MARTIE_BAL", {{"5121", 200000, 0, 0, 0}, {"401", 1200000, 0, 0, 0}});
                book.balance("APRILIE_BAL", {{"KEEP", 1, 0, 0, 0}});
                book.balance("DENOMINARE_BAL", {{"OLD", 1, 0, 0, 0}});
                ASSERT_TRUE(testsupport::StoreNoNumberAmount(book.dir.file("TALMER.MDB"), "MARTIE_BAL",
                                                             "401", column, a.amount));
                platform::ScriptedMessages messages;
                MenuFixture f(w.make(book.dir.path()));
                w.choose(f.window);
                ASSERT_TRUE(messages.texts().isEmpty());
                const QByteArray before = book.dir.read("TALMER.MDB");
                press(f.window, "Command1");
                EXPECT_EQ(messages.texts(),
                          QStringList{QStringLiteral("Balanta lunii MARTIE are la contul 401 suma %1, care "
                                                     "depaseste limita sumelor: o suma poate avea cel "
                                                     "mult 9,999,999,999,999.99. %2")
                                          .arg(a.figure, QLatin1String(w.outcome))});
                EXPECT_TRUE(book.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";
                EXPECT_FALSE(f.window.isNull());
            }
        }
    }
}

// Texts as another program writes them into TALMER.MDB (Windows-1250 bytes, a byte order
// mark first, a blob): the month archive and the journal transfer, from a month and from
// the archive, carry DOC, EXPLIC, CONTD and CONTC as they are stored, bytes and storage
// class.
TEST(ArchiveWindows, NoteTextsMoveAsTheyAreStored)
{
    Book book;
    book.open()->exec(
        "INSERT INTO MARTIE_JUR (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES "
        "('05-03-2006', CAST(X'506CBA7469' AS TEXT), CAST(X'506CBA746920E3' AS TEXT), "
        " CAST(X'3430BA' AS TEXT), '5311', 10), "
        "('06-03-2006', CAST(X'EFBBBF4632' AS TEXT), CAST(X'EFBBBF706C617461' AS TEXT), "
        " CAST(X'EFBBBF343031' AS TEXT), CAST(X'EFBBBF35313231' AS TEXT), 20), "
        "('07-03-2006', X'00FF', 'mărfuri', '371', '401', 30)");
    book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}});
    const QStringList texts{"hex(DOC)",   "typeof(DOC)",   "hex(EXPLIC)", "typeof(EXPLIC)",
                            "hex(CONTD)", "typeof(CONTD)", "hex(CONTC)",  "typeof(CONTC)"};
    const QStringList stored = book.rows("MARTIE_JUR", texts);
    ASSERT_EQ(stored.size(), 3);
    ASSERT_TRUE(stored[0].startsWith("506CBA7469|text|"));
    platform::ScriptedMessages messages;
    {
        MenuFixture f(new arhiva(book.dir.path()));
        archiveMonth(f.window, "2006", "MARTIE");
    }
    EXPECT_EQ(book.rows("arhiva", texts), stored);
    for (const bool fromArchive : {false, true}) {
        MenuFixture f(new TRANSFER_J(book.dir.path()));
        chooseMonths(f.window, "MARTIE", fromArchive ? "MAI" : "APRILIE");
        control<QLineEdit>(f.window, "Text1")->setText("2006");
        control<QCheckBox>(f.window, "Check1")->setChecked(fromArchive);
        press(f.window, "Command1");
    }
    EXPECT_EQ(messages.texts(), (QStringList{kDone, kDone, kDone}));
    EXPECT_EQ(book.rows("APRILIE_JUR", texts), stored);
    EXPECT_EQ(book.rows("MAI_JUR", texts), stored);
}

TEST(ArchiveWindows, TypedMonthNameIsTakenAsTyped)
{
    // Keys typed into a month box are compared as typed: the box completes nothing, so
    // "MARTI" is no month and "MARTIE" typed in full is.
    Book book;
    platform::ScriptedMessages messages;
    MenuFixture f(new TRANSFER_B(book.dir.path()));
    QWidget* w = f.window;
    auto* combo1 = control<QComboBox>(w, "Combo1");
    auto* text1 = control<QLineEdit>(w, "Text1");
    for (const QString& typed : {QStringLiteral("MARTI"), QStringLiteral("MARTIE")}) {
        combo1->setFocus();
        testsupport::pumpEvents();
        combo1->lineEdit()->clear();
        for (const QChar ch : typed) {
            QKeyEvent press(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(combo1->lineEdit(), &press);
            QKeyEvent release(QEvent::KeyRelease, ch.unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(combo1->lineEdit(), &release);
        }
        testsupport::pumpEvents();
        text1->setFocus();
        testsupport::pumpEvents();
        EXPECT_EQ(combo1->currentText(), typed);
    }
    EXPECT_EQ(messages.texts(), QStringList{"LUNA AMBIGUA"});
    EXPECT_EQ(static_cast<TRANSFER_B*>(w)->source(), &common::monthAt(3));
}

TEST(ArchiveWindows, BalanceTransferFromTheArchive)
{
    Book book;
    book.archivedBalance("2009-03-01", "\"401            \",1.005,0,0,0\r\n");
    book.balance("APRILIE_BAL", {{"OLD", 1, 1, 1, 1}});
    platform::ScriptedMessages messages;
    MenuFixture f(new TRANSFER_B(book.dir.path()));
    QWidget* w = f.window;
    EXPECT_EQ(w->windowTitle(), "TRANSFER BALANTA");
    auto* text1 = control<QLineEdit>(w, "Text1");
    chooseMonths(w, "MARTIE", "APRILIE");
    text1->setText("2009");
    control<QCheckBox>(w, "Check1")->setChecked(true);
    press(w, "Command1");
    text1->setText("2009abc");
    press(w, "Command1");
    EXPECT_EQ(messages.texts(),
              (QStringList{kDone, "DATE INCOMPLETE (nu exista arhiva,nu exista selectie, nu exista "
                                  "date in luna selectata, se incearca transferul in aceeasi luna, "
                                  "etc.) - OPERATIUNE ESUATA"}));
    EXPECT_EQ(book.balanceRows("APRILIE_BAL"), QStringList{"401|1.0100|0.0000|0.0000|0.0000"});
    f.window->close();
    testsupport::pumpEvents();
    EXPECT_TRUE(f.menu.isVisible());
}

// An archived memo is read by the one BalanceLine reader: a memo that is no BalanceLine
// text fails the transfer and the redenomination from the archive with their failure
// message, and nothing changes. Each memo has a sound record before the damaged one.
TEST(ArchiveWindows, ADamagedArchivedMemoIsRefusedWithNothingChanged)
{
    const char* const damaged[] = {
        "\"5121           \",abc,0,0,0\r\n",    // no number
        "\"5121           \",nan,0,0,0\r\n",    // no number either
        "\"5121           \",1e400,0,0,0\r\n",  // past a double
        "\"5121           \",1e16,0,0,0\r\n",   // past the amount limit
        "\"\",0,100,0,0\r\n",                 // an empty account
        "\"51\"21,0,100,0,0\r\n",              // an account cut by a quote of its own
        "\"5121           \",12abc,0,0,0\r\n",  // a number followed by letters
        // A short record followed by an account alone on its line: the account is no amount.
        "\"402            \",7,8,9\r\n\"403            \"\r\n",
        "\"5121           \",1,\"2\",0,0\r\n",  // an amount in quotes
    };
    const struct {
        const char* label;
        QWidget* (*make)(const QString& folder);
        const char* failure;
    } windows[] = {
        {"balance transfer", [](const QString& f) -> QWidget* { return new TRANSFER_B(f); },
         "DATE INCOMPLETE (nu exista arhiva,nu exista selectie, nu exista date in luna selectata, "
         "se incearca transferul in aceeasi luna, etc.) - OPERATIUNE ESUATA"},
        {"redenomination", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         "DATE INCOMPLETE (nu exista arhiva, nu exista selectie, nu exista date in luna "
         "selectata, etc.) - OPERATIUNE ESUATA"},
    };
    for (const auto& window : windows) {
        for (const char* record : damaged) {
            SCOPED_TRACE(testing::Message() << window.label << ": " << record);
            Book book;
            book.archivedBalance("2009-03-01", QStringLiteral("\"401            \",1250.5,0,300,0\r\n") +
                                                   QString::fromLatin1(record));
            book.balance("APRILIE_BAL", {{"KEEP", 1, 0, 0, 0}});
            book.balance("DENOMINARE_BAL", {{"OLD", 1, 0, 0, 0}});
            platform::ScriptedMessages messages;
            MenuFixture f(window.make(book.dir.path()));
            auto* text1 = control<QLineEdit>(f.window, "Text1");
            if (f.window->findChild<QComboBox*>("Combo2"))
                chooseMonths(f.window, "MARTIE", "APRILIE");
            else
                typeAndLeave(control<QComboBox>(f.window, "Combo1"), "MARTIE", text1);
            text1->setText("2009");
            control<QCheckBox>(f.window, "Check1")->setChecked(true);
            const QByteArray before = book.dir.read("TALMER.MDB");
            press(f.window, "Command1");
            EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(window.failure)});
            EXPECT_TRUE(book.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";
            EXPECT_EQ(book.rows("APRILIE_BAL", {"CONT"}), QStringList{"KEEP"});
            EXPECT_EQ(book.rows("DENOMINARE_BAL", {"CONT"}), QStringList{"OLD"});
        }
    }
}

// Balance accounts as another program writes them (Windows-1250 bytes, a byte order mark
// first) go through the archived memo byte for byte: ARHIVARE writes their bytes into the
// memo, and TRANSFER BALANTA and DENOMINARE from the archive give them back as stored.
TEST(ArchiveWindows, BalanceAccountsGoThroughTheArchivedMemoAsStored)
{
    Book book;
    book.notes("MARTIE_JUR", {{"05-03-2009", "F1", "marfa", "371", "401", 1}});
    book.open()->exec("INSERT INTO MARTIE_BAL (CONT, IND, INC, RUD, RUC) VALUES "
                      "(CAST(X'506CBA7469' AS TEXT), 20000, 0, 0, 0), "
                      "(CAST(X'EFBBBF343031' AS TEXT), 0, 20000, 0, 0), "
                      "('4111ş', 0, 0, 10000, 10000)");
    const QStringList accounts{"hex(CONT)", "typeof(CONT)"};
    const QStringList stored = book.rows("MARTIE_BAL", accounts);
    ASSERT_EQ(stored.first(), "506CBA7469|text");
    platform::ScriptedMessages messages;
    {
        MenuFixture f(new arhiva(book.dir.path()));
        archiveMonth(f.window, "2009", "MARTIE");
    }
    const QByteArray memo = "\"Pl\xBAti          \",20000,0,0,0\r\n"
                            "\"\xEF\xBB\xBF" "401           \",0,20000,0,0\r\n"
                            "\"4111\xC5\x9F          \",0,0,10000,10000\r\n";
    EXPECT_EQ(book.rows("balanta", {"hex(BALANTA)", "typeof(BALANTA)"}),
              QStringList{QString::fromLatin1(memo.toHex().toUpper()) + "|text"});
    {
        MenuFixture f(new TRANSFER_B(book.dir.path()));
        chooseMonths(f.window, "MARTIE", "APRILIE");
        control<QLineEdit>(f.window, "Text1")->setText("2009");
        control<QCheckBox>(f.window, "Check1")->setChecked(true);
        press(f.window, "Command1");
    }
    EXPECT_EQ(book.rows("APRILIE_BAL", accounts), stored);
    // DENOMINARE from the archive, then from the month balance itself (without the reload).
    for (const bool fromArchive : {true, false}) {
        SCOPED_TRACE(fromArchive);
        book.open()->exec("DELETE FROM DENOMINARE_BAL");
        MenuFixture f(new TRANSFER_D(book.dir.path()));
        auto* text1 = control<QLineEdit>(f.window, "Text1");
        typeAndLeave(control<QComboBox>(f.window, "Combo1"), "MARTIE", text1);
        text1->setText("2009");
        control<QCheckBox>(f.window, "Check1")->setChecked(fromArchive);
        control<QRadioButton>(f.window, "Option1")->setChecked(false);
        press(f.window, "Command1");
        EXPECT_EQ(book.rows("DENOMINARE_BAL", accounts), stored);
        EXPECT_EQ(book.balanceRows("DENOMINARE_BAL").mid(2),
                  QStringList{"4111ş|0.0000|0.0000|1.0000|1.0000"});
    }
    EXPECT_EQ(messages.texts(), (QStringList{kDone, kDone, kDone, kDone}));
}

TEST(ArchiveWindows, RedenominationWithWorkAreaReload)
{
    Book book;
    book.balance("MARTIE_BAL", {{"OLD", 1, 1, 1, 1}});
    book.write("BALANTA.mar", "\"101            \",5670000,0,0,0\r\n"
                              "\"401            \",0,5490000,0,0\r\n");
    platform::ScriptedMessages messages;
    MenuFixture f(new TRANSFER_D(book.dir.path()));
    QWidget* w = f.window;
    EXPECT_EQ(w->windowTitle(), "TRANSFER BALANTA.. DENOMINARE");
    auto* combo1 = control<QComboBox>(w, "Combo1");
    auto* text2 = control<QLineEdit>(w, "Text2");
    auto* option1 = control<QRadioButton>(w, "Option1");
    EXPECT_EQ(text2->text(), "473");
    EXPECT_TRUE(option1->isChecked());
    auto* text3 = control<QPlainTextEdit>(w, "Text3");
    EXPECT_TRUE(text3->isReadOnly());
    EXPECT_TRUE(text3->toPlainText().startsWith("Extrase din legislatia privind denominarea\n"));

    typeAndLeave(combo1, "MARTIE", text2);
    press(w, "Command1");
    EXPECT_EQ(messages.texts(), QStringList{kDone});
    EXPECT_EQ(book.balanceRows("MARTIE_BAL"),
              (QStringList{"101|5670000.0000|0.0000|0.0000|0.0000",
                           "401|0.0000|5490000.0000|0.0000|0.0000"}));
    EXPECT_EQ(book.balanceRows("DENOMINARE_BAL"),
              (QStringList{"101|567.0000|0.0000|0.0000|0.0000", "401|0.0000|549.0000|0.0000|0.0000",
                           "473|0.0000|18.0000|0.0000|0.0000"}));

    // A double click clears the option; a click sets it again.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(option1, &dbl);
    EXPECT_FALSE(option1->isChecked());
    option1->click();
    EXPECT_TRUE(option1->isChecked());

    // Without the work-area file: its message, the window closes, then the failure.
    book.dir.remove("BALANTA.mar");
    messages.clear();
    press(w, "Command1");
    EXPECT_EQ(messages.texts(),
              (QStringList{"DATE INCOMPLETE (Nu exista balanta in luna respectiva.- OPERATIUNE "
                           "ESUATA",
                           "DATE INCOMPLETE (nu exista arhiva, nu exista selectie, nu exista date in "
                           "luna selectata, etc.) - OPERATIUNE ESUATA"}));
    testsupport::pumpEvents();
    EXPECT_TRUE(f.window.isNull());
    EXPECT_TRUE(f.menu.isVisible());
    EXPECT_EQ(book.rows("MARTIE_BAL", {"CONT"}), (QStringList{"101", "401"}));
    EXPECT_EQ(book.rows("DENOMINARE_BAL", {"CONT"}).size(), 3);
}

// The month balance read again from its work-area file and its redenomination commit
// together or not at all: with DENOMINARE_BAL missing, and on a disk that fills at any size
// from one page up, either both tables hold their new rows under "OPERATIUNE EXECUTATA",
// or both are as they were under "OPERATIUNE ESUATA".
TEST(ArchiveWindows, RedenominationWithItsReloadCommitsBothOrNeither)
{
    Book book;
    book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}, {"707", 0, 1, 0, 0}});
    book.balance("DENOMINARE_BAL", {{"OLD", 1, 1, 1, 1}});
    book.write("BALANTA.mar", "\"101            \",5670000,0,0,0\r\n"
                              "\"401            \",0,5670000,0,0\r\n");
    platform::ScriptedMessages messages;
    MenuFixture f(new TRANSFER_D(book.dir.path()));
    typeAndLeave(control<QComboBox>(f.window, "Combo1"), "MARTIE", control<QLineEdit>(f.window, "Text2"));
    const QString mdb = book.dir.file("TALMER.MDB");
    const QByteArray before = book.dir.read("TALMER.MDB");
    const QStringList failed{QStringLiteral("OPERATIUNE ESUATA")};

    platform::Database::open(mdb)->exec("DROP TABLE DENOMINARE_BAL");
    const QByteArray withoutTable = book.dir.read("TALMER.MDB");
    press(f.window, "Command1");
    EXPECT_EQ(messages.texts(), failed);
    EXPECT_EQ(book.dir.read("TALMER.MDB"), withoutTable);
    ASSERT_FALSE(f.window.isNull());

    const QStringList monthBefore{"401", "707"};
    const QStringList redenominatedBefore{"OLD"};
    int done = 0;
    int refused = 0;
    for (qint64 limit = 4096; limit <= before.size() + 32 * 1024; limit += 2048) {
        SCOPED_TRACE(limit);
        book.dir.write("TALMER.MDB", before);
        messages.clear();
        // The child leaves the message it showed in a small file.
        book.dir.remove("shown.txt");
        EXPECT_TRUE(testsupport::runWithFileSizeLimit(limit, [&] {
            press(f.window, "Command1");
            book.write("shown.txt", messages.texts().join(u'/').toUtf8());
            return true;
        }));
        const QString shown = QString::fromUtf8(book.dir.read("shown.txt"));
        const QStringList month = book.rows("MARTIE_BAL", {"CONT"});
        const QStringList redenominated = book.rows("DENOMINARE_BAL", {"CONT"});
        if (month == monthBefore) {
            EXPECT_EQ(redenominated, redenominatedBefore);
            EXPECT_EQ(shown, failed.first());
            ++refused;
        } else {
            EXPECT_EQ(shown, kDone);
            EXPECT_EQ(month, (QStringList{"101", "401"}));
            EXPECT_EQ(redenominated, (QStringList{"101", "401"}));
            ++done;
        }
    }
    EXPECT_GT(done, 0);
    EXPECT_GT(refused, 0);
}

TEST(ArchiveWindows, OkActsOnTheMonthTheBoxShowsAfterAQuickClick)
{
    // Each window has its month chosen (the box left, its handler run), then the box is
    // changed to another month and OK is clicked at once.
    struct Case {
        const char* label;
        QWidget* (*make)(const QString& folder);
        const char* box;      // the box changed before the click
        std::function<void(QWidget*)> choose;
        std::function<void(const Book&)> check;
    };
    const Case cases[] = {
        {"journal transfer", [](const QString& f) -> QWidget* { return new TRANSFER_J(f); }, "Combo2",
         [](QWidget* w) { chooseMonths(w, "MARTIE", "APRILIE"); },
         [](const Book& book) {
             EXPECT_EQ(book.rows("MAI_JUR", {"DOC"}), QStringList{"F1"});
             EXPECT_EQ(book.rows("APRILIE_JUR", {"DOC"}), QStringList{"KEEP"});
         }},
        {"balance transfer", [](const QString& f) -> QWidget* { return new TRANSFER_B(f); }, "Combo2",
         [](QWidget* w) { chooseMonths(w, "MARTIE", "APRILIE"); },
         [](const Book& book) {
             EXPECT_EQ(book.rows("MAI_BAL", {"CONT"}), QStringList{"401"});
             EXPECT_EQ(book.rows("APRILIE_BAL", {"CONT"}), QStringList{"OLD"});
         }},
        {"month archive", [](const QString& f) -> QWidget* { return new arhiva(f); }, "Combo1",
         [](QWidget* w) { chooseArchiveMonth(w, "2006", "APRILIE"); },
         [](const Book& book) {
             EXPECT_EQ(book.rows("arhiva", {"DOC"}), QStringList{"F1"});
             EXPECT_EQ(book.rows("balanta", {"DAT"}), QStringList{"2006-03-01"});
         }},
        {"redenomination with its reload", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         "Combo1",
         [](QWidget* w) {
             typeAndLeave(control<QComboBox>(w, "Combo1"), "APRILIE", control<QLineEdit>(w, "Text2"));
         },
         [](const Book& book) {
             EXPECT_EQ(book.rows("MARTIE_BAL", {"CONT"}), (QStringList{"101", "401"}));  // reloaded
             EXPECT_EQ(book.rows("APRILIE_BAL", {"CONT"}), QStringList{"OLD"});
             EXPECT_EQ(book.rows("DENOMINARE_BAL", {"CONT", "IND", "INC"}),
                       (QStringList{"101|567.0|0.0", "401|0.0|567.0"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Book book;
        book.notes("MARTIE_JUR", {{"05-03-2006", "F1", "marfa", "371", "401", 1}});
        book.notes("APRILIE_JUR", {{"05-04-2006", "KEEP", "x", "1", "2", 1}});
        book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}});
        book.balance("APRILIE_BAL", {{"OLD", 1, 1, 1, 1}});
        book.write("BALANTA.mar", "\"101            \",5670000,0,0,0\r\n"
                                  "\"401            \",0,5670000,0,0\r\n");
        book.write("BALANTA.apr", "\"999            \",1,0,0,0\r\n");
        platform::ScriptedMessages messages;
        MenuFixture f(c.make(book.dir.path()));
        c.choose(f.window);
        ASSERT_TRUE(messages.texts().isEmpty());
        const bool transfer = QString(c.box) == "Combo2";
        typeInto(control<QComboBox>(f.window, c.box), transfer ? "MAI" : "MARTIE");
        quickClick(f.window, "Command1");
        EXPECT_EQ(messages.texts(), QStringList{kDone});
        c.check(book);
    }
}

TEST(ArchiveWindows, DatabaseThatCannotBeUsedIsNoMissingData)
{
    // A database held by another program, a full disk or a damaged table is a failure of
    // the operation, never "no archive" or "no data": each window stays open and leaves the
    // database as it was. A full disk or a damaged table says "OPERATIUNE ESUATA"; another
    // program's hold (a second connection's BEGIN EXCLUSIVE, a program outside the suite
    // writing) says the database is in use, after one busy timeout, not one a step.
    // Without a fault every case runs to its end, so the data each one needs is there.
    enum class Fault { None, HeldByConnection, HeldOutside, FullDisk, Damaged };
    struct Case {
        const char* label;
        QWidget* (*make)(const QString& folder);
        std::function<void(QWidget*)> choose;
        const char* usedTable;  // the table the operation reads first
    };
    const Case cases[] = {
        {"journal transfer", [](const QString& f) -> QWidget* { return new TRANSFER_J(f); },
         transfer(false), "MARTIE_JUR"},
        {"journal transfer from the archive",
         [](const QString& f) -> QWidget* { return new TRANSFER_J(f); }, transfer(true), "arhiva"},
        {"balance transfer", [](const QString& f) -> QWidget* { return new TRANSFER_B(f); },
         transfer(false), "MARTIE_BAL"},
        {"balance transfer from the archive",
         [](const QString& f) -> QWidget* { return new TRANSFER_B(f); }, transfer(true), "balanta"},
        {"month archive", [](const QString& f) -> QWidget* { return new arhiva(f); },
         [](QWidget* w) { chooseArchiveMonth(w, "2006", "MARTIE"); },
         "MARTIE_JUR"},
        {"redenomination", [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(false, false), "MARTIE_BAL"},
        {"redenomination from the archive",
         [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(true, false), "balanta"},
        {"redenomination with its reload",
         [](const QString& f) -> QWidget* { return new TRANSFER_D(f); },
         redenomination(false, true), "MARTIE_BAL"},
    };
    const int timeoutMs = 1000;
    testsupport::ShortBusyTimeout shortWait(timeoutMs);
    for (const Case& c : cases) {
        for (const Fault fault : {Fault::None, Fault::HeldByConnection, Fault::HeldOutside,
                                  Fault::FullDisk, Fault::Damaged}) {
            SCOPED_TRACE(testing::Message() << c.label << ", fault " << int(fault));
            Book book;
            book.notes("MARTIE_JUR", {{"05-03-2006", "F1", "marfa", "371", "401", 1}});
            book.notes("arhiva", {{"2006-03-05", "A1", "arhivat", "371", "401", 2}});
            book.balance("MARTIE_BAL", {{"401", 1, 0, 0, 0}});
            book.archivedBalance("2006-03-01", "\"401            \",10000,0,0,0\r\n");
            book.write("BALANTA.mar", "\"101            \",5670000,0,0,0\r\n"
                                      "\"401            \",0,5670000,0,0\r\n");
            if (fault == Fault::Damaged)
                testsupport::damageTable(book.dir.file("TALMER.MDB"), c.usedTable);
            platform::ScriptedMessages messages;
            MenuFixture f(c.make(book.dir.path()));
            c.choose(f.window);
            ASSERT_TRUE(messages.texts().isEmpty());
            const QByteArray before = book.dir.read("TALMER.MDB");
            const QStringList failed{QStringLiteral("OPERATIUNE ESUATA")};
            switch (fault) {
            case Fault::None:
                press(f.window, "Command1");
                EXPECT_EQ(messages.texts(), QStringList{kDone});
                continue;
            case Fault::HeldByConnection:
            case Fault::HeldOutside: {
                testsupport::HeldByAnotherProgram hold(
                    book.dir.file("TALMER.MDB"), fault == Fault::HeldByConnection
                                                     ? testsupport::BusyHold::BeginExclusive
                                                     : testsupport::BusyHold::OutsideWriter);
                ASSERT_TRUE(hold.held());
                testsupport::WaitsRunOut waits;
                press(f.window, "Command1");
                // One wait of the busy timeout, not one a step.
                EXPECT_LE(waits.count(), 1);
                EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
                break;
            }
            case Fault::FullDisk:
                // The click runs in a child whose files cannot grow: the message is checked
                // there, the database here.
                EXPECT_TRUE(testsupport::runWithFileSizeLimit(1000, [&] {
                    press(f.window, "Command1");
                    return messages.texts() == failed && !f.window.isNull();
                }));
                break;
            case Fault::Damaged:
                press(f.window, "Command1");
                EXPECT_EQ(messages.texts(), failed);
                break;
            }
            EXPECT_FALSE(f.window.isNull());
            EXPECT_EQ(book.dir.read("TALMER.MDB"), before);
        }
    }
}
