// Advisory locks (flock) on a database file itself: shared while a program has the
// database open, exclusive for an operation that replaces or deletes the file.
//
// flock and the record locks SQLite takes do not meet on Linux, so both live on the one
// file. Closing any descriptor of a file drops the record locks the process holds on it,
// so a process keeps one descriptor per file (by device and inode) for all its locks,
// and closes it only when the last of them goes: every connection of the process holds
// one of these locks while it is open, so none of them can hold record locks then.
#pragma once

#include <QString>
#include <utility>

namespace platform {

class FileLock {
public:
    enum class Kind { Shared, Exclusive };
    // Tries without waiting; check held(). A file that does not exist is held
    // exclusively at once (nobody can have it open); shared, it is not held.
    // Inside one process the locks behave as between processes: an exclusive lock is
    // refused while any other lock of the file is held, a shared one while an exclusive.
    FileLock(const QString& databasePath, Kind kind);
    // The same, waiting up to `waitMs` milliseconds while another holder has a conflicting
    // lock (as a connection waits its busy timeout for SQLite's own lock), tried again
    // every few milliseconds (pauseBetweenTries between the tries, platform/lock_wait.h);
    // busy() when it was still held at the end.
    FileLock(const QString& databasePath, Kind kind, int waitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return held_; }
    bool exclusive() const { return held_ && kind_ == Kind::Exclusive; }
    // True when the lock was refused because another holder has a conflicting lock
    // (false when the file could not be opened at all).
    bool busy() const { return busy_; }

private:
    void attempt(const QString& databasePath);

    Kind kind_;
    bool held_ = false;
    bool busy_ = false;
    bool registered_ = false;  // a descriptor of the process is kept for this lock
    std::pair<unsigned long long, unsigned long long> file_{};  // device, inode
};

}  // namespace platform
