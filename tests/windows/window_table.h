// The windows of the four programs, as the window walks build them.
#pragma once

#include "accounting/startup/form1.h"
#include "platform/messages.h"
#include "support/workdir.h"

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

// A window of the table made in a fresh working folder, its messages answered by the
// scripted stand-in and the program kept running should the walk close its menu.
struct Opened {
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    KeepRunning keepRunning;
    std::unique_ptr<QWidget> window;
    explicit Opened(const WindowCase& c) : window(c.make(dir.path())) {}
};

// Every window of the four programs, one line each (defined with the window walk).
std::vector<WindowCase> windows();

// Lays a built window out as a person meets it: the controls never shown hidden, the boxes
// holding what is typed there. False (with a test failure) when a named control is missing.
bool setUpAsSeen(QWidget* window, const WindowCase& c);

}  // namespace windowwalk
