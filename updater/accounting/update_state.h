// The updater's program-wide state: the result of the latest update test and whether a
// test of the commercial or enterprise databases has run. One object for a run of the
// program, passed to every updater window.
#pragma once

#include <functional>
#include <optional>

namespace updater {

struct UpdaterState {
    // Empty until a test sets it; 1 when the latest test found the update needed.
    std::optional<int> updateNeeded;
    // 1 once a test of the commercial or enterprise databases has run; never reset.
    int testDone = 0;
    // Ends the program (every updater window's closing calls it). Empty: quits the
    // application's event loop.
    std::function<void()> endProgram;

    bool updateIsNeeded() const { return updateNeeded.value_or(0) == 1; }
    void end() const;
};

}  // namespace updater
