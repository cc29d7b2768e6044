// Faults on demand for the tests: a full disk (a child process with a limited file
// size) and a busy database (a second connection holding an exclusive transaction).
#pragma once

#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

namespace testsupport {

// Runs `write` in a forked child whose files cannot grow past `maxFileBytes`
// (RLIMIT_FSIZE, with SIGXFSZ ignored so a write past the limit fails with EFBIG
// instead of killing the child). Returns what `write` returned in the child; false
// also when the child died. The child does only what `write` does and then _exits,
// so it must not touch widgets; files and databases are fine.
bool runWithFileSizeLimit(qint64 maxFileBytes, const std::function<bool()>& write);

// Holds the database at `path` busy from a second connection, opened as the programs
// open one (with its shared lock on the file): BEGIN EXCLUSIVE on construction, rolled back on release() or destruction. With `forMs` > 0 a thread
// releases the hold by itself after that time, so a reader blocked meanwhile in its
// busy timeout can go on afterwards.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const QString& path, int forMs = 0);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
    void release();
    bool held() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Sets the busy timeout of every database opened from now on in this process
// (milliseconds), for the length of a scope; the default comes back afterwards.
class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(int ms = 200);
    ~ShortBusyTimeout();

private:
    int previous_;
};

}  // namespace testsupport
