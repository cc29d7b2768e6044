// Closes every window whose closing does work (stores a balance or a journal, rewrites the
// chart, ends the updater) from inside each question its handlers ask: while the question
// stands, CLOSE is pressed through its accessible action (as a screen reader or a switch
// tool presses it). The close waits for the handler: what is stored afterwards, and the
// messages shown, are those of the same answer given without the close and the window
// closed after it, and nothing of the closing runs while the question stands.
//
// Dismisses every Yes/No question of the programs, shown as the real box, by Escape,
// Alt+F4, the window manager's close and the box's own close: the question still stands,
// nothing is stored meanwhile, and the button pressed afterwards gives what it gives alone.
#include "window_table.h"

#include "accounting/journal/jurnal_bun.h"
#include "accounting/processing/cont_window.h"
#include "accounting/processing/inchidere_window.h"
#include "accounting/processing/pre_window.h"
#include "common/chart.h"
#include "common/schema.h"
#include "common/schema_products.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "support/dismiss.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "support/workdir.h"
#include "updater/accounting/form7.h"
#include "updater/accounting/update_state.h"
#include "updater/commercial/form6.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;

// One working folder with the window's state around it.
struct Scene {
    testsupport::TempWorkdir dir;
    updater::UpdaterState state;  // the updater windows' program state
    QString db() const { return dir.file(QStringLiteral("TALMER.MDB")); }
    void exec(const QString& sql) const { platform::Database::open(db())->exec(sql); }
};

struct QuestionCase {
    const char* name;
    const char* question;                // the start of the message CLOSE is pressed in
    std::vector<MessageAnswer> answers;  // to the questions, in the order they are asked
    std::function<void(Scene&)> setUp;
    std::function<QWidget*(Scene&)> make;
    std::function<void(QWidget*, Scene&)> act;  // leads to the question
    std::function<QStringList(Scene&)> stored;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

template <typename T>
T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

void click(QWidget* w, const char* name)
{
    child<QPushButton>(w, name)->click();
    testsupport::pumpEvents();
}

void pressEnter(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &press);
    testsupport::pumpEvents();
}

// Types a month into a month box and leaves it with Tab: the processing or the loading
// runs from the focus loss.
void chooseMonth(QWidget* window, const char* box, const char* month)
{
    auto* combo = child<QComboBox>(window, box);
    combo->setEditText(QLatin1String(month));
    combo->setFocus(Qt::TabFocusReason);
    testsupport::pumpEvents();
    testsupport::pressTab();
}

QStringList tables(const Scene& s, std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* name : names)
        out << QLatin1String(name) + QLatin1Char(':') + testsupport::tableRows(s.db(), QLatin1String(name)).join(u' ');
    return out;
}

// ---- the processing window: March with four stored rows, February without a balance.

void processingBook(Scene& s)
{
    QString chart;
    for (const char* account : {"121", "401", "411", "5121", "601", "701"})
        chart += common::AccountLineText(QLatin1String(account), QStringLiteral("NUME"));
    s.dir.write(QStringLiteral("CONTURI.MCO"), chart.toUtf8());
    s.exec(QStringLiteral(
        "INSERT INTO MARTIE_BAL (CONT, IND, INC, RUD, RUC) VALUES ('401', 1, 2, 3, 4), "
        "('411', 5, 0, 0, 0), ('5121', 7, 0, 0, 0), ('601', 0, 0, 9, 0)"));
    s.exec(QStringLiteral("INSERT INTO MARTIE_JUR (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES "
                          "('01-03-2026', 'F1', 'X', '601', '401', 7), "
                          "('02-03-2026', 'F2', 'Y', '411', '701', 200)"));
    s.exec(QStringLiteral("INSERT INTO \"INCHIDERE TIP\" (DENUMIRE, INCHIDERE) VALUES ('VENITURI', '701,121\r\n')"));
}

QWidget* processing(Scene& s) { return new talmer::PRE(s.dir.path()); }

void processMarch(QWidget* w, Scene&) { chooseMonth(w, "Combo2", "MARTIE"); }

void bookNote(QWidget* w, Scene& s)
{
    processMarch(w, s);
    child<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("601"));
    child<QComboBox>(w, "Combo3")->setEditText(QStringLiteral("401"));
    auto* amount = child<QLineEdit>(w, "Text3");
    amount->setText(QStringLiteral("10"));
    pressEnter(amount);
}

void runScheme(QWidget* w, Scene& s)
{
    processMarch(w, s);
    click(w, "Command3");
    emit child<QComboBox>(w, "Combo4")->textActivated(QStringLiteral("VENITURI"));
    testsupport::pumpEvents();
}

QStringList processingStored(Scene& s) { return tables(s, {"MARTIE_BAL", "MARTIE_JUR"}); }

// ---- the journal window: March with two notes, a template CHIRIE already saved.

void journalBook(Scene& s)
{
    s.exec(QStringLiteral("INSERT INTO MARTIE_JUR (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES "
                          "('01-03-2026', 'F1', 'X', '601', '401', 7), "
                          "('02-03-2026', 'F2', 'Y', '411', '701', 200)"));
    s.exec(QStringLiteral("INSERT INTO \"NOTE TIP\" (DENUMIRE, NOTATIP) VALUES ('CHIRIE', 'veche')"));
}

QWidget* journal(Scene& s) { return new talmer::JURNAL_BUN(s.dir.path()); }

// Loads March and adds a note, so that the closing asks whether to save.
void changeJournal(QWidget* w, Scene&)
{
    chooseMonth(w, "Combo1", "MARTIE");
    const char* values[] = {"03-03-2026", "F3", "Z", "5121", "411", "12.5"};
    for (int i = 0; i < 6; ++i)
        child<QLineEdit>(w, qPrintable(QStringLiteral("Text%1").arg(i + 1)))->setText(QLatin1String(values[i]));
    click(w, "Command1");
}

void saveTemplateOverCHIRIE(QWidget* w, Scene& s)
{
    changeJournal(w, s);
    static_cast<talmer::JURNAL_BUN*>(w)->grid().setSelection(1, 3);
    click(w, "Command11");
    child<QLineEdit>(w, "Text8")->setText(QStringLiteral("CHIRIE"));
    click(w, "Command13");
}

QStringList journalStored(Scene& s) { return tables(s, {"MARTIE_JUR", "NOTE TIP"}); }

// A stored note past the amount limit: the save at the closing is refused, and the window
// asks whether to stay.
void journalBookPastLimit(Scene& s)
{
    journalBook(s);
    s.exec(QStringLiteral("INSERT INTO MARTIE_JUR (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES "
                          "('04-03-2026', 'F4', 'W', '601', '401', 1e14)"));
}

// ---- the closing-scheme editor: VENITURI saved again under its name.

QWidget* schemeEditor(Scene& s) { return new talmer::INCHIDERE(s.dir.path()); }

void saveSchemeOverVENITURI(QWidget* w, Scene&)
{
    child<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("VENITURI"));
    child<QPlainTextEdit>(w, "Text1")->setPlainText(QStringLiteral("601,121"));
    click(w, "Command2");
}

QStringList schemesStored(Scene& s) { return tables(s, {"INCHIDERE TIP"}); }

// ---- the chart editor: the eleventh addition saves the ten and closes.

QWidget* chartEditor(Scene& s) { return new talmer::CONT(s.dir.path()); }

void addElevenAccounts(QWidget* w, Scene&)
{
    for (int i = 1; i <= 11; ++i) {
        child<QLineEdit>(w, "Text1")->setText(QStringLiteral("90%1").arg(i, 2, 10, QLatin1Char('0')));
        // The fifth has no name: the closing drops it.
        child<QLineEdit>(w, "Text2")->setText(i == 5 ? QString() : QStringLiteral("NOU %1").arg(i));
        click(w, "Command1");
    }
}

QStringList chartStored(Scene& s) { return {QString::fromUtf8(s.dir.read(QStringLiteral("CONTURI.MCO")))}; }

// ---- the updater windows: an update run after a test that found it needed.

void commercialBook(Scene& s)
{
    QFile::copy(testsupport::installDir() + QStringLiteral("/ZUMPTERA.MCO"), s.dir.file(QStringLiteral("ZUMPTERA.MCO")));
    QFile::setPermissions(s.dir.file(QStringLiteral("ZUMPTERA.MCO")), QFile::ReadOwner | QFile::WriteOwner);
    common::CreateDatabaseFile(common::CommercialSchema(), s.dir.file(QStringLiteral("ZUMP.MDB")));
}

void runUpdate(QWidget* w, Scene& s)
{
    // The state a test that found the update needed leaves.
    s.state.updateNeeded = 1;
    click(w, "Command1");
}

QStringList databaseStored(const Scene& s, const char* file)
{
    return testsupport::databaseContents(s.dir.file(QLatin1String(file)));
}

const char* const kNoBalance = "Aplicatia NU detecteaza BALANTA IN LUNA ANTERIOARA";
const char* const kBook = "Execut miscarea??";
const char* const kScheme = "Execut inchiderea conform schemei";
const char* const kOverwrite = "Exista o NOTA TIP salvata sub acest nume";
const char* const kSaveJournal = "Acest jurnal NU a fost salvat";
const char* const kKeepWindow = "Notele NU au fost salvate. Ramaneti in aceasta fereastra";
const char* const kOverwriteScheme = "Exista o inchidere salvata sub acest nume";
const char* const kKept = "Au fost retinute conturile adaugate";
const char* const kUpdated = "**OPERATIUNE EXECUTATA**";
const char* const kAllOk = "Totul este OK";

const auto Yes = MessageAnswer::Yes;
const auto No = MessageAnswer::No;

std::vector<QuestionCase> cases()
{
    const auto talmerDb = [](Scene& s) { return databaseStored(s, "TALMER.MDB"); };
    const auto zump = [](Scene& s) { return databaseStored(s, "ZUMP.MDB"); };
    const auto none = [](Scene&) {};
    const auto form7 = [](Scene& s) -> QWidget* { return new updater::Form7(s.dir.path(), s.state); };
    const auto form6 = [](Scene& s) -> QWidget* { return new updater::Form6(s.dir.path(), s.state); };
    return {
        {"PRE_NoPreviousBalance_No", kNoBalance, {No}, processingBook, processing, processMarch, processingStored},
        {"PRE_NoPreviousBalance_Yes", kNoBalance, {Yes}, processingBook, processing, processMarch, processingStored},
        {"PRE_BookNote_Yes", kBook, {Yes, Yes}, processingBook, processing, bookNote, processingStored},
        {"PRE_BookNote_No", kBook, {Yes, No}, processingBook, processing, bookNote, processingStored},
        {"PRE_ClosingScheme_Yes", kScheme, {Yes, Yes}, processingBook, processing, runScheme, processingStored},
        {"JURNAL_BUN_Overwrite_Yes", kOverwrite, {Yes, Yes}, journalBook, journal, saveTemplateOverCHIRIE, journalStored},
        {"JURNAL_BUN_Overwrite_No", kOverwrite, {No, No}, journalBook, journal, saveTemplateOverCHIRIE, journalStored},
        {"JURNAL_BUN_SaveAtClose_Yes", kSaveJournal, {Yes}, journalBook, journal, changeJournal, journalStored},
        {"CONT_EleventhAddition", kKept, {}, none, chartEditor, addElevenAccounts, chartStored},
        {"Form7_Updated", kUpdated, {}, none, form7, runUpdate, talmerDb},
        {"Form7_AllOk", kAllOk, {}, none, form7, runUpdate, talmerDb},
        {"Form6_Updated", kUpdated, {}, commercialBook, form6, runUpdate, zump},
    };
}

QAbstractButton* closeButtonOf(QWidget* window)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString caption = b->text().trimmed();
        if ((caption == QLatin1String("CLOSE") || caption == QLatin1String("EXIT")) &&
            b->isVisibleTo(window) && b->parentWidget() == window)
            return b;
    }
    return nullptr;
}

struct Outcome {
    QStringList stored;
    QStringList messages;
    bool asked = false;             // the question was shown
    bool closedWhileAsked = false;  // the window closed while a message stood
    bool deleted = false;
    bool menuBack = false;
    int ends = 0;                   // the updater's program ends
    bool standing = false;          // the question stood after what was done inside it
    QStringList storedBefore;       // the stored tables before and after what was done
    QStringList storedAfter;        // inside the question (the question still standing)
};

// What is done once from inside the question while it stands (nothing when empty).
using Inside = std::function<void(QWidget* window, platform::ScriptedMessages& messages, Outcome& out)>;

// Runs the case; `inside` acts from inside the question. With `realBoxes`, the messages are
// the real boxes the program shows.
Outcome run(const QuestionCase& c, const Inside& inside, bool realBoxes = false)
{
    Outcome out;
    Scene scene;
    c.setUp(scene);
    scene.state.endProgram = [&] {
        ++out.ends;
    };
    platform::ScriptedMessages messages;
    messages.showBoxes(realBoxes);
    for (MessageAnswer a : c.answers)
        messages.answer(a);
    const windowwalk::KeepRunning keepRunning;
    QWidget menu;
    menu.show();
    QWidget* window = c.make(scene);
    const QPointer<QWidget> alive(window);
    struct HideWatch : QObject {
        std::function<void()> onHide;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                onHide();
            return false;
        }
    } watch;
    watch.onHide = [&] { out.closedWhileAsked |= messages.showing(); };
    window->installEventFilter(&watch);
    platform::openFromMenu(&menu, window);
    QApplication::setActiveWindow(window);
    testsupport::pumpEvents();

    bool acted = false;
    messages.whileShown([&](const platform::Message& m) {
        if (!m.text.startsWith(QLatin1String(c.question)))
            return;
        out.asked = true;
        if (!inside || acted || !alive)
            return;
        acted = true;
        out.storedBefore = c.stored(scene);
        inside(alive, messages, out);
        out.storedAfter = c.stored(scene);
    });
    c.act(window, scene);
    testsupport::pumpEvents();
    if (alive && alive->isVisible())
        alive->close();  // the close after the answer; the one pressed inside has come by now
    testsupport::pumpEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::pumpEvents();
    messages.whileShown({});
    out.deleted = !alive;
    out.menuBack = menu.isVisible();
    if (alive) {
        alive->removeEventFilter(&watch);
        delete alive.data();
    }
    out.messages = messages.texts();
    out.stored = c.stored(scene);
    return out;
}

// CLOSE of the window, pressed through its accessible action.
void pressClose(QWidget* window, platform::ScriptedMessages&, Outcome&)
{
    QAbstractButton* close = closeButtonOf(window);
    ASSERT_TRUE(close);
    EXPECT_TRUE(testsupport::pressAccessibly(close));
}

class CloseInQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(CloseInQuestion, StoresWhatTheAnswerAloneStores)
{
    const QuestionCase& c = GetParam();
    const Outcome answered = run(c, {});
    ASSERT_TRUE(answered.asked) << "the question was not asked";
    const Outcome closed = run(c, pressClose);
    EXPECT_FALSE(closed.closedWhileAsked) << "the window closed while a message stood";
    EXPECT_EQ(closed.stored, answered.stored);
    EXPECT_EQ(closed.messages, answered.messages);
    EXPECT_EQ(closed.ends, answered.ends);
    EXPECT_TRUE(closed.deleted);
    EXPECT_TRUE(closed.menuBack);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseInQuestion, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Every Yes/No question whose answer stores, loses or changes something, with the answer
// pressed after the dismissal.
std::vector<QuestionCase> yesNoCases()
{
    std::vector<QuestionCase> out;
    for (QuestionCase& c : cases())
        if (QLatin1String(c.name).startsWith(QLatin1String("PRE_")) ||
            QLatin1String(c.name).startsWith(QLatin1String("JURNAL_BUN_")))
            out.push_back(std::move(c));
    // The save at the closing refused (a stored amount past the limit): staying keeps the
    // window and its unsaved notes.
    out.push_back({"JURNAL_BUN_KeepWindow_Yes", kKeepWindow, {Yes, Yes}, journalBookPastLimit, journal,
                   changeJournal, journalStored});
    out.push_back({"JURNAL_BUN_SaveAtClose_No", kSaveJournal, {No}, journalBook, journal, changeJournal,
                   journalStored});
    out.push_back({"INCHIDERE_Overwrite_Yes", kOverwriteScheme, {Yes}, processingBook, schemeEditor,
                   saveSchemeOverVENITURI, schemesStored});
    out.push_back({"INCHIDERE_Overwrite_No", kOverwriteScheme, {No}, processingBook, schemeEditor,
                   saveSchemeOverVENITURI, schemesStored});
    return out;
}

std::string lines(const QStringList& list) { return list.join(u'\n').toStdString(); }

class DismissQuestion : public ::testing::TestWithParam<QuestionCase> {};

// Each question, shown as the real box, dismissed in each way a person can without a
// button: the box still stands and nothing was stored meanwhile; the button pressed then
// stores, shows and closes what the same answer does alone.
TEST_P(DismissQuestion, StandsUntilYesOrNoIsPressed)
{
    const QuestionCase& c = GetParam();
    const Outcome answered = run(c, {}, true);
    ASSERT_TRUE(answered.asked) << "the question was not asked";
    for (const testsupport::Dismissal d : testsupport::allDismissals()) {
        SCOPED_TRACE(testsupport::dismissalName(d));
        const Outcome dismissed = run(c, [d, &c](QWidget*, platform::ScriptedMessages& messages, Outcome& out) {
            QMessageBox* box = messages.box();
            ASSERT_TRUE(box && box->isVisible());
            ASSERT_TRUE(box->text().startsWith(QLatin1String(c.question)));
            testsupport::dismiss(box, d);
            out.standing = box->isVisible();
        }, true);
        EXPECT_TRUE(dismissed.standing) << "the question was dismissed without an answer";
        EXPECT_EQ(lines(dismissed.storedAfter), lines(dismissed.storedBefore));
        EXPECT_EQ(lines(dismissed.stored), lines(answered.stored));
        EXPECT_EQ(lines(dismissed.messages), lines(answered.messages));
        EXPECT_EQ(dismissed.deleted, answered.deleted);
        EXPECT_FALSE(dismissed.closedWhileAsked);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DismissQuestion, ::testing::ValuesIn(yesNoCases()),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- the journal's closing questions, asked from inside its own close: while either one
// stands, a further close of the journal (its CLOSE pressed, or the close a window manager
// or the title bar's close sends to its window) does nothing; the answer then decides.

enum class FurtherClose { CloseButton, WindowManager };

const char* furtherCloseName(FurtherClose f)
{
    return f == FurtherClose::CloseButton ? "CloseButton" : "WindowManager";
}

void closeFurther(QWidget* window, FurtherClose f)
{
    if (f == FurtherClose::CloseButton) {
        QAbstractButton* close = closeButtonOf(window);
        ASSERT_TRUE(close);
        EXPECT_TRUE(testsupport::pressAccessibly(close));
    } else {
        testsupport::windowManagerClose(window);
    }
}

struct ClosingCase {
    const char* name;
    bool bookHeld;  // another program holds the book: the save at the closing fails
    std::vector<MessageAnswer> answers;
    bool stays;     // the journal is still shown once the questions are answered
    bool saved;     // the notes reached the month journal
};

TEST(JournalClosingQuestions, AFurtherCloseWhileOneStandsDoesNothing)
{
    const ClosingCase cases[] = {
        {"Save_Yes", false, {Yes}, false, true},
        {"Save_No", false, {No}, false, false},
        {"Stay_Yes", true, {Yes, Yes}, true, false},
        {"Stay_No", true, {Yes, No}, false, false},
    };
    for (const ClosingCase& c : cases) {
        for (const FurtherClose further : {FurtherClose::CloseButton, FurtherClose::WindowManager}) {
            SCOPED_TRACE(std::string(c.name) + " " + furtherCloseName(further));
            Scene scene;
            journalBook(scene);
            // The journal's connection waits as long for the book the other program holds.
            const testsupport::ShortBusyTimeout shortWait;
            const QStringList before = journalStored(scene);
            platform::ScriptedMessages messages;
            for (MessageAnswer a : c.answers)
                messages.answer(a);
            const windowwalk::KeepRunning keepRunning;
            QWidget menu;
            menu.show();
            auto* journalWindow = static_cast<talmer::JURNAL_BUN*>(journal(scene));
            const QPointer<talmer::JURNAL_BUN> alive(journalWindow);
            platform::openFromMenu(&menu, journalWindow);
            QApplication::setActiveWindow(journalWindow);
            testsupport::pumpEvents();
            changeJournal(journalWindow, scene);
            ASSERT_EQ(journalWindow->grid().noteCount(), 3);

            std::unique_ptr<testsupport::ExclusiveHold> held;
            if (c.bookHeld) {
                held = std::make_unique<testsupport::ExclusiveHold>(scene.db());
                ASSERT_TRUE(held->held());
            }
            int questions = 0;
            bool shownInEach = true;
            messages.whileShown([&](const platform::Message& m) {
                if (!m.text.startsWith(QLatin1String(kSaveJournal)) && !m.text.startsWith(QLatin1String(kKeepWindow)))
                    return;
                ++questions;
                if (!alive)
                    return;
                closeFurther(alive, further);
                testsupport::pumpEvents();
                shownInEach = shownInEach && alive && alive->isVisible() && alive->windowHandle()
                              && alive->windowHandle()->handle();
            });
            click(journalWindow, "Command4");
            testsupport::pumpEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            testsupport::pumpEvents();
            messages.whileShown({});
            held.reset();

            EXPECT_EQ(questions, c.bookHeld ? 2 : 1);
            EXPECT_TRUE(shownInEach) << "the journal's window went while a closing question stood";
            if (c.stays) {
                ASSERT_TRUE(alive);
                EXPECT_TRUE(alive->isVisible());
                EXPECT_TRUE(alive->windowHandle() && alive->windowHandle()->handle());
                EXPECT_FALSE(menu.isVisible());
                EXPECT_EQ(alive->grid().noteCount(), 3);
                EXPECT_EQ(alive->grid().cell(3, talmer::ColDoc), QStringLiteral("F3"));
            } else {
                EXPECT_FALSE(alive) << "the journal did not close";
                EXPECT_TRUE(menu.isVisible());
            }
            const QStringList after = journalStored(scene);
            if (c.saved)
                EXPECT_NE(after, before);
            else
                EXPECT_EQ(after, before);
            if (alive) {
                messages.answer(No);
                alive->close();
                testsupport::pumpEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
}

}  // namespace
