// The pause between two tries of a wait for another holder's lock: a FileLock taken with a
// wait, and a connection waiting out its busy timeout, try again every few milliseconds
// until their time is up. Between two tries the thread sleeps, unless it holds a
// BetweenTries: then that object's action has the pause, so that a window waiting for
// another program keeps painting and answering (runEventsFor).
#pragma once

#include <functional>

namespace platform {

// For the life of the object, the waits of this thread for another holder's lock spend
// their pauses in `pause` (called with the pause's length in milliseconds) instead of
// sleeping. A wait that begins inside `pause` itself sleeps. The previous action of the
// thread comes back afterwards.
class BetweenTries {
public:
    using Pause = std::function<void(int ms)>;
    explicit BetweenTries(Pause pause);
    ~BetweenTries();
    BetweenTries(const BetweenTries&) = delete;
    BetweenTries& operator=(const BetweenTries&) = delete;

private:
    Pause previous_;
};

// The pause of `ms` milliseconds before a wait's next try: the thread's BetweenTries action,
// else a sleep.
void pauseBetweenTries(int ms);

// The waits of this thread for another holder's lock that ran out of time so far (a
// connection's busy timeout, a FileLock's wait). Compared before and after an action it
// tells how many waits the action gave up; read by events run between the tries, which
// wait they ran in. countWaitRunOut is called by a wait as it gives up.
int waitsRunOut();
void countWaitRunOut();

// Runs the thread's event loop for `ms` milliseconds: windows paint, timers fire,
// assistive tools are answered, input is delivered. An action for BetweenTries.
void runEventsFor(int ms);

}  // namespace platform
