#include "faults.h"

#include "platform/db.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool withoutUnnamedTemporaryFiles()
{
#if defined(__x86_64__)
    constexpr __u32 arch = AUDIT_ARCH_X86_64;
    constexpr __u32 openNr = __NR_open;
#elif defined(__aarch64__)
    constexpr __u32 arch = AUDIT_ARCH_AARCH64;
    constexpr __u32 openNr = __NR_openat;  // no open of its own
#else
    return false;
#endif
    // A filter on the opens: the flags of openat (its third argument) or of open (its
    // second), their low word holding __O_TMPFILE, refused with EOPNOTSUPP as a file system
    // without unnamed files refuses them; every other call goes through.
    constexpr __u32 unnamedFlag = 020000000;  // the kernel's __O_TMPFILE, without O_DIRECTORY
    constexpr __u32 lowWordOf2 = offsetof(seccomp_data, args[2]);
    constexpr __u32 lowWordOf1 = offsetof(seccomp_data, args[1]);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 0, 8),  // another architecture: allowed
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, lowWordOf2),
        BPF_JUMP(BPF_JMP | BPF_JA | BPF_K, 2, 0, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, openNr, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, lowWordOf1),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamedFlag, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool runWithFileSizeLimit(qint64 maxFileBytes, const std::function<bool()>& write)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        rlimit limit{rlim_t(maxFileBytes), rlim_t(maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool ok = false;
        try {
            ok = write();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ExclusiveHold::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::unique_ptr<platform::Database> db;
    bool released = false;
    std::thread timer;

    void release()
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (released)
            return;
        released = true;
        if (db) {
            sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            db.reset();
        }
        wake.notify_all();
    }
};

ExclusiveHold::ExclusiveHold(const QString& path, int forMs) : state_(std::make_shared<State>())
{
    // Opened as the programs open a database: another program holding it keeps its shared
    // lock on the file, and the connections of this process share one lock descriptor,
    // which must stay open while this connection holds its locks.
    try {
        state_->db = platform::Database::open(path);
        state_->db->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const platform::DbError&) {
        state_->db.reset();
        throw std::runtime_error("cannot hold the database " + path.toStdString());
    }
    if (forMs > 0) {
        auto state = state_;
        state_->timer = std::thread([state, forMs] {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->wake.wait_for(lock, std::chrono::milliseconds(forMs),
                                 [&] { return state->released; });
            lock.unlock();
            state->release();
        });
    }
}

ExclusiveHold::~ExclusiveHold()
{
    state_->release();
    if (state_->timer.joinable())
        state_->timer.join();
}

void ExclusiveHold::release()
{
    state_->release();
}

bool ExclusiveHold::held() const
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    return !state_->released;
}

namespace {

// Overwrites the bytes of the database's page `page` (1 for the first) from `from` on, as a
// damaged disk would leave them.
void overwritePage(const QString& path, qint64 page, qint64 pageSize, qint64 from = 0)
{
    QFile file(path);
    if (page < 1 || pageSize <= from || !file.open(QIODevice::ReadWrite) ||
        !file.seek((page - 1) * pageSize + from) ||
        file.write(QByteArray(int(pageSize - from), char(0xff))) != pageSize - from)
        throw std::runtime_error("cannot damage " + path.toStdString());
}

qint64 pageSizeOf(platform::Database& db)
{
    auto size = db.prepare(QStringLiteral("PRAGMA page_size"));
    size.step();
    return size.integer(0);
}

}  // namespace

void damageTable(const QString& path, const QString& table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        auto root = db->prepare(QStringLiteral(
            "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1"));
        root.bind(1, table);
        if (!root.step())
            throw std::runtime_error("no table " + table.toStdString());
        page = root.integer(0);
        pageSize = pageSizeOf(*db);
    }
    if (page < 2)
        throw std::runtime_error("cannot damage " + path.toStdString());
    overwritePage(path, page, pageSize);
}

void damageTableList(const QString& path)
{
    qint64 pageSize = 0;
    {
        auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        pageSize = pageSizeOf(*db);
    }
    // The file's header (its first 100 bytes) stays: the file is still one of SQLite's.
    overwritePage(path, 1, pageSize, 100);
}

ShortBusyTimeout::ShortBusyTimeout(int ms) : previous_(platform::busyTimeoutMs())
{
    platform::setBusyTimeoutMs(ms);
}

ShortBusyTimeout::~ShortBusyTimeout()
{
    platform::setBusyTimeoutMs(previous_);
}

namespace {

int waitChild(pid_t pid)
{
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: opens `path` with SQLite alone and runs `sql` after BEGIN `how` with a cache
// of a few pages; false when any of it fails.
bool rawWrite(const QString& path, const QString& sql, const char* how, int busyMs)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db, busyMs);
    const QByteArray script = QByteArray("PRAGMA cache_size=10; BEGIN ") + how + "; " +
                              sql.toUtf8();
    return sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

OutsideWriter::OutsideWriter(const QString& path, const QString& sql)
{
    int ready[2];
    int go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        const char answer = rawWrite(path, sql, "EXCLUSIVE", 0) ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        char end;
        (void)!::read(go[0], &end, 1);  // until told, or the parent is gone
        ::_exit(0);  // the transaction dies with the process, rolled back by the next opener
    }
    ::close(ready[1]);
    ::close(go[0]);
    pid_ = pid;
    toChild_ = go[1];
    char answer = 'n';
    held_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
}

OutsideWriter::~OutsideWriter()
{
    release();
}

void OutsideWriter::release()
{
    if (pid_ < 0)
        return;
    ::close(toChild_);
    waitChild(pid_);
    pid_ = -1;
    held_ = false;
}

const char* busyHoldName(BusyHold hold)
{
    switch (hold) {
    case BusyHold::BeginExclusive:
        return "a second connection holding BEGIN EXCLUSIVE";
    case BusyHold::OutsideWriter:
        return "a program outside the suite writing";
    }
    return "?";
}

HeldByAnotherProgram::HeldByAnotherProgram(const QString& path, BusyHold kind) : path_(path)
{
    if (kind == BusyHold::BeginExclusive) {
        connection_ = std::make_unique<ExclusiveHold>(path);
        return;
    }
    // A blob larger than the writer's cache: its pages go into the file before any commit.
    outside_ = std::make_unique<OutsideWriter>(
        path, QStringLiteral("CREATE TABLE OUTSIDE_WORK (X BLOB); "
                             "INSERT INTO OUTSIDE_WORK VALUES (zeroblob(200000))"));
}

HeldByAnotherProgram::~HeldByAnotherProgram()
{
    try {
        release();
    } catch (const std::exception&) {
        // A test that released it itself has seen the failure.
    }
}

bool HeldByAnotherProgram::held() const
{
    return connection_ ? connection_->held() : outside_ && outside_->held();
}

void HeldByAnotherProgram::release()
{
    if (connection_)
        connection_->release();
    if (outside_ && outside_->held()) {
        outside_->release();
        // The first reader rolls the hot journal back.
        platform::Database::open(path_)->exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
}

void leaveHotJournal(const QString& path, const QString& sql)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0)
        ::_exit(rawWrite(path, sql, "IMMEDIATE", 0) ? 0 : 1);
    if (waitChild(pid) != 0 || QFile(path + "-journal").size() == 0)
        throw std::runtime_error("no hot journal left");
}

bool commitFromAnotherProcess(const QString& path, const QString& sql, bool throughSuite)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        bool ok = false;
        if (throughSuite) {
            try {
                auto db = platform::Database::open(path);
                platform::Transaction transaction(*db);
                db->exec(sql);
                transaction.commit();
                ok = true;
            } catch (...) {
                ok = false;
            }
        } else {
            sqlite3* db = nullptr;
            ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                                 nullptr) == SQLITE_OK &&
                 sqlite3_exec(db, ("BEGIN IMMEDIATE; " + sql + "; COMMIT").toUtf8().constData(),
                              nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        ::_exit(ok ? 0 : 1);
    }
    return waitChild(pid) == 0;
}

}  // namespace testsupport
