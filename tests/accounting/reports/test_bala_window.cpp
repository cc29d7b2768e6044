// The window BALA offscreen: month choices, view, export, print and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "accounting/reports/bala_window.h"
#include "accounting/reports/sintetic_window.h"
#include "common/database_failure.h"
#include "common/months.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "platform/text_decoding.h"
#include "support/faults.h"
#include "test_balance_fixture.h"

using namespace talmer;

using reporttest::clickTextBox;

TEST(BalaWindow, ViewExportPrintAndClose)
{
    balancetest::Book book;
    book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
    platform::ScriptedMessages messages;
    reporttest::ShellRecorder shell;
    balancetest::RecordingPrinterScope printer;

    QWidget menu;
    menu.show();
    QPointer<BALA> window = new BALA(book.path());
    platform::openFromMenu(&menu, window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("EDITARE BALANTA"));
    EXPECT_FALSE(menu.isVisible());

    auto* combo = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* check = window->findChild<QCheckBox*>(QStringLiteral("Check1"));
    auto* text1 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(combo && check && text1);
    QStringList choices;
    for (int i = 0; i < combo->count(); ++i)
        choices << combo->itemText(i);
    EXPECT_EQ(choices, common::monthNames(true));
    EXPECT_EQ(combo->currentText(), QStringLiteral("NONE"));
    EXPECT_FALSE(check->isChecked());

    // View without names.
    combo->setEditText(QStringLiteral("MARTIE"));
    check->setChecked(true);
    ASSERT_TRUE(clickTextBox(window));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text1->toPlainText().contains(QStringLiteral("|TOTALIZARE|510.00          |1200.50")));

    // A month without rows leaves the page in the box.
    combo->setEditText(QStringLiteral("MAI"));
    ASSERT_TRUE(clickTextBox(window));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("NU EXISTA DATE IN ACEASTA LUNA"));
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("ATENTIE"));
    EXPECT_TRUE(text1->toPlainText().contains(QStringLiteral("|TOTALIZARE|510.00")));
    // The print file holds that month's head only: TIPARIRE cannot print March's page.
    EXPECT_TRUE(book.read(QStringLiteral("TIPAR.TXT")).contains(QStringLiteral("LUNA: MAI")));
    EXPECT_FALSE(book.read(QStringLiteral("TIPAR.TXT")).contains(QStringLiteral("|TOTALIZARE")));
    messages.clear();

    // Export opens the browser page.
    combo->setEditText(QStringLiteral("MARTIE"));
    window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(shell.opened, QStringList{QStringLiteral("open ") + book.path() + QStringLiteral("/TIPAR.HTM")});
    EXPECT_TRUE(book.dir().exists(QStringLiteral("TIPAR.HTM")));

    // Printing follows the check box at the time of the click, whatever page TIPAR.TXT holds.
    struct PrintCase {
        bool ticked;
        const char* offset;
        double fontSize;
        int column;
    };
    const PrintCase cases[] = {{true, "0", 8.5, 10}, {false, "0", 7, 6}, {true, "-1", 7.5, 10}, {false, "CASA", 7, 6}};
    const QStringList pageLines = platform::splitLines(book.read(QStringLiteral("TIPAR.TXT")));
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.offset);
        common::CompanySettings firm = common::company();
        firm.printerFontOffset = QString::fromLatin1(c.offset);
        common::setCompany(firm);
        check->setChecked(c.ticked);
        window->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        EXPECT_TRUE(printer.log.ended);
        EXPECT_DOUBLE_EQ(printer.log.setup.fontSize, c.fontSize);
        EXPECT_EQ(printer.log.setup.orientation, platform::Orientation::Landscape);
        EXPECT_EQ(printer.log.setup.fontFamily, QStringLiteral("Courier New"));
        EXPECT_TRUE(printer.log.setup.bold);
        ASSERT_EQ(printer.log.lines.size(), pageLines.size());
        EXPECT_EQ(printer.log.lines.front(), std::make_pair(c.column, pageLines.front()));
    }
    EXPECT_TRUE(messages.texts().isEmpty());

    // A printer failure drops the job without a message.
    printer.log.failAtLine = 3;
    window->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(printer.log.aborted);
    EXPECT_FALSE(printer.log.ended);
    EXPECT_EQ(printer.log.lines.size(), 2);
    EXPECT_TRUE(messages.texts().isEmpty());

    // A month text in lower case selects nothing: the window closes and the menu returns.
    combo->setEditText(QStringLiteral("martie"));
    ASSERT_TRUE(clickTextBox(window));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("LUNA AMBIGUA")});
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("WARNING"));
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(menu.isVisible());
}

// A database another program holds is a failure, not a month without data: the page of an
// earlier report stays as it was and nothing is exported.
// Beside another program that holds TALMER.MDB (a second connection's BEGIN EXCLUSIVE, a
// program outside the suite whose write transaction reached the file), BALA and SINTETIC
// say the database is in use, page and browser page each after one wait, and leave the
// earlier pages; once the hold is gone the page is written again.
TEST(BalaWindow, ABookAnotherProgramHoldsIsInUseAndLeavesTheEarlierPage)
{
    const int timeoutMs = 1000;
    testsupport::ShortBusyTimeout shortWait(timeoutMs);
    const QStringList inUse{QString::fromLatin1(common::kNotExclusiveText)};
    for (const bool synthetic : {false, true}) {
        for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
            SCOPED_TRACE(::testing::Message() << (synthetic ? "SINTETIC, " : "BALA, ")
                                              << testsupport::busyHoldName(kind));
            balancetest::Book book;
            book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
            platform::ScriptedMessages messages;
            reporttest::ShellRecorder shell;
            std::unique_ptr<QWidget> window;
            if (synthetic)
                window = std::make_unique<SINTETIC>(book.path());
            else
                window = std::make_unique<BALA>(book.path());
            window->show();
            window->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("MARTIE"));
            ASSERT_TRUE(clickTextBox(window.get()));
            const QString page = book.read(QStringLiteral("TIPAR.TXT"));
            ASSERT_TRUE(page.contains("|TOTALIZARE"));
            book.dir().write(QStringLiteral("TIPAR.HTM"), "earlier");
            const QByteArray before = book.dir().read(QStringLiteral("TALMER.MDB"));
            {
                testsupport::HeldByAnotherProgram hold(book.dir().file(QStringLiteral("TALMER.MDB")), kind);
                ASSERT_TRUE(hold.held());
                const std::function<void()> presses[] = {
                    [&] { clickTextBox(window.get()); },
                    [&] { window->findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }};
                for (const auto& press : presses) {
                    messages.clear();
                    testsupport::WaitsRunOut waits;
                    press();
                    // One wait of the busy timeout, not one a step.
                    EXPECT_LE(waits.count(), 1);
                    EXPECT_EQ(messages.texts(), inUse);
                }
            }
            EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), page);
            EXPECT_EQ(book.dir().read(QStringLiteral("TIPAR.HTM")), QByteArray("earlier"));
            EXPECT_TRUE(shell.opened.isEmpty());
            EXPECT_TRUE(book.dir().read(QStringLiteral("TALMER.MDB")) == before) << "TALMER.MDB changed";
            messages.clear();
            window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
            EXPECT_EQ(shell.opened.size(), 1);
        }
    }
}

// From the keyboard: Enter (either key) or Space on the page box writes and shows the page
// as a click in it does, in both balance windows, and types nothing into the box.
TEST(BalaWindow, EnterOrSpaceOnThePageBoxShowsThePage)
{
    struct Case {
        const char* window;
        std::function<QWidget*(const QString&)> make;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    };
    const Case cases[] = {
        {"BALA", [](const QString& f) -> QWidget* { return new BALA(f); }, Qt::Key_Return,
         Qt::NoModifier, "LUNA: MARTIE"},
        {"BALA", [](const QString& f) -> QWidget* { return new BALA(f); }, Qt::Key_Space,
         Qt::NoModifier, "LUNA: MARTIE"},
        {"SINTETIC", [](const QString& f) -> QWidget* { return new SINTETIC(f); }, Qt::Key_Enter,
         Qt::KeypadModifier, "LUNA: MARTIE"},
        {"SINTETIC", [](const QString& f) -> QWidget* { return new SINTETIC(f); }, Qt::Key_Space,
         Qt::NoModifier, "LUNA: MARTIE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.key));
        balancetest::Book book;
        book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
        platform::ScriptedMessages messages;
        std::unique_ptr<QWidget> window(c.make(book.path()));
        window->show();
        QApplication::setActiveWindow(window.get());
        window->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("MARTIE"));
        auto* text1 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        ASSERT_TRUE(text1);
        const QString instruction = text1->toPlainText();
        text1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(text1, c.key, c.modifiers);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(text1->toPlainText(), instruction);
        EXPECT_TRUE(text1->toPlainText().contains(QLatin1String(c.shown)));
        EXPECT_TRUE(book.read(QStringLiteral("TIPAR.TXT")).contains(QLatin1String(c.shown)));
        // Ctrl+Enter is another key: it starts nothing.
        book.dir().remove(QStringLiteral("TIPAR.TXT"));
        QTest::keyClick(text1, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(book.dir().exists(QStringLiteral("TIPAR.TXT")));
    }
}
