// BALA or SINTETIC asked for both its pages over MARCH of a book: the text page by a click
// in Text1, then the browser page by Command1, with the earlier pages of TIPAR.TXT and
// TIPAR.HTM standing beside it; and what a refusal of both leaves.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "accounting/reports/bala_window.h"
#include "accounting/reports/sintetic_window.h"
#include "platform/messages.h"
#include "test_balance_fixture.h"

namespace balancetest {

inline constexpr const char* kEarlierPage = "earlier page\r\n";

// One asking for both pages: the messages, the shell and the printer it met, its window and
// the instruction Text1 held before.
struct BothPages {
    platform::ScriptedMessages messages;
    reporttest::ShellRecorder shell;
    RecordingPrinterScope printer;
    std::unique_ptr<QWidget> window;
    QPlainTextEdit* text1 = nullptr;
    QString instruction;

    // BALA when `level` is null, else SINTETIC at that level, over MARTIE of `book`.
    BothPages(Book& book, const char* level)
    {
        book.dir().write(QStringLiteral("TIPAR.TXT"), kEarlierPage);
        book.dir().write(QStringLiteral("TIPAR.HTM"), kEarlierPage);
        if (level) {
            window = std::make_unique<talmer::SINTETIC>(book.path());
            window->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QLatin1String(level));
        } else {
            window = std::make_unique<talmer::BALA>(book.path());
        }
        window->show();
        window->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("MARTIE"));
        text1 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        instruction = text1->toPlainText();
        EXPECT_TRUE(reporttest::clickTextBox(window.get()));
        window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        EXPECT_FALSE(printer.log.begun);
    }

    // Both pages refused with `refusal` under "ATENTIE": Text1 keeps its instruction, the
    // earlier pages stay and nothing is opened.
    void expectRefused(const Book& book, const QString& refusal) const
    {
        reporttest::expectBothPagesRefused(messages, refusal);
        EXPECT_EQ(text1->toPlainText().toStdString(), instruction.toStdString());
        EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")).toStdString(), kEarlierPage);
        EXPECT_EQ(book.read(QStringLiteral("TIPAR.HTM")).toStdString(), kEarlierPage);
        EXPECT_TRUE(shell.opened.isEmpty());
    }
};

}  // namespace balancetest
