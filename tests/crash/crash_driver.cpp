// Repeats one rewrite on a working folder until it is killed:
//   crash_driver <rewrite> <folder>
// It takes the TASK.MCO mark as the accounting program's start does (first doing without
// unnamed temporary files, for a rewrite that asks for it), brings the folder to
// state 0 and then turns it from one state into the other again and again. After the first
// two rewrites it prints "ready <microseconds per rewrite>" on a line of its own.
#include "accounting/startup/instance.h"
#include "crash/rewrites.h"
#include "platform/messages.h"
#include "support/faults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_driver <rewrite> <folder>\n");
        return 2;
    }
    const crashtest::Rewrite* rewrite = crashtest::findRewrite(QString::fromLocal8Bit(argv[1]));
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!rewrite) {
        std::fprintf(stderr, "unknown rewrite %s\n", argv[1]);
        return 2;
    }
    if (rewrite->namedTemporaries && !testsupport::withoutUnnamedTemporaryFiles()) {
        std::fprintf(stderr, "cannot do without unnamed temporary files\n");
        return 2;
    }
    platform::ScriptedMessages messages;  // no one is there to answer a message
    talmer::takeInstanceLock(folder);
    // A rewrite that fails ends the driver with an error: the test must see that it
    // stopped by itself, not by the kill.
    try {
        QElapsedTimer timer;
        timer.start();
        if (!rewrite->apply(folder, 1) || !rewrite->apply(folder, 0)) {
            std::fprintf(stderr, "the rewrite %s failed\n", rewrite->name);
            return 3;
        }
        std::printf("ready %lld\n", static_cast<long long>(timer.nsecsElapsed() / 2000));
        std::fflush(stdout);
        for (int state = 1;; state = 1 - state) {
            if (!rewrite->apply(folder, state)) {
                std::fprintf(stderr, "the rewrite %s failed\n", rewrite->name);
                return 3;
            }
            messages.clear();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the rewrite %s failed: %s\n", rewrite->name, e.what());
        return 3;
    }
}
