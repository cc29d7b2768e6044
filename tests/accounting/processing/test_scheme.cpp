// Closing schemes: the stored text, and the editor's save and overwrite by name.
#include "accounting/processing/inchidere_window.h"
#include "accounting/processing/scheme_store.h"
#include "common/database_failure.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "support/workdir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using platform::Database;
using platform::MessageAnswer;
using platform::ScriptedMessages;
using testsupport::TempWorkdir;

namespace {

QStringList schemes(const QString& folder)
{
    auto db = Database::open(folder + "/TALMER.MDB");
    QStringList out;
    auto st = db->prepare("SELECT DENUMIRE, INCHIDERE FROM \"INCHIDERE TIP\" ORDER BY rowid");
    while (st.step())
        out << st.text(0) + "=" + st.text(1);
    return out;
}

// Opens the editor, types a name and a text, presses INREGISTREAZA MODIFICARILE.
void saveScheme(const QString& folder, const QString& name, const QString& text)
{
    auto* w = new talmer::INCHIDERE(folder);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<talmer::INCHIDERE> alive(w);
    w->show();
    testsupport::pumpEvents();
    w->findChild<QComboBox*>("Combo1")->setEditText(name);
    w->findChild<QPlainTextEdit*>("Text1")->setPlainText(text);
    w->findChild<QPushButton*>("Command2")->click();
    testsupport::pumpEvents();
    if (alive)
        delete w;
}

// Each saved scheme as stored: "NAME=typeof:HEX", in table order.
QStringList storedSchemeRows(const QString& folder)
{
    auto db = Database::open(folder + "/TALMER.MDB");
    auto st = db->prepare("SELECT DENUMIRE || '=' || typeof(INCHIDERE) || ':' || hex(INCHIDERE) "
                          "FROM \"INCHIDERE TIP\" ORDER BY rowid");
    QStringList out;
    while (st.step())
        out << st.text(0);
    return out;
}

// How the person ends the editing of the name box: Enter, Tab on to the next control, or a
// click in the scheme box.
enum class Ending { Enter, Tab, ClickInScheme };
constexpr Ending kEndings[] = {Ending::Enter, Ending::Tab, Ending::ClickInScheme};

const char* endingName(Ending ending)
{
    switch (ending) {
    case Ending::Enter:
        return "Enter";
    case Ending::Tab:
        return "Tab";
    case Ending::ClickInScheme:
        return "a click in the scheme box";
    }
    return "";
}

// Ends the editing of the name box, which has the focus, as `ending` does.
void endNameEditing(talmer::INCHIDERE& w, Ending ending)
{
    auto* combo = w.findChild<QComboBox*>("Combo1");
    switch (ending) {
    case Ending::Enter:
        QTest::keyClick(combo, Qt::Key_Return);
        break;
    case Ending::Tab:
        testsupport::pressTab();
        break;
    case Ending::ClickInScheme:
        QTest::mouseClick(w.findChild<QPlainTextEdit*>("Text1")->viewport(), Qt::LeftButton);
        break;
    }
    testsupport::pumpEvents();
}

// Types a scheme's name key by key into the name box and ends its editing (Enter unless
// told), as a person chooses it from the keyboard; returns the name box.
QComboBox* typeSchemeAndEnter(talmer::INCHIDERE& w, const QString& name, Ending ending = Ending::Enter)
{
    auto* combo = w.findChild<QComboBox*>("Combo1");
    EXPECT_EQ(testsupport::typeIntoMonthBox(combo, name), name);
    endNameEditing(w, ending);
    return combo;
}

// Types `keys` at the end of the scheme box, a line feed as Enter; returns the box.
QPlainTextEdit* typeAtTheSchemesEnd(talmer::INCHIDERE& w, const QString& keys)
{
    auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
    text1->setFocus();
    text1->moveCursor(QTextCursor::End);
    const QStringList lines = keys.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(text1, Qt::Key_Return);
        QTest::keyClicks(text1, lines[i]);
    }
    return text1;
}

// Shows the editor as the settings menu does and lets it read its list.
void showEditor(talmer::INCHIDERE& w)
{
    w.show();
    w.activateWindow();
    testsupport::pumpEvents();
}

// Opens the editor as the settings menu does, deleted once it closes, and lets it read its
// list; returns it.
talmer::INCHIDERE* openEditor(const QString& folder)
{
    auto* w = new talmer::INCHIDERE(folder);
    w->setAttribute(Qt::WA_DeleteOnClose);
    showEditor(*w);
    return w;
}

// Another window of the program becomes active, then the editor again: the editor reads its
// list again.
void activateAgain(talmer::INCHIDERE& w)
{
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    testsupport::pumpEvents();
    QApplication::setActiveWindow(&w);
    testsupport::pumpEvents();
}

// What a save over a saved scheme says when the question is answered Yes.
const QStringList kSavedOver = {"Exista o inchidere salvata sub acest nume. SUPRASCRIU ??",
                                "OPERATIUNE EXECUTATA "};

// Presses INREGISTREAZA MODIFICARILE with the mouse, the press and the release one after the
// other as a mouse gives them (the press takes the focus from the control that has it), and
// lets the handlers run.
void pressSave(QWidget& w)
{
    auto* save = w.findChild<QPushButton*>("Command2");
    QTest::mousePress(save, Qt::LeftButton);
    testsupport::pumpEvents();
    QTest::mouseRelease(save, Qt::LeftButton);
    testsupport::pumpEvents();
}

// Presses the save with the scheme box showing `brought`, a scheme brought by its name, or
// nothing: the scheme is saved over its own row as stored; an empty box is refused over the
// saved scheme, and the window stays open. Every row stays as it was, `before`.
void expectSavedAsBrought(talmer::INCHIDERE& w, const ScriptedMessages& messages, const QString& folder,
                          const QStringList& before, const QString& brought)
{
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("Text1")->toPlainText(), brought);
    pressSave(w);
    if (brought.isEmpty()) {
        EXPECT_EQ(messages.texts(), QStringList{talmer::kSchemeTextEmptyText});
        EXPECT_TRUE(w.isVisible());
    } else {
        EXPECT_EQ(messages.texts(), kSavedOver);
    }
    EXPECT_EQ(storedSchemeRows(folder), before);
}

// Each saved scheme as stored, the scheme named `name` holding `typed` as a save stores a
// typed text.
QStringList rowsWithTyped(const QStringList& rows, const QString& name, const QString& typed)
{
    QStringList out = rows;
    for (QString& row : out) {
        if (row.startsWith(name + "="))
            row = name + "=text:" +
                  QString::fromLatin1(talmer::NormalizeSchemeText(typed).toUtf8().toHex().toUpper());
    }
    return out;
}

void addSchemes(const QString& folder, const QList<std::pair<QString, QString>>& schemes)
{
    auto db = Database::open(folder + "/TALMER.MDB");
    for (const auto& [name, text] : schemes)
        talmer::AddScheme(*db, name, platform::storedText(text));
}

// Chooses a saved scheme by name in the name box, as picking it from the list does.
QComboBox* chooseScheme(talmer::INCHIDERE& w, const QString& name)
{
    auto* combo = w.findChild<QComboBox*>("Combo1");
    const int index = combo->findText(name);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return combo;
}

// How the person chooses a scheme from the name box's list.
enum class ListChoice { ArrowKeys, ClickInList };

// Chooses the scheme `name` from the list as the person does: the arrow keys in the name box
// (Down to the end of the list, then Up to the name), or a click on the box's arrow and one on
// the name in the list that drops down.
void chooseFromList(talmer::INCHIDERE& w, const QString& name, ListChoice by)
{
    auto* combo = w.findChild<QComboBox*>("Combo1");
    combo->setFocus();
    testsupport::pumpEvents();
    if (by == ListChoice::ArrowKeys) {
        for (int i = 0; i < combo->count(); ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentText() != name && combo->currentIndex() > 0)
            QTest::keyClick(combo, Qt::Key_Up);
    } else {
        QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier,
                          QPoint(combo->width() - 4, combo->height() / 2));
        testsupport::pumpEvents();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible());
        const QRect item = view->visualRect(view->model()->index(combo->findText(name), 0));
        QTest::mouseMove(view->viewport(), item.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    }
    testsupport::pumpEvents();
    EXPECT_EQ(combo->currentText(), name);
}

}  // namespace

TEST(SchemeText, LinesStrippedAndEndedUpToFirstBlankLine)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {" 601,121 \n701 , 121", "601,121\r\n701 , 121\r\n"},
        {"601,121\n602,121\n603,121\n   \n604,121", "601,121\r\n602,121\r\n603,121\r\n"},
        {"601,121\r\n", "601,121\r\n"},
        {"", ""},
        {"\n601,121", ""},
        {"601,121\t\n\t701,\t121", "601,121\r\n701,121\r\n"},
        {"601,121\n\t\n602,121", "601,121\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talmer::NormalizeSchemeText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored))
            << c.typed;
}

// Typed into the scheme box, Tab moves the focus on to the save button and types nothing:
// no stored line holds a tab character.
TEST(SchemeEditor, TabTypedInTheSchemeBoxMovesOnAndStoresNoTab)
{
    const struct {
        const char* typed;  // a tab stands for the Tab key, a line feed for Enter
        const char* stored;
    } cases[] = {
        {"601,121\t", "601,121\r\n"},
        {"601,121\n701,121\t", "601,121\r\n701,121\r\n"},
        {" 601,121 \t", "601,121\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TempWorkdir dir;
        ScriptedMessages messages;
        talmer::INCHIDERE w(dir.path());
        w.show();
        QApplication::setActiveWindow(&w);
        testsupport::pumpEvents();
        w.findChild<QComboBox*>("Combo1")->setEditText("LUNAR");
        auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
        text1->setFocus();
        for (const char ch : std::string(c.typed)) {
            const int key = ch == '\t' ? Qt::Key_Tab : ch == '\n' ? Qt::Key_Return : QChar(ch).toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(ch == '\n' ? '\r' : ch)));
            QApplication::sendEvent(w.focusWidget(), &press);
        }
        EXPECT_FALSE(text1->toPlainText().contains(u'\t'));
        EXPECT_EQ(w.focusWidget(), w.findChild<QPushButton*>("Command2"));
        w.findChild<QPushButton*>("Command2")->click();
        EXPECT_EQ(schemes(dir.path()), QStringList{"LUNAR=" + QString::fromLatin1(c.stored)});
    }
}

TEST(SchemeEditor, SaveAndOverwriteByNameWithApostropheAnyCase)
{
    TempWorkdir dir;
    ScriptedMessages messages;
    saveScheme(dir.path(), "  SCHEMA D'INCHIDERE ", "601,121\n701,121");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA "});
    EXPECT_EQ(schemes(dir.path()), QStringList{"SCHEMA D'INCHIDERE=601,121\r\n701,121\r\n"});

    // The same name in small letters: the question is asked; No keeps the saved text.
    messages.clear();
    messages.answer(MessageAnswer::No);
    saveScheme(dir.path(), "schema d'inchidere", "602,121");
    EXPECT_EQ(messages.texts(),
              QStringList{"Exista o inchidere salvata sub acest nume. SUPRASCRIU ??"});
    EXPECT_EQ(schemes(dir.path()), QStringList{"SCHEMA D'INCHIDERE=601,121\r\n701,121\r\n"});

    messages.clear();
    messages.answer(MessageAnswer::Yes);
    saveScheme(dir.path(), "schema d'inchidere", "602,121");
    EXPECT_EQ(messages.texts(), (QStringList{"Exista o inchidere salvata sub acest nume. SUPRASCRIU ??",
                                             "OPERATIUNE EXECUTATA "}));
    EXPECT_EQ(schemes(dir.path()), QStringList{"SCHEMA D'INCHIDERE=602,121\r\n"});

    // An empty name stores nothing and says nothing.
    messages.clear();
    saveScheme(dir.path(), "   ", "603,121");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(schemes(dir.path()).size(), 1);
}

// A name typed key by key and left with Tab stays as typed: "TV" is a scheme of its own,
// not the listed "TVA".
TEST(SchemeEditor, TypedNameIsTakenAsTyped)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        talmer::AddScheme(*db, "TVA", platform::storedText(QStringLiteral("4427,4423\r\n")));
    }
    ScriptedMessages messages;
    auto* w = new talmer::INCHIDERE(dir.path());
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<talmer::INCHIDERE> alive(w);
    w->show();
    w->activateWindow();
    testsupport::pumpEvents();
    auto* combo = w->findChild<QComboBox*>("Combo1");
    auto* text1 = w->findChild<QPlainTextEdit*>("Text1");
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(testsupport::typeIntoMonthBox(combo, "TV"), "TV");
    testsupport::pressTab();
    EXPECT_TRUE(text1->hasFocus());
    EXPECT_EQ(combo->currentText(), "TV");
    EXPECT_TRUE(text1->toPlainText().isEmpty());  // TVA's text was not brought
    text1->setPlainText("4426,4423");
    w->findChild<QPushButton*>("Command2")->click();
    testsupport::pumpEvents();
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA "});
    EXPECT_EQ(schemes(dir.path()), (QStringList{"TVA=4427,4423\r\n", "TV=4426,4423\r\n"}));
    if (alive)
        delete w;
}

TEST(SchemeEditor, ChoosingANameLoadsItsText)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        talmer::AddScheme(*db, "LUNAR", platform::storedText(QStringLiteral("601,121\r\n701,121\r\n")));
        talmer::AddScheme(*db, "ANUAL", platform::storedText(QStringLiteral("121,129\r\n")));
    }
    ScriptedMessages messages;
    talmer::INCHIDERE w(dir.path());
    w.show();
    testsupport::pumpEvents();
    auto* combo = w.findChild<QComboBox*>("Combo1");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("ANUAL"));  // alphabetical list
    emit combo->activated(1);
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("Text1")->toPlainText(), QStringLiteral("601,121\n701,121\n"));
    EXPECT_TRUE(messages.texts().isEmpty());

    // A name that no longer matches a row.
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        db->exec("DELETE FROM \"INCHIDERE TIP\"");
    }
    emit combo->activated(0);
    EXPECT_EQ(messages.texts(), QStringList{"Nu exista acest tip de inchidere"});
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>("Text1")->toPlainText().isEmpty());
}

// A scheme that cannot be read when chosen (the database held by another program when the
// window opens, or when the name is chosen) is a failure, not an empty scheme: an empty text
// box saved over the name would empty it.
TEST(SchemeEditor, SchemeThatCannotBeReadIsAFailureNotAnEmptyScheme)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        talmer::AddScheme(*db, "LUNAR", platform::storedText(QStringLiteral("601,121\r\n")));
    }
    testsupport::ShortBusyTimeout shortWait(100);
    for (const bool heldAtOpening : {false, true}) {
        SCOPED_TRACE(heldAtOpening ? "held at opening" : "held when chosen");
        ScriptedMessages messages;
        std::unique_ptr<testsupport::ExclusiveHold> hold;
        if (heldAtOpening)
            hold = std::make_unique<testsupport::ExclusiveHold>(dir.file("TALMER.MDB"));
        talmer::INCHIDERE w(dir.path());
        w.show();
        testsupport::pumpEvents();
        auto* combo = w.findChild<QComboBox*>("Combo1");
        // Opened while held, the window has said so when it listed the schemes.
        ASSERT_EQ(combo->count(), heldAtOpening ? 0 : 1);
        ASSERT_EQ(messages.texts().size(), heldAtOpening ? 1 : 0);
        messages.clear();
        {
            if (!heldAtOpening)
                hold = std::make_unique<testsupport::ExclusiveHold>(dir.file("TALMER.MDB"));
            emit combo->activated(0);
            hold.reset();
        }
        EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
        EXPECT_TRUE(w.findChild<QPlainTextEdit*>("Text1")->toPlainText().isEmpty());
    }
}

// The list of saved schemes that cannot be read (the database held by another program when
// the window opens, or when it is shown) is a failure, never an empty list.
TEST(SchemeEditor, SchemeListThatCannotBeReadIsAFailureNotAnEmptyList)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        talmer::AddScheme(*db, "LUNAR", platform::storedText(QStringLiteral("601,121\r\n")));
    }
    testsupport::ShortBusyTimeout shortWait(100);
    for (bool heldAtOpening : {true, false}) {
        SCOPED_TRACE(heldAtOpening ? "held at opening" : "held when shown");
        ScriptedMessages messages;
        std::unique_ptr<testsupport::ExclusiveHold> hold;
        if (heldAtOpening)
            hold = std::make_unique<testsupport::ExclusiveHold>(dir.file("TALMER.MDB"));
        talmer::INCHIDERE w(dir.path());
        if (!hold)
            hold = std::make_unique<testsupport::ExclusiveHold>(dir.file("TALMER.MDB"));
        w.show();
        testsupport::pumpEvents();
        EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
        EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->count(), 0);
    }
}

TEST(SchemeEditor, FailedSaveSaysSoAndKeepsTheText)
{
    TempWorkdir dir;
    {
        // A name longer than the table's column holds is not stored.
        ScriptedMessages messages;
        talmer::INCHIDERE w(dir.path());
        w.show();
        testsupport::pumpEvents();  // the list is read once the window is on the screen
        w.findChild<QComboBox*>("Combo1")->setEditText(QString(51, 'N'));
        w.findChild<QPlainTextEdit*>("Text1")->setPlainText("601,121");
        w.findChild<QPushButton*>("Command2")->click();
        EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
        EXPECT_TRUE(schemes(dir.path()).isEmpty());
    }
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        db->exec("DROP TABLE \"INCHIDERE TIP\"");
    }
    ScriptedMessages messages;
    talmer::INCHIDERE w(dir.path());
    w.show();
    testsupport::pumpEvents();
    messages.clear();  // the list of schemes could not be read either
    w.findChild<QComboBox*>("Combo1")->setEditText("LUNAR");
    w.findChild<QPlainTextEdit*>("Text1")->setPlainText("601,121");
    w.findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("Text1")->toPlainText(), QStringLiteral("601,121"));
}

// A scheme brought into the box and saved without a change goes back as it is stored, under
// its own name or another: a text of another code page, a leading U+FEFF, a text without its
// last line end or with lines after a blank one, a blob, a null. A text the accountant
// changed is stored as typed. A null, a scheme of no text, is stored under a new name only:
// over a saved scheme the save says the text is empty and stores nothing.
TEST(SchemeEditor, UntouchedSchemeTextGoesBackAsStored)
{
    struct Stored {
        const char* name;
        const char* value;  // SQL
        const char* hex;    // typeof:hex as stored
    };
    const Stored stored[] = {
        {"CP1250", "CAST(x'3630312C3132BA0D0A' AS TEXT)", "text:3630312C3132BA0D0A"},
        {"BOM", "CAST(x'EFBBBF3630312C3132310D0A' AS TEXT)", "text:EFBBBF3630312C3132310D0A"},
        {"FARA CAPAT", "'601,121'", "text:3630312C313231"},
        {"DUPA GOL", "'601,121' || char(13, 10, 13, 10) || '701,121'",
         "text:3630312C3132310D0A0D0A3730312C313231"},
        {"BLOB", "x'3630312C3132310D0A'", "blob:3630312C3132310D0A"},
        {"NUL", "NULL", "null:"},
    };
    struct Case {
        const char* saveAs;   // the name saved under: the chosen one, another saved one, a new one
        const char* typed;    // typed over the text brought; nullptr: left as it showed
    };
    const Case cases[] = {{nullptr, nullptr}, {"CP1250", nullptr}, {"NOUA", nullptr}, {nullptr, "602,121"}};
    for (const Stored& chosen : stored) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << chosen.name << " saved as "
                                              << (c.saveAs ? c.saveAs : "itself") << ", typed "
                                              << (c.typed ? c.typed : "nothing"));
            TempWorkdir dir;
            QStringList before;
            {
                auto db = Database::open(dir.file("TALMER.MDB"));
                for (const Stored& s : stored) {
                    db->exec(QString("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES ('%1', %2)")
                                 .arg(s.name, s.value));
                    before << QString(s.name) + "=" + s.hex;
                }
            }
            ASSERT_EQ(storedSchemeRows(dir.path()), before);
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Yes);
            talmer::INCHIDERE w(dir.path());
            w.show();
            testsupport::pumpEvents();
            auto* combo = chooseScheme(w, chosen.name);
            if (c.typed)
                w.findChild<QPlainTextEdit*>("Text1")->setPlainText(c.typed);
            if (c.saveAs)
                combo->setEditText(c.saveAs);
            w.findChild<QPushButton*>("Command2")->click();
            const QString target = c.saveAs ? c.saveAs : chosen.name;
            if (QString(chosen.hex) == "null:" && !c.typed && target != "NOUA") {
                EXPECT_EQ(messages.texts(), QStringList{talmer::kSchemeTextEmptyText});
                EXPECT_EQ(storedSchemeRows(dir.path()), before);
                continue;
            }
            ASSERT_FALSE(messages.texts().isEmpty());
            EXPECT_EQ(messages.texts().last(), "OPERATIUNE EXECUTATA ");

            const QString value = c.typed ? "text:" + QString::fromLatin1(QByteArray(c.typed).append("\r\n").toHex().toUpper())
                                          : QString::fromLatin1(chosen.hex);
            QStringList after = before;
            auto at = std::find_if(after.begin(), after.end(),
                                   [&](const QString& row) { return row.startsWith(target + "="); });
            if (at != after.end())
                *at = target + "=" + value;
            else
                after << target + "=" + value;
            EXPECT_EQ(storedSchemeRows(dir.path()).join('\n').toStdString(), after.join('\n').toStdString());
        }
    }
}

// A scheme stored in Windows-1250 shows its characters; a line typed at its end stores the
// text as the box showed it, with that line, in UTF-8: no replacement character.
TEST(SchemeEditor, AWindows1250SchemeWithALineAddedKeepsItsCharacters)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        db->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES "
                 "('LUNAR', CAST(x'3630312C3132310D0A504CC354490D0A' AS TEXT))");
    }
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Yes);
    talmer::INCHIDERE w(dir.path());
    w.show();
    testsupport::pumpEvents();
    chooseScheme(w, "LUNAR");
    auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("601,121\nPLĂTI\n"));
    text1->setFocus();
    text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(text1, "701,121");
    w.findChild<QPushButton*>("Command2")->click();
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().last(), "OPERATIUNE EXECUTATA ");
    auto db = Database::open(dir.file("TALMER.MDB"));
    auto st = db->prepare("SELECT typeof(INCHIDERE), hex(INCHIDERE) FROM \"INCHIDERE TIP\"");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "text");
    EXPECT_EQ(st.text(1), QString::fromLatin1(QStringLiteral("601,121\r\nPLĂTI\r\n701,121\r\n").toUtf8().toHex().toUpper()));
    EXPECT_FALSE(st.step());
}

// A scheme's name typed key by key brings its text into the box at Enter: the first name of
// the list, which is the current item once the list is read, as any other, and the one name
// of a list of one scheme; saved over its name, the scheme then goes back as stored. Leaving
// the box (Tab, a click in the scheme box) brings nothing: the name typed is the one to save
// under, and the empty scheme box is not stored over its scheme.
TEST(SchemeEditor, ANameTypedBringsItsSchemeAtEnterOnlyTheFirstOfTheListToo)
{
    const struct {
        const char* name;
        const char* stored;  // as saved, CR LF
    } saved[] = {{"ANUAL", "121,129\r\n"}, {"LUNAR", "601,121\r\n701,121\r\n"}};
    for (const Ending ending : kEndings) {
        for (const int schemes : {1, 2}) {
            for (int chosen = 0; chosen < schemes; ++chosen) {
                SCOPED_TRACE(::testing::Message() << schemes << " scheme(s), " << saved[chosen].name
                                                  << " typed, then " << endingName(ending));
                TempWorkdir dir;
                {
                    auto db = Database::open(dir.file("TALMER.MDB"));
                    for (int i = 0; i < schemes; ++i)
                        talmer::AddScheme(*db, saved[i].name,
                                          platform::storedText(QString::fromLatin1(saved[i].stored)));
                }
                const QStringList before = storedSchemeRows(dir.path());
                ScriptedMessages messages;
                messages.answer(MessageAnswer::Yes);
                talmer::INCHIDERE w(dir.path());
                showEditor(w);
                auto* combo = w.findChild<QComboBox*>("Combo1");
                ASSERT_EQ(combo->count(), schemes);
                ASSERT_EQ(combo->currentIndex(), 0);
                typeSchemeAndEnter(w, QString::fromLatin1(saved[chosen].name), ending);
                EXPECT_EQ(combo->currentText(), saved[chosen].name);
                EXPECT_TRUE(messages.texts().isEmpty());
                expectSavedAsBrought(w, messages, dir.path(), before,
                                     ending == Ending::Enter
                                         ? QString::fromLatin1(saved[chosen].stored).replace("\r\n", "\n")
                                         : QString());
            }
        }
    }
}

// A scheme brought and edited, then its name typed again in the name box, or a key typed
// there and erased: leaving the box (Tab, a click in the scheme box, the save pressed with the
// mouse) reads nothing over the edit, and the save stores the edit into that scheme's row;
// the other scheme stays as stored.
TEST(SchemeEditor, LeavingTheNameBoxNeverReadsTheSchemeOverTheTextBeingEdited)
{
    enum class NameKeys { TypedAgain, KeyTypedAndErased };
    // Left by Tab or a click in the scheme box, or none: the save pressed from the name box.
    const std::optional<Ending> leavings[] = {Ending::Tab, Ending::ClickInScheme, std::nullopt};
    for (const char* name : {"ANUAL", "LUNAR"}) {
        for (const NameKeys keys : {NameKeys::TypedAgain, NameKeys::KeyTypedAndErased}) {
            for (const std::optional<Ending>& leaving : leavings) {
                SCOPED_TRACE(::testing::Message()
                             << name << (keys == NameKeys::TypedAgain ? ", typed again" : ", a key typed and erased")
                             << ", left by " << (leaving ? endingName(*leaving) : "the save"));
                TempWorkdir dir;
                addSchemes(dir.path(), {{"ANUAL", "121,129\r\n"}, {"LUNAR", "601,121\r\n"}});
                const QStringList before = storedSchemeRows(dir.path());
                ScriptedMessages messages;
                messages.answer(MessageAnswer::Yes);
                talmer::INCHIDERE w(dir.path());
                showEditor(w);
                QComboBox* combo = typeSchemeAndEnter(w, name);
                auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
                const QString brought = text1->toPlainText();
                ASSERT_FALSE(brought.isEmpty());
                typeAtTheSchemesEnd(w, "701,121");
                const QString edited = brought + "701,121";

                combo->setFocus();
                testsupport::pumpEvents();
                if (keys == NameKeys::TypedAgain) {
                    testsupport::retypeBox(combo->lineEdit(), name);
                } else {
                    QTest::keyClick(combo->lineEdit(), Qt::Key_X);
                    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
                }
                ASSERT_EQ(combo->currentText(), name);
                if (leaving)
                    endNameEditing(w, *leaving);
                EXPECT_EQ(text1->toPlainText(), edited);
                pressSave(w);
                EXPECT_EQ(messages.texts(), kSavedOver);
                EXPECT_EQ(storedSchemeRows(dir.path()), rowsWithTyped(before, name, edited));
            }
        }
    }
}

// A scheme text typed first, then a saved scheme's name typed (the first of the list, another,
// one in other letters): leaving the name box for the save (Tab, then the save; or the save
// pressed at once) brings nothing over the text. The save asks, and stores the typed text
// into that scheme's row; every other row stays as stored.
TEST(SchemeEditor, ATextTypedFirstIsSavedUnderASavedNameTypedAfterIt)
{
    const struct {
        const char* typed;
        const char* row;  // the scheme saved over
    } names[] = {{"ANUAL", "ANUAL"}, {"LUNAR", "LUNAR"}, {"lunar", "LUNAR"}};
    for (const auto& n : names) {
        for (const bool tabFirst : {true, false}) {
            SCOPED_TRACE(::testing::Message() << n.typed << (tabFirst ? ", Tab, then the save" : ", the save"));
            TempWorkdir dir;
            addSchemes(dir.path(), {{"ANUAL", "121,129\r\n"}, {"LUNAR", "601,121\r\n"}});
            const QStringList before = storedSchemeRows(dir.path());
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Yes);
            talmer::INCHIDERE w(dir.path());
            showEditor(w);
            QPlainTextEdit* text1 = typeAtTheSchemesEnd(w, "9,9");
            EXPECT_EQ(testsupport::typeIntoMonthBox(w.findChild<QComboBox*>("Combo1"), n.typed), n.typed);
            if (tabFirst) {
                testsupport::pressTab();
                EXPECT_EQ(text1->toPlainText(), "9,9");
            }
            pressSave(w);
            EXPECT_EQ(messages.texts(), kSavedOver);
            EXPECT_EQ(storedSchemeRows(dir.path()), rowsWithTyped(before, n.row, "9,9"));
        }
    }
}

// Saved with an empty text (nothing typed, blanks and line ends only, a first line blank), a
// saved scheme's name (as listed, in other letters, with blanks around it), typed and left,
// stores nothing over its scheme: the save says the text is empty, asks nothing and keeps the
// window open. A new name takes the empty text, as it takes any.
TEST(SchemeEditor, AnEmptyTextIsNeverStoredOverASavedSchemeANewNameTakesIt)
{
    for (const char* name : {"LUNAR", "lunar", " LUNAR ", "NOUA"}) {
        for (const char* typed : {"", "  \n  ", "\n601,121"}) {
            SCOPED_TRACE(::testing::Message() << "'" << name << "', typed '" << typed << "'");
            TempWorkdir dir;
            addSchemes(dir.path(), {{"ANUAL", "121,129\r\n"}, {"LUNAR", "601,121\r\n"}});
            const QStringList before = storedSchemeRows(dir.path());
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Yes);
            talmer::INCHIDERE* w = openEditor(dir.path());
            const QPointer<talmer::INCHIDERE> alive(w);
            if (*typed) {
                EXPECT_EQ(typeAtTheSchemesEnd(*w, typed)->toPlainText(), typed);
            }
            EXPECT_EQ(testsupport::typeIntoMonthBox(w->findChild<QComboBox*>("Combo1"), name), name);
            testsupport::pressTab();
            pressSave(*w);
            if (QString(name) == "NOUA") {
                EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA "});
                EXPECT_EQ(storedSchemeRows(dir.path()), before + QStringList{"NOUA=text:"});
                EXPECT_FALSE(alive);
            } else {
                EXPECT_EQ(messages.texts(), QStringList{talmer::kSchemeTextEmptyText});
                ASSERT_FALSE(messages.shown().isEmpty());
                EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
                EXPECT_EQ(storedSchemeRows(dir.path()), before);
                ASSERT_TRUE(alive);
                EXPECT_TRUE(w->isVisible());
            }
            if (alive)
                delete w;
        }
    }
}

// A stored no-break space stays when the person types a character in the scheme and erases
// it: the box gives it back as a plain space, but the text is the one the box showed, so the
// scheme goes back as stored. Another change stores the text as typed.
TEST(SchemeEditor, AStoredNoBreakSpaceIsKeptThroughACharacterTypedAndErased)
{
    for (const bool erased : {true, false}) {
        SCOPED_TRACE(erased ? "typed and erased" : "typed");
        TempWorkdir dir;
        {
            auto db = Database::open(dir.file("TALMER.MDB"));
            db->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES "
                     "('LUNAR', '601,121' || char(160) || 'TVA' || char(13, 10))");
        }
        const QStringList before = storedSchemeRows(dir.path());
        ASSERT_EQ(before, QStringList{"LUNAR=text:3630312C313231C2A05456410D0A"});
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        talmer::INCHIDERE w(dir.path());
        w.show();
        w.activateWindow();
        testsupport::pumpEvents();
        typeSchemeAndEnter(w, "LUNAR");
        auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
        ASSERT_EQ(text1->toPlainText(), "601,121 TVA\n");
        text1->setFocus();
        text1->moveCursor(QTextCursor::End);
        QTest::keyClick(text1, Qt::Key_X);
        if (erased)
            QTest::keyClick(text1, Qt::Key_Backspace);
        w.findChild<QPushButton*>("Command2")->click();
        testsupport::pumpEvents();
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(messages.texts().last(), "OPERATIUNE EXECUTATA ");
        EXPECT_EQ(storedSchemeRows(dir.path()),
                  erased ? before : QStringList{"LUNAR=text:3630312C313231205456410D0A780D0A"});
    }
}

// With no name typed since the scheme was chosen, nothing reads it again over the text being
// edited: not Enter in the name box, not leaving it, and not after the window read its list
// again (activated again, or after a read that failed), whichever scheme of the list it is and
// however it was chosen (a name typed and Enter, the arrow keys, a click in the list). The save
// then stores the text as edited.
TEST(SchemeEditor, WithNoNameTypedSinceTheChoiceTheSchemeBeingEditedIsKept)
{
    testsupport::ShortBusyTimeout shortWait(100);
    enum class ChosenBy { Enter, ArrowKeys, ClickInList };
    for (const ChosenBy chosenBy : {ChosenBy::Enter, ChosenBy::ArrowKeys, ChosenBy::ClickInList}) {
        for (const char* name : {"ANUAL", "LUNAR"}) {
            SCOPED_TRACE(::testing::Message() << name << " chosen by " << int(chosenBy));
            TempWorkdir dir;
            addSchemes(dir.path(), {{"ANUAL", "121,129\r\n"}, {"LUNAR", "601,121\r\n"}});
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Yes);
            talmer::INCHIDERE w(dir.path());
            showEditor(w);
            auto* combo = w.findChild<QComboBox*>("Combo1");
            if (chosenBy == ChosenBy::Enter)
                typeSchemeAndEnter(w, name);
            else
                chooseFromList(w, name, chosenBy == ChosenBy::ArrowKeys ? ListChoice::ArrowKeys
                                                                         : ListChoice::ClickInList);
            auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
            const QString brought = text1->toPlainText();
            ASSERT_FALSE(brought.isEmpty());
            typeAtTheSchemesEnd(w, "701,121");
            const QString edited = brought + "701,121";
            const auto endEditingAgain = [&](const char* when) {
                for (const Ending ending : {Ending::Enter, Ending::Tab}) {
                    SCOPED_TRACE(::testing::Message() << when << ", " << endingName(ending));
                    combo->setFocus();
                    testsupport::pumpEvents();
                    endNameEditing(w, ending);
                    EXPECT_EQ(text1->toPlainText(), edited);
                    EXPECT_EQ(combo->currentText(), name);
                }
            };
            endEditingAgain("after the choice");

            // A scheme saved meanwhile shows that the list was read again.
            addSchemes(dir.path(), {{"TRIMESTRIAL", "121,117\r\n"}});
            activateAgain(w);
            ASSERT_EQ(combo->count(), 3);
            endEditingAgain("after the list was read again");
            EXPECT_TRUE(messages.texts().isEmpty());

            // A read that failed empties the list; entering the box reads it again.
            {
                testsupport::ExclusiveHold hold(dir.file("TALMER.MDB"));
                activateAgain(w);
            }
            ASSERT_EQ(combo->count(), 0);
            EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
            messages.clear();
            endEditingAgain("after a read that failed and one at entering the box");
            EXPECT_EQ(combo->count(), 3);
            EXPECT_TRUE(messages.texts().isEmpty());

            pressSave(w);
            EXPECT_EQ(messages.texts(), kSavedOver);
            auto db = Database::open(dir.file("TALMER.MDB"));
            auto st = db->prepare("SELECT INCHIDERE FROM \"INCHIDERE TIP\" WHERE DENUMIRE = ?");
            st.bind(1, QString::fromLatin1(name));
            ASSERT_TRUE(st.step());
            EXPECT_EQ(st.text(0), talmer::NormalizeSchemeText(edited));
        }
    }
}

// After a choice that emptied the scheme box (a listed name whose row another program
// deleted, a name chosen while another program held the book), the text the box showed
// before, typed again key by key, is the person's: it is stored as typed. The scheme was
// stored without its last line end, so as typed differs from as stored.
TEST(SchemeEditor, AfterAChoiceThatEmptiedTheBoxTheTextShownBeforeTypedIsStoredAsTyped)
{
    testsupport::ShortBusyTimeout shortWait(100);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "chosen while held" : "its row deleted");
        TempWorkdir dir;
        {
            auto db = Database::open(dir.file("TALMER.MDB"));
            db->exec("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES ('LUNAR', '601,121')");
        }
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        talmer::INCHIDERE w(dir.path());
        showEditor(w);
        typeSchemeAndEnter(w, "LUNAR");
        auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
        ASSERT_EQ(text1->toPlainText(), "601,121");
        std::unique_ptr<testsupport::ExclusiveHold> hold;
        if (held) {
            hold = std::make_unique<testsupport::ExclusiveHold>(dir.file("TALMER.MDB"));
        } else {
            auto db = Database::open(dir.file("TALMER.MDB"));
            db->exec("DELETE FROM \"INCHIDERE TIP\"");
        }
        typeSchemeAndEnter(w, "LUNAR");
        hold.reset();
        EXPECT_EQ(messages.texts(), QStringList{held ? QString(common::kNotExclusiveText)
                                                      : QStringLiteral("Nu exista acest tip de inchidere")});
        ASSERT_TRUE(text1->toPlainText().isEmpty());
        messages.clear();

        typeAtTheSchemesEnd(w, "601,121");
        pressSave(w);
        EXPECT_EQ(messages.texts(), held ? kSavedOver : QStringList{"OPERATIUNE EXECUTATA "});
        EXPECT_EQ(storedSchemeRows(dir.path()), QStringList{"LUNAR=text:3630312C3132310D0A"});
    }
}

// A scheme that could not be read when chosen by its name typed and Enter (another program
// held the book), the first of the list or another, is read once and leaves the box empty.
// Saved with nothing typed since, a key typed and erased, a blank or an Enter typed, that empty
// text is refused over the saved scheme: the save says the scheme was not read, stores
// nothing, asks nothing, and the window stays open; under another saved name typed and left,
// it says the text is empty. Once the holder has gone, Enter on the name the box shows reads
// that scheme, and it is saved as stored.
TEST(SchemeEditor, AChosenSchemeThatCouldNotBeReadIsNeverSavedEmptyOverIt)
{
    testsupport::ShortBusyTimeout shortWait(100);
    const struct {
        const char* name;
        std::function<void(QPlainTextEdit*)> keys;
        bool anotherName;  // another saved name typed and left before the save
    } afterTheFailure[] = {
        {"nothing typed", [](QPlainTextEdit*) {}, false},
        {"a key typed and erased",
         [](QPlainTextEdit* text1) {
             QTest::keyClick(text1, Qt::Key_6);
             QTest::keyClick(text1, Qt::Key_Backspace);
         },
         false},
        {"a blank typed", [](QPlainTextEdit* text1) { QTest::keyClick(text1, Qt::Key_Space, Qt::NoModifier); }, false},
        {"an Enter typed", [](QPlainTextEdit* text1) { QTest::keyClick(text1, Qt::Key_Return); }, false},
        {"another saved name typed and left", [](QPlainTextEdit*) {}, true},
    };
    const QMap<QString, QString> brought = {{"ANUAL", "121,129\n"}, {"LUNAR", "601,121\n"}};
    for (const QString chosen : {"ANUAL", "LUNAR"}) {
        for (const auto& typed : afterTheFailure) {
            SCOPED_TRACE(::testing::Message() << chosen.toStdString() << ", " << typed.name);
            TempWorkdir dir;
            addSchemes(dir.path(), {{"ANUAL", "121,129\r\n"}, {"LUNAR", "601,121\r\n"}});
            const QStringList before = storedSchemeRows(dir.path());
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Yes);
            talmer::INCHIDERE* w = openEditor(dir.path());
            const QPointer<talmer::INCHIDERE> alive(w);
            QComboBox* combo = nullptr;
            {
                testsupport::ExclusiveHold hold(dir.file("TALMER.MDB"));
                combo = typeSchemeAndEnter(*w, chosen);
            }
            EXPECT_EQ(messages.texts(), QStringList{common::kNotExclusiveText});
            messages.clear();
            auto* text1 = w->findChild<QPlainTextEdit*>("Text1");
            typed.keys(typeAtTheSchemesEnd(*w, ""));
            const QString name = typed.anotherName ? (chosen == "ANUAL" ? "LUNAR" : "ANUAL") : chosen;
            if (typed.anotherName) {
                testsupport::typeIntoMonthBox(combo, name);
                testsupport::pressTab();
            }
            pressSave(*w);
            EXPECT_EQ(messages.texts(), QStringList{typed.anotherName ? talmer::kSchemeTextEmptyText
                                                                      : talmer::kSchemeNotReadText});
            ASSERT_TRUE(alive);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(storedSchemeRows(dir.path()), before);

            messages.clear();
            combo->setFocus();
            testsupport::pumpEvents();
            ASSERT_EQ(combo->currentText(), name);
            QTest::keyClick(combo, Qt::Key_Return);
            testsupport::pumpEvents();
            EXPECT_EQ(text1->toPlainText(), brought[name]);
            EXPECT_TRUE(messages.texts().isEmpty());
            pressSave(*w);
            EXPECT_EQ(messages.texts(), kSavedOver);
            EXPECT_EQ(storedSchemeRows(dir.path()), before);
            if (alive)
                delete w;
        }
    }
}

// A window opened while another program held the book has no list; the name box keeps the
// focus. Once the holder has gone, a scheme's name typed and Enter reads the list and brings
// the scheme, the first of the list as any other; saved, it goes back as stored. The name
// typed and left by Tab, once the holder has gone or while it holds the book, brings nothing
// and reads nothing: the save after the release finds the scheme, and the empty text is not
// stored over it.
TEST(SchemeEditor, AWindowOpenedBesideAHolderBringsASchemeTypedAfterTheReleaseAtEnter)
{
    testsupport::ShortBusyTimeout shortWait(100);
    const struct {
        Ending ending;
        bool whileHeld;  // typed and left while the holder holds the book
    } ways[] = {{Ending::Enter, false}, {Ending::Tab, false}, {Ending::Tab, true}};
    for (const auto& way : ways) {
        for (const char* name : {"ANUAL", "LUNAR"}) {
            SCOPED_TRACE(::testing::Message() << name << ", " << endingName(way.ending)
                                              << (way.whileHeld ? " while held" : ""));
            TempWorkdir dir;
            addSchemes(dir.path(), {{"ANUAL", "121,129\r\n"}, {"LUNAR", "601,121\r\n"}});
            const QStringList before = storedSchemeRows(dir.path());
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Yes);
            talmer::INCHIDERE w(dir.path());
            auto* combo = w.findChild<QComboBox*>("Combo1");
            {
                testsupport::ExclusiveHold hold(dir.file("TALMER.MDB"));
                showEditor(w);
                combo->setFocus();
                testsupport::pumpEvents();  // entering the box tries the list again
                ASSERT_EQ(combo->count(), 0);
                ASSERT_TRUE(combo->hasFocus());
                if (way.whileHeld)
                    typeSchemeAndEnter(w, name, way.ending);
            }
            ASSERT_FALSE(messages.texts().isEmpty());
            for (const QString& text : messages.texts())
                EXPECT_EQ(text, common::kNotExclusiveText);
            messages.clear();
            if (!way.whileHeld)
                typeSchemeAndEnter(w, name, way.ending);
            EXPECT_TRUE(messages.texts().isEmpty());
            const bool brought = way.ending == Ending::Enter;
            EXPECT_EQ(combo->count(), brought ? 2 : 0);
            expectSavedAsBrought(w, messages, dir.path(), before,
                                 !brought ? "" : QString(name) == "ANUAL" ? "121,129\n" : "601,121\n");
        }
    }
}

// A scheme whose stored name has blanks around it is listed as stored and brought when its
// listed name is chosen; saved over under its name typed without the blanks, in other
// letters, it keeps its stored name and takes the text typed.
TEST(SchemeEditor, ASchemeStoredWithOuterBlanksIsFoundByItsListedName)
{
    for (const char* storedName : {"X ", " SCHEMA P", "  lunar  "}) {
        SCOPED_TRACE(::testing::Message() << "'" << storedName << "'");
        TempWorkdir dir;
        {
            auto db = Database::open(dir.file("TALMER.MDB"));
            auto st = db->prepare("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES (?, '601,121' || char(13, 10))");
            st.bind(1, QString::fromLatin1(storedName));
            st.run();
        }
        const QStringList before = storedSchemeRows(dir.path());
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        talmer::INCHIDERE w(dir.path());
        showEditor(w);
        auto* combo = w.findChild<QComboBox*>("Combo1");
        ASSERT_EQ(combo->count(), 1);
        ASSERT_EQ(combo->itemText(0), storedName);
        typeSchemeAndEnter(w, storedName);
        auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
        EXPECT_EQ(text1->toPlainText(), "601,121\n");
        EXPECT_TRUE(messages.texts().isEmpty());

        // Saved as it was brought: byte-equal, its name as stored.
        pressSave(w);
        EXPECT_EQ(messages.texts(), kSavedOver);
        EXPECT_EQ(storedSchemeRows(dir.path()), before);

        // Saved over under its name without blanks, in small letters.
        messages.clear();
        messages.answer(MessageAnswer::Yes);
        talmer::INCHIDERE again(dir.path());
        showEditor(again);
        testsupport::typeIntoMonthBox(again.findChild<QComboBox*>("Combo1"),
                                      QString::fromLatin1(storedName).trimmed().toLower());
        typeAtTheSchemesEnd(again, "701,121");
        pressSave(again);
        EXPECT_EQ(messages.texts(), kSavedOver);
        EXPECT_EQ(storedSchemeRows(dir.path()),
                  QStringList{QString::fromLatin1(storedName) + "=text:3730312C3132310D0A"});
    }
}

// Schemes whose names differ only by their blanks or letters are each their own: the name
// chosen from the list brings its own scheme, and the save stores over that one only.
TEST(SchemeEditor, NamesThatDifferOnlyByBlanksOrLettersAreEachTheirOwnScheme)
{
    const struct {
        const char* name;
        const char* text;
    } saved[] = {{"X", "601,121"}, {"X ", "701,121"}, {"x", "801,121"}};
    for (const auto& chosen : saved) {
        SCOPED_TRACE(::testing::Message() << "'" << chosen.name << "'");
        TempWorkdir dir;
        {
            auto db = Database::open(dir.file("TALMER.MDB"));
            auto st = db->prepare("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES (?, ? || char(13, 10))");
            for (const auto& s : saved) {
                st.reset(true);
                st.bind(1, QString::fromLatin1(s.name)).bind(2, QString::fromLatin1(s.text));
                st.run();
            }
        }
        QStringList after = storedSchemeRows(dir.path());
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        talmer::INCHIDERE w(dir.path());
        showEditor(w);
        typeSchemeAndEnter(w, chosen.name);
        EXPECT_EQ(w.findChild<QPlainTextEdit*>("Text1")->toPlainText(), QString::fromLatin1(chosen.text) + "\n");
        typeAtTheSchemesEnd(w, "9,9");
        pressSave(w);
        EXPECT_EQ(messages.texts(), kSavedOver);
        const QString changed = QString::fromLatin1(chosen.name) + "=text:" +
                                QString::fromLatin1(QByteArray(chosen.text).append("\r\n9,9\r\n").toHex().toUpper());
        after[int(&chosen - saved)] = changed;
        EXPECT_EQ(storedSchemeRows(dir.path()), after);
    }
}

// Of schemes named "X" and "x", the one chosen stays the list's current item when the list is
// read again: Enter in the name box with nothing typed since reads nothing over the text being
// edited, and the save stores the edit into the chosen scheme only.
TEST(SchemeEditor, AListReadAgainKeepsTheChosenOfNamesThatDifferOnlyByLetters)
{
    for (const char* name : {"X", "x"}) {
        SCOPED_TRACE(name);
        TempWorkdir dir;
        addSchemes(dir.path(), {{"X", "601,121\r\n"}, {"x", "701,121\r\n"}});
        const QStringList before = storedSchemeRows(dir.path());
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        talmer::INCHIDERE w(dir.path());
        showEditor(w);
        QComboBox* combo = typeSchemeAndEnter(w, name);
        auto* text1 = w.findChild<QPlainTextEdit*>("Text1");
        ASSERT_EQ(text1->toPlainText(), QString(name) == "X" ? "601,121\n" : "701,121\n");
        typeAtTheSchemesEnd(w, "9,9");
        const QString edited = text1->toPlainText();

        addSchemes(dir.path(), {{"Y", "121,129\r\n"}});
        activateAgain(w);
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(combo->currentIndex()), name);
        combo->setFocus();
        testsupport::pumpEvents();
        endNameEditing(w, Ending::Enter);
        EXPECT_EQ(text1->toPlainText(), edited);
        pressSave(w);
        EXPECT_EQ(messages.texts(), kSavedOver);
        EXPECT_EQ(storedSchemeRows(dir.path()),
                  rowsWithTyped(before, name, edited) + QStringList{"Y=text:3132312C3132390D0A"});
    }
}

// A scheme is found by its name without regard to the case of Romanian letters and to the
// blanks around the stored name; a letter with a comma below is not one with a cedilla.
TEST(SchemeStore, FindSchemeFoldsRomanianLettersAndOuterBlanks)
{
    TempWorkdir dir;
    auto db = Database::open(dir.file("TALMER.MDB"));
    auto st = db->prepare("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES (?, ?)");
    for (const auto& [name, text] : {std::pair{"ȘCOALĂ", "1,2"}, {" Ţară ", "3,4"}, {"TARA", "5,6"}}) {
        st.reset(true);
        st.bind(1, QString::fromUtf8(name)).bind(2, QString::fromUtf8(text));
        st.run();
    }
    const struct {
        const char* typed;
        const char* found;  // the stored name; nullptr: none
    } cases[] = {
        {"școală", "ȘCOALĂ"}, {"ȘCOALĂ", "ȘCOALĂ"}, {"ţară", " Ţară "},
        {" ŢARĂ ", " Ţară "}, {"tara", "TARA"},     {"țară", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<talmer::SavedScheme> found = talmer::FindScheme(*db, QString::fromUtf8(c.typed));
        ASSERT_EQ(found.has_value(), c.found != nullptr);
        if (found) {
            EXPECT_EQ(found->name, QString::fromUtf8(c.found));
        }
    }
}
