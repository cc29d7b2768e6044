// The settings windows beside another program that holds TALMER.MDB past the busy timeout
// (a second connection's BEGIN EXCLUSIVE, a program outside the suite writing): each says
// the database is in use, after one busy timeout at most, and writes nothing: the database
// stays byte for byte, no copy and no migration copy is made.
#include "accounting/settings/form2.h"
#include "accounting/settings/form25.h"
#include "accounting/settings/form3.h"
#include "common/migrate.h"
#include "platform/messages.h"
#include "settings_fixture.h"
#include "support/faults.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using settingstest::control;

namespace {

TEST(SettingsWindows, ABookAnotherProgramHoldsIsInUseAndKeepsEverything)
{
    struct Case {
        const char* name;
        std::function<QWidget*(const QString& folder)> make;
        std::function<void(QWidget* window, const QString& folder)> choose;
        const char* title;  // of the in-use message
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
    const Case cases[] = {
        {"emptying a month journal", form2, chooseMonth, "ATENTIE"},
        {"emptying a month balance", form3, chooseMonth, "ATENTIE!"},
        {"a copy of the database", form25, redefinition("Option1"), "VERIFICARE"},
        {"the reset", form25, redefinition("Option2"), "VERIFICARE"},
        {"an archived year's removal", form25, redefinition("Option3", "2009"), "VERIFICARE"},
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
            std::unique_ptr<QWidget> window(c.make(dir.path()));
            window->show();
            window->activateWindow();
            testsupport::pumpEvents();
            c.choose(window.get(), dir.path());
            ASSERT_TRUE(messages.texts().isEmpty());
            {
                testsupport::HeldByAnotherProgram hold(mdb, kind);
                ASSERT_TRUE(hold.held());
                QElapsedTimer waited;
                waited.start();
                control<QPushButton>(window.get(), "Command1")->click();
                testsupport::pumpEvents();
                // One wait: two would take twice the timeout at least.
                EXPECT_LT(waited.elapsed(), 2 * timeoutMs);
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
