// BALA and SINTETIC on a month balance holding an amount that is no number (a text, a
// blob): the page and the browser page are refused with "OPERATIUNE ESUATA", as the
// processing and the archive refuse the same row; nothing is written or shown, and the
// earlier pages stay as they were. The same book with the amount a number shows its pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "accounting/reports/bala_window.h"
#include "accounting/reports/sintetic_window.h"
#include "platform/messages.h"
#include "support/stored_amounts.h"
#include "test_balance_fixture.h"

using namespace talmer;

TEST(BalancePagesOfStoredAmounts, AnAmountThatIsNoNumberRefusesBothPages)
{
    struct Window {
        const char* label;
        const char* level;  // nullptr: BALA; else SINTETIC at this level
    };
    const Window windows[] = {{"BALA", nullptr}, {"SINTETIC", "3"}};
    const QString failed = QStringLiteral("OPERATIUNE ESUATA");
    int next = 0;
    for (const Window& w : windows) {
        // Each amount once, in a column of its own turn; the last pass stores a number.
        for (int i = 0; i <= int(std::size(testsupport::kNoNumberAmounts)); ++i) {
            const bool number = i == int(std::size(testsupport::kNoNumberAmounts));
            const char* column = testsupport::kBalanceAmountColumns[next++ % 4];
            SCOPED_TRACE(std::string(w.label) + ": " +
                         (number ? "a number" : testsupport::kNoNumberAmounts[i].label) + " in " + column);
            balancetest::Book book;
            book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
            if (!number) {
                ASSERT_TRUE(testsupport::StoreNoNumberAmount(book.dir().file(QStringLiteral("TALMER.MDB")),
                                                             QStringLiteral("MARTIE_BAL"), QStringLiteral("401"),
                                                             column, testsupport::kNoNumberAmounts[i]));
            }
            book.dir().write(QStringLiteral("TIPAR.TXT"), "earlier page\r\n");
            book.dir().write(QStringLiteral("TIPAR.HTM"), "earlier page\r\n");
            platform::ScriptedMessages messages;
            reporttest::ShellRecorder shell;
            balancetest::RecordingPrinterScope printer;
            std::unique_ptr<QWidget> window;
            if (w.level) {
                window = std::make_unique<SINTETIC>(book.path());
                window->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QLatin1String(w.level));
            } else {
                window = std::make_unique<BALA>(book.path());
            }
            window->show();
            window->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("MARTIE"));
            auto* text1 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
            const QString instruction = text1->toPlainText();

            // The text page, then the browser page.
            ASSERT_TRUE(reporttest::clickTextBox(window.get()));
            window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            EXPECT_FALSE(printer.log.begun);
            if (number) {
                EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
                EXPECT_NE(text1->toPlainText(), instruction);
                EXPECT_TRUE(book.read(QStringLiteral("TIPAR.TXT")).contains(QStringLiteral("|401")));
                EXPECT_TRUE(book.read(QStringLiteral("TIPAR.HTM")).contains(QStringLiteral(">401<")));
                EXPECT_EQ(shell.opened.size(), 1);
                continue;
            }
            EXPECT_EQ(messages.texts(), QStringList({failed, failed}));
            for (const platform::Message& shown : messages.shown())
                EXPECT_EQ(shown.title, QStringLiteral("ATENTIE"));
            EXPECT_EQ(text1->toPlainText().toStdString(), instruction.toStdString());
            EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")).toStdString(), "earlier page\r\n");
            EXPECT_EQ(book.read(QStringLiteral("TIPAR.HTM")).toStdString(), "earlier page\r\n");
            EXPECT_TRUE(shell.opened.isEmpty());
        }
    }
}
