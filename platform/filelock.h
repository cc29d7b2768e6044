// Advisory locks (flock) on "<database>.lock" beside a database file:
// shared while a program has the database open, exclusive for an operation that
// replaces or deletes the file.
#pragma once

#include <QString>

namespace platform {

class FileLock {
public:
    enum class Kind { Shared, Exclusive };
    // Tries without waiting; check held().
    FileLock(const QString& databasePath, Kind kind);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // True when the lock was refused because another holder has a conflicting lock
    // (false when it was only the lock file that could not be made, e.g. a read-only folder).
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace platform
