// The window SINTETIC offscreen: its controls, the redenominated page, the export's month rule,
// printing and closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "accounting/reports/sintetic_window.h"
#include "common/months.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "test_balance_fixture.h"

using namespace talmer;

TEST(SinteticWindow, DenominarePageThenExportRefusesIt)
{
    // The DENOMINARE balance holds 0.05 as the opening debit of 5311 and 0.05 as the opening
    // credit of 401. At level 1 these give class 5 a debit of 0.05 and class 4 a credit of 0.05,
    // which is what the page checks further down look for.
    balancetest::Book book;
    book.fill(QStringLiteral("DENOMINARE_BAL"), {{"5311", 0.05, 0, 0, 0}, {"401", 0, 0.05, 0, 0}});
    platform::ScriptedMessages messages;
    reporttest::ShellRecorder shell;
    balancetest::RecordingPrinterScope printer;

    QWidget menu;
    menu.show();
    // The QPointer turns null when the window is deleted, so the test can see that the refused
    // export closed the window.
    QPointer<SINTETIC> window = new SINTETIC(book.path());
    platform::openFromMenu(&menu, window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("EDITARE BALANTA CLASA-GRUPA-SINTETIC.... in luna"));

    auto* combo = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* level = window->findChild<QLineEdit*>(QStringLiteral("Text3"));
    auto* type = window->findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* text1 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(combo && level && type && text1);
    // The combo offers thirteen entries, and the page accepts DENOMINARE among them, while the
    // export further down refuses it.
    EXPECT_EQ(combo->count(), 13);
    EXPECT_EQ(level->text(), QStringLiteral("3"));
    EXPECT_EQ(level->maxLength(), 1);
    EXPECT_EQ(type->text(), QStringLiteral("BALANTA DE VERIFICARE A CONTURILOR SINTETICE"));

    // Before any report has written the print file, printing does nothing and says nothing.
    window->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(printer.log.lines.isEmpty());
    EXPECT_FALSE(printer.log.ended);
    EXPECT_TRUE(messages.texts().isEmpty());

    // Level "1" groups the accounts by their first character, which gives the class lines "|4" and
    // "|5" checked below.
    combo->setEditText(QStringLiteral("DENOMINARE"));
    level->setText(QStringLiteral("1"));
    window->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    // Releasing the mouse button in Text1 is what builds the page. An empty message list means the
    // page was written without a refusal.
    ASSERT_TRUE(reporttest::clickTextBox(window));
    EXPECT_TRUE(messages.texts().isEmpty());
    const QString page = text1->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("ANUL: 2026;  LUNA: DENOMINARE")));
    EXPECT_TRUE(page.contains(QStringLiteral("|4         |0.00            |0.05 ")));
    EXPECT_TRUE(page.contains(QStringLiteral("|5         |0.05            |0.00 ")));

    // Once the page has written the print file, printing sends its lines with a font size of 8.5,
    // and the first line starts at column 10.
    window->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    EXPECT_DOUBLE_EQ(printer.log.setup.fontSize, 8.5);
    ASSERT_FALSE(printer.log.lines.isEmpty());
    EXPECT_EQ(printer.log.lines.front().first, 10);

    // The export takes the twelve months only.
    window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // The export refuses DENOMINARE with a single "LUNA AMBIGUA" and asks the shell to open
    // nothing.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("LUNA AMBIGUA")});
    EXPECT_TRUE(shell.opened.isEmpty());
    // The window is deleted only once events are processed, so the test pumps them before checking
    // the QPointer; the menu it was opened from stays visible.
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
}
