#include "platform/filelock.h"

#include "platform/lock_wait.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using FileId = std::pair<unsigned long long, unsigned long long>;

// The process's one descriptor of a locked file and the locks taken through it.
struct OpenFile {
    int fd = -1;
    int shared = 0;
    bool exclusive = false;
};

std::mutex registryMutex;
std::map<FileId, OpenFile>& registry()
{
    static std::map<FileId, OpenFile> files;
    return files;
}

FileId idOf(const struct stat& st)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

int flockRetrying(int fd, int op)
{
    int rc;
    do {
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Closes the descriptor of a file no lock of the process uses any more.
void forgetIfUnused(std::map<FileId, OpenFile>::iterator it)
{
    if (it->second.shared > 0 || it->second.exclusive)
        return;
    ::close(it->second.fd);
    registry().erase(it);
}

}  // namespace

FileLock::FileLock(const QString& databasePath, Kind kind) : kind_(kind)
{
    attempt(databasePath);
}

FileLock::FileLock(const QString& databasePath, Kind kind, int waitMs) : kind_(kind)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    for (;;) {
        busy_ = false;
        attempt(databasePath);
        if (held_ || !busy_)
            return;
        if (Clock::now() >= deadline) {
            if (waitMs > 0)
                countWaitRunOut();
            return;
        }
        // The registry is not held while waiting: a holder in this process can let go.
        pauseBetweenTries(5);
    }
}

void FileLock::attempt(const QString& databasePath)
{
    const QByteArray path = QFile::encodeName(databasePath);
    std::lock_guard<std::mutex> guard(registryMutex);
    auto& files = registry();
    // A file replaced by a rename while the lock was being taken is tried again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat st;
        if (::stat(path.constData(), &st) != 0) {
            held_ = (errno == ENOENT && kind_ == Kind::Exclusive);
            return;
        }
        auto it = files.find(idOf(st));
        if (it == files.end()) {
            // Close-on-exec: a program started from here must not inherit (and keep) it.
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            struct stat opened;
            if (::fstat(fd, &opened) != 0 || idOf(opened) != idOf(st)) {
                ::close(fd);
                continue;
            }
            it = files.emplace(idOf(st), OpenFile{fd}).first;
        }
        OpenFile& file = it->second;
        if (file.exclusive || (kind_ == Kind::Exclusive && file.shared > 0)) {
            busy_ = true;
            return;
        }
        const bool alreadyLocked = kind_ == Kind::Shared && file.shared > 0;
        if (!alreadyLocked &&
            flockRetrying(file.fd, (kind_ == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
            busy_ = (errno == EWOULDBLOCK);
            forgetIfUnused(it);
            return;
        }
        // The holder of an exclusive lock may have renamed a new file over this one
        // just before letting go: the lock must be on the file the name shows now.
        struct stat now;
        if (::stat(path.constData(), &now) != 0 || idOf(now) != it->first) {
            if (!alreadyLocked)
                flockRetrying(file.fd, LOCK_UN);
            forgetIfUnused(it);
            continue;
        }
        if (kind_ == Kind::Shared)
            ++file.shared;
        else
            file.exclusive = true;
        file_ = it->first;
        registered_ = true;
        held_ = true;
        return;
    }
}

FileLock::~FileLock()
{
    if (!registered_)
        return;
    std::lock_guard<std::mutex> guard(registryMutex);
    auto it = registry().find(file_);
    if (it == registry().end())
        return;
    OpenFile& file = it->second;
    if (kind_ == Kind::Shared)
        --file.shared;
    else
        file.exclusive = false;
    if (file.shared == 0 && !file.exclusive) {
        flockRetrying(file.fd, LOCK_UN);
        forgetIfUnused(it);
    }
}

}  // namespace platform
