// The rewrites the crash test interrupts: each turns a working folder from one of two
// known states into the other, through the program's own code, so that whatever moment
// a kill lands on, every table or file it rewrites must hold one of the two states.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace crashtest {

struct Rewrite {
    const char* name;
    // Lays out what the rewrite reads (run once on a fresh working folder).
    std::function<void(const QString& folder)> prepare;
    // Brings the folder into state 0 or 1; false when the rewrite reports a failure
    // (a database error is thrown).
    std::function<bool(const QString& folder, int state)> apply;
    // What the rewrite changes, as the check compares it: one entry per table or file.
    std::function<QStringList(const QString& folder)> observe;
    // What the next start of a program does to the folder before it is checked (empty:
    // nothing): its recovery, or the user running the rewrite's program again. It runs
    // after every kill, must succeed (true), and its result must be one of the two states.
    std::function<bool(const QString& folder)> nextStart = {};
    // Kills when CRASH_KILLS is not set (0: the test's default), so that slow rewrites
    // keep the run short.
    int kills = 0;
    // The database whose integrity and next write transaction are checked after a kill.
    QString database = QStringLiteral("TALMER.MDB");
    // The driver meets the folder as one on a file system without unnamed temporary files
    // (FAT drives, network shares): every temporary file has a name while it is written.
    bool namedTemporaries = false;
};

const std::vector<Rewrite>& rewrites();
const Rewrite* findRewrite(const QString& name);

}  // namespace crashtest
