// The settings windows beside another program that holds TALMER.MDB past the busy timeout
// (a second connection's BEGIN EXCLUSIVE, a program outside the suite writing): each says
// the database is in use, after one busy timeout at most, and writes nothing: the database
// stays byte for byte, no copy and no migration copy is made.
#include "accounting/processing/form41.h"
#include "accounting/processing/inchidere_window.h"
#include "accounting/settings/form2.h"
#include "accounting/settings/form25.h"
#include "accounting/settings/form3.h"
#include "common/database_failure.h"
#include "platform/messages.h"
#include "settings_fixture.h"
#include "support/faults.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using settingstest::control;

namespace {

// What the person does: a click on `button`.
std::function<void(QWidget*)> press(const char* button)
{
    return [button](QWidget* window) { control<QPushButton>(window, button)->click(); };
}

TEST(SettingsWindows, ABookAnotherProgramHoldsIsInUseAndKeepsEverything)
{
    struct Case {
        const char* name;
        std::function<QWidget*(const QString& folder)> make;
        std::function<void(QWidget* window, const QString& folder)> choose;
        const char* title;  // of the in-use message
        // Done while the database is held; with `openedHeld`, once it is let go.
        std::function<void(QWidget* window)> act = press("Command1");
        // The window is opened and shown while the database is held.
        bool openedHeld = false;
    };
    const auto chooseMonth = [](QWidget* window, const QString&) {
        auto* combo = control<QComboBox>(window, "Combo1");
        combo->setEditText("MARTIE");
        settingstest::leave(combo, control<QPushButton>(window, "Command1"));
    };
    const auto redefinition = [](const char* option, const char* year = "") {
        return [option, year](QWidget* window, const QString& folder) {
            control<QLineEdit>(window, "Text1")->setText(folder + "/SALV");
            control<QRadioButton>(window, option)->setChecked(true);
            control<QLineEdit>(window, "Text2")->setText(QString::fromLatin1(year));
        };
    };
    const auto form25 = [](const QString& folder) -> QWidget* {
        auto* window = new talmer::Form25(folder);
        window->setClock([] { return QDate(2009, 3, 5); });
        return window;
    };
    const auto form2 = [](const QString& folder) -> QWidget* { return new talmer::Form2(folder); };
    const auto form3 = [](const QString& folder) -> QWidget* { return new talmer::Form3(folder); };
    const auto inchidere = [](const QString& folder) -> QWidget* {
        return new talmer::INCHIDERE(folder);
    };
    const auto form41 = [](const QString& folder) -> QWidget* {
        return new talmer::Form41(folder);
    };
    const auto nothing = [](QWidget*, const QString&) {};
    const auto newScheme = [](QWidget* window, const QString&) {
        control<QComboBox>(window, "Combo1")->setEditText("NOUA");
        control<QPlainTextEdit>(window, "Text1")->setPlainText("601,121");
    };
    const auto chooseScheme = [](QWidget* window) {
        emit control<QComboBox>(window, "Combo1")->activated(0);
    };
    const auto newTotallingAccount = [](QWidget* window, const QString&) {
        control<QComboBox>(window, "Combo2")->setEditText("5");
        control<QLineEdit>(window, "Text8")->setText("CLASA 5");
        control<QPushButton>(window, "Command10")->click();
    };
    const Case cases[] = {
        {"emptying a month journal", form2, chooseMonth, "ATENTIE"},
        {"emptying a month balance", form3, chooseMonth, "ATENTIE!"},
        {"a copy of the database", form25, redefinition("Option1"), "VERIFICARE"},
        {"the reset", form25, redefinition("Option2"), "VERIFICARE"},
        {"an archived year's removal", form25, redefinition("Option3", "2009"), "VERIFICARE"},
        {"the closing schemes' list", inchidere, nothing, "ATENTIE", {}, true},
        {"choosing a closing scheme", inchidere, nothing, "ATENTIE", chooseScheme},
        {"saving a closing scheme", inchidere, newScheme, "ATENTIE", press("Command2")},
        {"saving the totalling accounts", form41, newTotallingAccount, "ATENTIE",
         press("Command5")},
        // The list was not read: the window says so when it shows and closes, so that no
        // empty grid is saved over the stored list once the other program lets go.
        {"the totalling accounts, opened while held", form41, nothing, "ATENTIE", {}, true},
    };
    const int timeoutMs = 1000;
    testsupport::ShortBusyTimeout shortWait(timeoutMs);
    for (const Case& c : cases) {
        for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << testsupport::busyHoldName(kind));
            testsupport::TempWorkdir dir;
            settingstest::fillBook(dir);
            ASSERT_TRUE(QDir(dir.path()).mkdir("SALV"));
            const QString mdb = dir.file("TALMER.MDB");
            const QByteArray before = dir.read("TALMER.MDB");
            platform::ScriptedMessages messages;
            std::unique_ptr<QWidget> window;
            const auto open = [&] {
                window.reset(c.make(dir.path()));
                window->show();
                window->activateWindow();
                testsupport::pumpEvents();
                c.choose(window.get(), dir.path());
            };
            if (!c.openedHeld) {
                open();
                ASSERT_TRUE(messages.texts().isEmpty());
            }
            {
                testsupport::HeldByAnotherProgram hold(mdb, kind);
                ASSERT_TRUE(hold.held());
                testsupport::WaitsRunOut waits;
                if (c.openedHeld)
                    open();
                else
                    c.act(window.get());
                testsupport::pumpEvents();
                // One wait of the busy timeout, not one a step.
                EXPECT_LE(waits.count(), 1);
            }
            if (c.openedHeld && c.act) {
                c.act(window.get());
                testsupport::pumpEvents();
            }
            EXPECT_EQ(messages.texts().join(u'\n').toStdString(), common::kNotExclusiveText);
            if (!messages.shown().isEmpty()) {
                EXPECT_EQ(messages.shown()[0].title, c.title);
            }
            EXPECT_EQ(dir.read("TALMER.MDB"), before);
            EXPECT_TRUE(QDir(dir.file("SALV")).isEmpty());
            EXPECT_FALSE(dir.exists("TALMER.TMP"));
        }
    }
}

}  // namespace
