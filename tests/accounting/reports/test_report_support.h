// Stand-ins that the report window tests share: a printer that records what it is given
// (and can fail at a chosen line), a shell that records what it is asked to open, and a
// click in a report's text box, and the refusal of a report past the amount limit.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <utility>

#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/shell.h"

namespace reporttest {

struct PrintLog {
    platform::PrintSetup setup;
    bool begun = false;
    bool ended = false;
    bool aborted = false;
    QVector<std::pair<int, QString>> lines;
    int failAtLine = 0;  // 1-based line whose printing fails; 0: none fails
};

class RecordingPrinter : public platform::LinePrinter {
public:
    explicit RecordingPrinter(PrintLog* log) : log_(log) {}
    bool begin(const platform::PrintSetup& setup) override
    {
        const int failAt = log_->failAtLine;
        *log_ = PrintLog();
        log_->failAtLine = failAt;
        log_->setup = setup;
        log_->begun = true;
        return true;
    }
    bool printLine(int column, const QString& text) override
    {
        if (log_->lines.size() + 1 == log_->failAtLine)
            return false;
        log_->lines.append({column, text});
        return true;
    }
    bool end() override
    {
        log_->ended = true;
        return true;
    }
    void abort() override { log_->aborted = true; }

private:
    PrintLog* log_;
};

// Installs the recording printer for the life of the object.
class RecordingPrinterScope {
public:
    RecordingPrinterScope()
    {
        previous_ = platform::setPrinterFactory([this] { return std::make_unique<RecordingPrinter>(&log); });
    }
    ~RecordingPrinterScope() { platform::setPrinterFactory(previous_); }
    PrintLog log;

private:
    platform::PrinterFactory previous_;
};

// Records every request to the shell as "action target" for the life of the object.
class ShellRecorder {
public:
    ShellRecorder()
    {
        previous_ = platform::setShellHook([this](const QString& action, const QString& target) {
            opened << action + QLatin1Char(' ') + target;
            return true;
        });
    }
    ~ShellRecorder() { platform::setShellHook(previous_); }
    QStringList opened;

private:
    platform::ShellHook previous_;
};

// A click (the button's release) in the text box Text1 of `window`.
inline bool clickTextBox(QWidget* window)
{
    auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    if (!box)
        return false;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box->viewport(), &release);
    return true;
}

// The refusal of a report that would show `what` past the amount limit.
inline QString pastLimit(const QString& what)
{
    return what + QStringLiteral(" depaseste limita sumelor: o suma poate avea cel mult "
                                 "9,999,999,999,999.99. Raportul nu a fost afisat.");
}

// Both pages (the text page, then the browser page) refused with `refusal`, each under
// "ATENTIE".
inline void expectBothPagesRefused(const platform::ScriptedMessages& messages, const QString& refusal)
{
    EXPECT_EQ(messages.texts().join('\n').toStdString(),
              QStringList({refusal, refusal}).join('\n').toStdString());
    for (const platform::Message& shown : messages.shown())
        EXPECT_EQ(shown.title, QStringLiteral("ATENTIE"));
}

}  // namespace reporttest
