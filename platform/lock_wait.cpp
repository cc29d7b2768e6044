#include "platform/lock_wait.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>
#include <utility>

namespace platform {

namespace {
thread_local BetweenTries::Pause threadPause;
thread_local bool pausing = false;
thread_local int runOut = 0;
}  // namespace

BetweenTries::BetweenTries(Pause pause) : previous_(std::exchange(threadPause, std::move(pause)))
{
}

BetweenTries::~BetweenTries()
{
    threadPause = std::move(previous_);
}

void pauseBetweenTries(int ms)
{
    if (ms <= 0)
        return;
    if (!threadPause || pausing) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // The action may run events that wait for a lock in turn: that wait sleeps, so that
    // pauses never nest.
    pausing = true;
    struct Done {
        ~Done() { pausing = false; }
    } done;
    threadPause(ms);
}

int waitsRunOut()
{
    return runOut;
}

void countWaitRunOut()
{
    ++runOut;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace platform
