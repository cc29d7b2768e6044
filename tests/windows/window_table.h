// The windows of the four programs, as the window walks build them.
#pragma once

#include "accounting/startup/form1.h"
#include "platform/messages.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

class QWidget;

namespace windowwalk {

using Captions = std::vector<std::pair<QString, QString>>;  // control, caption

struct WindowCase {
    const char* program;
    const char* window;
    // Builds the window on a working folder laid out like an installation.
    std::function<QWidget*(const QString& folder)> make;
    // Boxes the user fills, with the widest text they are meant to show.
    std::vector<std::pair<const char*, const char*>> typed = {};
    // Controls that are never shown to the user, and lists filled from the machine
    // (drive names), which no box can promise to hold.
    std::vector<const char*> unread = {};
    // Text boxes whose every line must show as one line.
    QStringList wholeLines = {};
    // Captions that buttons and labels take later (busy, progress, counts), each read in
    // turn in place of the first one.
    std::function<Captions(QWidget* window)> laterCaptions = {};
};

inline void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.program << " " << c.window;
}

// Keeps the test program running while a walk closes the main menu, whose closing would
// otherwise end it.
struct KeepRunning {
    talmer::QuitHook previous = talmer::setQuitHook([] {});
    ~KeepRunning() { talmer::setQuitHook(previous); }
};

// Every window of the four programs, one line each (defined with the window walk).
std::vector<WindowCase> windows();

// Lays a built window out as a person meets it: the controls never shown hidden, the boxes
// holding what is typed there. False (with a test failure) when a named control is missing.
bool setUpAsSeen(QWidget* window, const WindowCase& c);

// How far a walk brings the window before it looks at it.
enum class Seen { LaidOut, Shown, Active };

// A window of the table made in a fresh working folder, its messages answered by the
// scripted stand-in and the program kept running should the walk close its menu.
struct Opened {
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    KeepRunning keepRunning;
    std::unique_ptr<QWidget> window;
    explicit Opened(const WindowCase& c) : window(c.make(dir.path())), case_(c) {}

    // Lays the window out as a person meets it (setUpAsSeen), then shows it, or shows it
    // as the active window, and runs what its showing queued. False (with a test failure)
    // when the window was not made or a control it names is missing.
    bool asSeen(Seen seen)
    {
        EXPECT_TRUE(window) << case_.program << " " << case_.window << ": not made";
        if (!window || !setUpAsSeen(window.get(), case_))
            return false;
        if (seen == Seen::LaidOut)
            return true;
        window->show();
        if (seen == Seen::Active)
            QApplication::setActiveWindow(window.get());
        testsupport::pumpEvents();
        return true;
    }

private:
    const WindowCase& case_;
};

}  // namespace windowwalk
