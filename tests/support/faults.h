// Faults on demand for the tests: a full disk (a child process with a limited file
// size), a busy database (a second connection holding an exclusive transaction), a
// damaged table and a file system without unnamed temporary files.
#pragma once

#include "platform/lock_wait.h"
#include "platform/messages.h"

#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

namespace testsupport {

// Runs `write` in a forked child whose files cannot grow past `maxFileBytes`
// (RLIMIT_FSIZE). The child keeps what the test program's start-up set, as every
// program's does (platform::setUpSuiteApplication): a write past the limit fails with
// EFBIG, as on a full disk. Returns what `write` returned in the child; false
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

// A program outside the suite writing the database at `path`: a child process opens it
// with SQLite alone (without the suite's file lock), sets a cache of a few pages, runs
// `sql` inside BEGIN EXCLUSIVE, so that changed pages already reach the file, and holds
// the transaction open until release() or destruction, which roll it back. held() is
// false when the child could not get that far.
class OutsideWriter {
public:
    OutsideWriter(const QString& path, const QString& sql);
    ~OutsideWriter();
    OutsideWriter(const OutsideWriter&) = delete;
    OutsideWriter& operator=(const OutsideWriter&) = delete;
    bool held() const { return held_; }
    void release();

private:
    int pid_ = -1;
    int toChild_ = -1;
    bool held_ = false;
};

// The two holds that keep a database from the suite past the busy timeout: a second
// connection opened as the programs open one, holding BEGIN EXCLUSIVE (ExclusiveHold); and
// a program outside the suite whose write transaction reached the file (OutsideWriter).
enum class BusyHold { BeginExclusive, OutsideWriter };
inline constexpr BusyHold kBusyHolds[] = {BusyHold::BeginExclusive, BusyHold::OutsideWriter};
const char* busyHoldName(BusyHold hold);

// Holds the database at `path` as `kind` says until release() or destruction. Released,
// the file holds the bytes it held before: the pages an outside writer left in it are
// rolled back from its hot journal at once (by opening the database), so that a test can
// compare the file byte for byte.
class HeldByAnotherProgram {
public:
    HeldByAnotherProgram(const QString& path, BusyHold kind);
    ~HeldByAnotherProgram();
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;
    bool held() const;
    void release();

private:
    QString path_;
    std::unique_ptr<ExclusiveHold> connection_;
    std::unique_ptr<OutsideWriter> outside_;
};

// Leaves a hot journal beside the database at `path`, as a program killed in the middle
// of a write does: a child process runs `sql` inside a transaction with a cache of a few
// pages (so the journal and changed pages reach the disk) and ends without committing.
// Throws when no journal was left.
void leaveHotJournal(const QString& path, const QString& sql);

// Runs `sql` on the database at `path` in a child process, in one transaction, opened as
// the suite's programs open it (`throughSuite`: platform::Database with its file lock) or
// by SQLite alone without waiting; true when the child committed.
bool commitFromAnotherProcess(const QString& path, const QString& sql, bool throughSuite);

// Damages the table `table` of the database at `path` (closed by every connection of
// this process): its first page is overwritten, so that reading the table fails as on a
// damaged disk while the list of tables still reads. Throws when the table is not there.
void damageTable(const QString& path, const QString& table);

// Damages the list of tables of the database at `path` (closed by every connection of this
// process): its first page is overwritten after the file's header, so that the file is
// still a database of SQLite's but nothing of it can be read, its tables and columns
// included.
void damageTableList(const QString& path);

// Makes this process, for the rest of its life, meet every folder as one on a file system
// without unnamed temporary files (FAT drives, network shares): an open with O_TMPFILE
// fails as it fails there, so that a temporary file (a QSaveFile's) has its name from its
// first byte on. False when the process cannot be limited so. For a process that does
// nothing else afterwards: a child, or a driver that is killed.
bool withoutUnnamedTemporaryFiles();

// Sets the busy timeout of every database opened from now on in this process
// (milliseconds), for the length of a scope; the default comes back afterwards.
class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(int ms = 200);
    ~ShortBusyTimeout();

private:
    int previous_;
};

// The waits for another holder's lock that ran out of time on this thread since the
// object was made (platform::waitsRunOut): a window beside a holder gives up after one
// wait of the busy timeout, not one a step, on a machine of any load.
class WaitsRunOut {
public:
    WaitsRunOut() : start_(platform::waitsRunOut()) {}
    int count() const { return platform::waitsRunOut() - start_; }

private:
    int start_;
};

// Scripted answers that also run an action when the first message shows: a second
// program taking or leaving a database while the user reads the box.
class MessagesWithAction : public platform::ScriptedMessages {
public:
    std::function<void()> onFirst;
    platform::MessageAnswer show(const platform::Message& message) override
    {
        if (onFirst) {
            auto action = std::move(onFirst);
            onFirst = nullptr;
            action();
        }
        return ScriptedMessages::show(message);
    }
};

}  // namespace testsupport
