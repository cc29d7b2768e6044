#include "faults.h"

#include "platform/db.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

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
        auto size = db->prepare(QStringLiteral("PRAGMA page_size"));
        size.step();
        pageSize = size.integer(0);
    }
    QFile file(path);
    if (page < 2 || pageSize <= 0 || !file.open(QIODevice::ReadWrite) ||
        !file.seek((page - 1) * pageSize) ||
        file.write(QByteArray(int(pageSize), char(0xff))) != pageSize)
        throw std::runtime_error("cannot damage " + path.toStdString());
}

ShortBusyTimeout::ShortBusyTimeout(int ms) : previous_(platform::busyTimeoutMs())
{
    platform::setBusyTimeoutMs(ms);
}

ShortBusyTimeout::~ShortBusyTimeout()
{
    platform::setBusyTimeoutMs(previous_);
}

}  // namespace testsupport
