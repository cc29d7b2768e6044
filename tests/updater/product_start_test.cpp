// The updater's command line: each product name opens its window offscreen, no argument
// opens the accounting window as always, anything else is refused with one message; the
// enterprise window leads on to its debt-check window.
#include "fixtures.h"

#include "platform/messages.h"
#include "updater/enterprise/form5.h"
#include "updater/enterprise/form51.h"
#include "updater/start/product_start.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace updatertest;

// Each case pairs an argument list with the object name of the window it must open and, where
// given, the window's title. No argument and TALMER both open Form7, and the TIRBALONE/tirbalone
// pair shows that the product name is matched in any letter case.
TEST(UpdaterProductStart, EachArgumentOpensItsWindow)
{
    // A null caption means that case's title is not compared.
    const struct {
        QStringList arguments;
        const char* window;
        const char* caption;
    } cases[] = {
        {{}, "Form7", nullptr},
        {{"TALMER"}, "Form7", nullptr},
        {{"ZOLPEN"}, "Form8", nullptr},
        {{"ZUMP"}, "Form6", "update baza de date gestiune comerciala"},
        {{"ZUMPTERA"}, "Form61", "update baza de date gestiune comerciala"},
        {{"TIRBALONE"}, "Form5", "update baza de date gestiune de intreprindere"},
        {{"tirbalone"}, "Form5", "update baza de date gestiune de intreprindere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Each case gets a fresh folder, so the check below that it holds no files sees only what
        // this case created.
        testsupport::TempWorkdir dir(false);
        RecordingState s;
        platform::ScriptedMessages messages;
        // UpdaterWindowFor gives only the expected object name, so it is compared with what
        // StartUpdaterFor really opens.
        EXPECT_EQ(updater::UpdaterWindowFor(c.arguments), c.window);
        QPointer<QWidget> window = updater::StartUpdaterFor(dir.path(), s.state, c.arguments);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->objectName(), c.window);
        EXPECT_TRUE(window->isVisible());
        if (c.caption) {
            EXPECT_EQ(window->windowTitle(), c.caption);
        }
        EXPECT_TRUE(messages.shown().isEmpty());
        // Opening a window touches no database.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        // Closing must call the state's endProgram once, which RecordingState counts. The window
        // is then deleted through the event loop, which is why events are pumped before the
        // QPointer is checked.
        window->close();
        EXPECT_EQ(s.ends, 1);
        testsupport::pumpEvents();
        EXPECT_TRUE(window.isNull());  // deleted once closed
    }
}

TEST(UpdaterProductStart, OtherArgumentsAreRefusedWithOneMessage)
{
    // The three refused lists are an unknown name, two names where one is expected, and a single
    // empty argument. The message quotes the arguments joined by a space, so the empty one shows
    // as empty quotes.
    for (const QStringList& arguments : {QStringList{"DUNSO"}, QStringList{"ZUMP", "ZOLPEN"},
                                         QStringList{""}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        testsupport::TempWorkdir dir(false);
        RecordingState s;
        platform::ScriptedMessages messages;
        // Comparing the count of top-level widgets before and after proves the refusal builds no
        // window, hidden or shown.
        const int windows = int(QApplication::topLevelWidgets().size());
        EXPECT_EQ(updater::UpdaterWindowFor(arguments), QString());
        EXPECT_EQ(updater::StartUpdaterFor(dir.path(), s.state, arguments), nullptr);
        EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text,
                  "Argumentul \"" + arguments.join(' ') +
                      "\" nu este cunoscut. Se poate da unul din: TALMER, ZOLPEN, ZUMP, ZUMPTERA, TIRBALONE.");
        EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Critical);
    }
}

TEST(UpdaterProductStart, TheEnterpriseWindowLeadsToTheDebtCheck)
{
    testsupport::TempWorkdir dir(false);
    RecordingState s;
    // TIRBALONE opens Form5, whose Command4 button leads on to the debt-check window.
    QPointer<QWidget> first = updater::StartUpdaterFor(dir.path(), s.state, {"TIRBALONE"});
    ASSERT_TRUE(first);
    auto* button = first->findChild<QPushButton*>("Command4");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "VERIFICARE CREDITE-CREANTE");
    // The caption plus an 8-pixel margin must fit the button's width, so the text is not clipped.
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
    EXPECT_EQ(button->accessibleName(), "VERIFICARE CREDITE-CREANTE");

    button->click();
    QPointer<updater::Form51> second;
    // The click returns nothing, so Form51 is found among the top-level widgets by object name and
    // visibility.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "Form51" && w->isVisible())
            second = qobject_cast<updater::Form51*>(w);
    }
    ASSERT_TRUE(second);
    // The first window is only hidden, not closed, which is why the end count stays at zero here.
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(s.ends, 0);  // stepping on does not end the program
    // The debt-check window works on the same state: its test arms the debt check.
    platform::ScriptedMessages messages;
    second->findChild<QPushButton*>("Command3")->click();
    // testDone rises to 1 on the same UpdaterState that was given to the first window, so the
    // second window shares it rather than holding its own.
    EXPECT_EQ(s.state.testDone, 1);
    second->findChild<QPushButton*>("Command2")->click();  // EXIT
    EXPECT_EQ(s.ends, 1);
    testsupport::pumpEvents();
    EXPECT_TRUE(second.isNull());
    // The first window was hidden, never closed, so it is not deleted by closing and the test
    // deletes it itself.
    delete first.data();
}

}  // namespace
