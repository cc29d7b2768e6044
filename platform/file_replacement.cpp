#include "platform/file_replacement.h"

#include "platform/atomic_file.h"
#include "platform/filelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <optional>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Writes one replacement to its temporary file `temp` (a new file, never one that stands
// there or a link) and syncs it; the file keeps the mode of the one it replaces, with the
// execute bits added for a program. A file's temporary is named in the replacement's list
// before it is made, and the list's own bears a name the recovery knows, so that a
// recovery after a kill removes either.
bool writeTemporary(const QString& temp, const FileReplacement& replacement)
{
    // A folder in the file's place, or a file that may not be written (read-only,
    // immutable), cannot be replaced: refused before anything is made.
    const QByteArray path = QFile::encodeName(replacement.path);
    struct stat target {};
    if (::lstat(path.constData(), &target) == 0 &&
        (S_ISDIR(target.st_mode) || ::access(path.constData(), W_OK) != 0))
        return false;
    const int fd = ::open(QFile::encodeName(temp).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const char* data = replacement.bytes.constData();
    qint64 left = replacement.bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    struct stat info {};
    mode_t mode = 0;
    if (::stat(path.constData(), &info) == 0)
        mode = info.st_mode & 07777;
    else if (::fstat(fd, &info) == 0)
        mode = info.st_mode & 0777;
    else
        return false;
    if (replacement.executable)
        mode |= (mode & 0444) >> 2;
    if (::fchmod(fd, mode) != 0) {
        // A file system without modes of its own (FAT drives) gives every file the mode
        // of its mount; a program is refused only when that mode cannot run it.
        if (::fstat(fd, &info) != 0 || (replacement.executable && !(info.st_mode & S_IXUSR)))
            return false;
    }
    return ::fstat(fd, &info) == 0 && info.st_size == replacement.bytes.size() && ::fsync(fd) == 0;
}

bool existsNoFollow(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The suffix of a replacement's temporary: "<name>.~<pid>-<n>.new".
constexpr QLatin1StringView kTempSuffix(".new");

// A name beside `path` that is free now and not among `taken`: "<path>.~<pid>-<n>" for
// keeping the old file aside, with kTempSuffix for the new file's temporary.
QString freeKeptName(const QString& path, const std::set<QString>& taken,
                     QLatin1StringView suffix = QLatin1StringView())
{
    for (int n = 0; n < 100; ++n) {
        const QString kept = path + QStringLiteral(".~%1-%2").arg(::getpid()).arg(n) + suffix;
        if (!taken.count(kept) && !existsNoFollow(kept))
            return kept;
    }
    return QString();
}

// Keeps the old file under `kept` beside it: a second link to the same file where the
// file system allows it, else a copy with the same mode.
bool keepOldFile(const QString& path, const QString& kept)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(kept);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    struct stat info {};
    if (::stat(from.constData(), &info) != 0 || !copyFileAtomic(path, kept))
        return false;
    ::chmod(to.constData(), info.st_mode & 07777);  // as far as the file system keeps modes
    return true;
}

// The list of a replacement: its state on the first line, then one line a file: the file,
// the name its old file is kept under (empty when it had none) and the name of its new
// file's temporary, separated by tabs, all relative to the list's folder. Lists written
// before the temporaries were listed have no third name. Names with control characters
// are never listed.
constexpr QLatin1StringView kListReplacing("REPLACING");
constexpr QLatin1StringView kListDone("DONE");

struct ListEntry {
    QString target;
    QString kept;
    QString temp;
};

bool hasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// A name the list may hold: relative, clean, inside the list's folder.
bool isListedName(const QString& name)
{
    return !name.isEmpty() && !QDir::isAbsolutePath(name) && QDir::cleanPath(name) == name &&
           name != QLatin1String("..") && !name.startsWith(QLatin1String("../")) &&
           !hasControlCharacter(name);
}

// The kept name of `target` as this file writes it: "<target>.~<pid>-<n>".
bool isKeptNameOf(const QString& kept, const QString& target)
{
    const QString prefix = target + QLatin1String(".~");
    if (!kept.startsWith(prefix))
        return false;
    const QStringList numbers = kept.mid(prefix.size()).split(u'-');
    if (numbers.size() != 2)
        return false;
    for (const QString& number : numbers) {
        if (number.isEmpty())
            return false;
        for (QChar c : number)
            if (!c.isDigit() || c.unicode() > 0x7f)
                return false;
    }
    return true;
}

// The temporary name of `target` as this file writes it: "<target>.~<pid>-<n>.new".
bool isTempNameOf(const QString& temp, const QString& target)
{
    return temp.endsWith(kTempSuffix) && isKeptNameOf(temp.chopped(kTempSuffix.size()), target);
}

QByteArray listBytes(QLatin1StringView state, const std::vector<ListEntry>& entries)
{
    QString text = state + QLatin1Char('\n');
    for (const ListEntry& entry : entries)
        text += entry.target + QLatin1Char('\t') + entry.kept + QLatin1Char('\t') + entry.temp +
                QLatin1Char('\n');
    return text.toUtf8();
}

// Writes the list through its own temporary beside it, "<list>.~<pid>-<n>.new", synced and
// renamed over it: a kill at any moment leaves the old list or the new one whole, and at
// most a temporary that the next recovery knows by its name and removes.
bool writeList(const QString& listPath, const QByteArray& bytes)
{
    const QString temp = freeKeptName(listPath, {}, kTempSuffix);
    if (temp.isEmpty())
        return false;
    if (!writeTemporary(temp, {listPath, bytes}) ||
        ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(listPath).constData()) != 0) {
        ::unlink(QFile::encodeName(temp).constData());
        return false;
    }
    syncFolder(QFileInfo(listPath).absolutePath());
    return true;
}

// The list's own temporaries in its folder ("<list>.~<pid>-<n>.new"), by their names in
// it. False when the folder cannot be read; a missing folder holds none.
bool listTemporaries(const QString& listPath, QStringList& found)
{
    const QFileInfo list(listPath);
    const QString listName = list.fileName();
    DIR* folder = ::opendir(QFile::encodeName(list.absolutePath()).constData());
    if (!folder)
        return errno == ENOENT;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (isTempNameOf(name, listName))
            found.append(name);
        errno = 0;
    }
    const bool read = errno == 0;
    ::closedir(folder);
    return read;
}

bool readList(const QString& listPath, bool& done, std::vector<ListEntry>& entries)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || !text.endsWith(u'\n'))
        return false;  // a list is written whole or not at all: anything else is not ours
    QStringList lines = text.split(u'\n');
    lines.removeLast();
    if (lines.isEmpty() || (lines.front() != kListReplacing && lines.front() != kListDone))
        return false;
    done = lines.front() == kListDone;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(u'\t');
        if (parts.size() < 2 || parts.size() > 3 || !isListedName(parts[0]) ||
            !(parts[1].isEmpty() || (isListedName(parts[1]) && isKeptNameOf(parts[1], parts[0]))))
            return false;
        const QString temp = parts.size() == 3 ? parts[2] : QString();
        if (!temp.isEmpty() && !(isListedName(temp) && isTempNameOf(temp, parts[0])))
            return false;
        entries.push_back({parts[0], parts[1], temp});
    }
    return true;
}

// Opens the folder that holds the last part of `relative` (a clean relative name), going
// down from `folder` one part at a time without following a link: -1 with errno ELOOP or
// ENOTDIR when a part on the way is a link or no folder, ENOENT when one is missing.
int openFolderOf(const QString& folder, const QString& relative)
{
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const QStringList parts = relative.split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return -1;
        }
        fd = next;
    }
    return fd;
}

struct FolderHandle {
    int fd = -1;
    ~FolderHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool existsIn(int folderFd, const QByteArray& leaf)
{
    struct stat info {};
    return ::fstatat(folderFd, leaf.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

void syncFoldersOf(const QStringList& paths)
{
    std::set<QString> folders;
    for (const QString& path : paths)
        folders.insert(QFileInfo(path).absolutePath());
    for (const QString& folder : folders)
        syncFolder(folder);
}

// Removes the temporaries of the list a kill left, then finishes or undoes the replacement
// that the list names; the caller holds the folder's lock. Every name is reached from the list's folder without following a link: a list
// naming a file through a link (to a folder elsewhere, or back into this one) is refused
// whole before anything is touched, and the last part, a link or not, is itself what is
// removed or renamed.
RecoveryResult recoverLocked(const QString& listPath)
{
    // A temporary of the list is left only by a kill while the list was written: nobody
    // writes it now that the folder's lock is held.
    QStringList listTemps;
    if (!listTemporaries(listPath, listTemps))
        return RecoveryResult::Failed;
    const QString base = QFileInfo(listPath).absolutePath();
    for (const QString& temp : listTemps)
        if (::unlink(QFile::encodeName(base + QLatin1Char('/') + temp).constData()) != 0 && errno != ENOENT)
            return RecoveryResult::Failed;
    if (!existsNoFollow(listPath)) {
        if (listTemps.isEmpty())
            return RecoveryResult::Nothing;
        syncFolder(base);
        return RecoveryResult::Recovered;
    }
    bool done = false;
    std::vector<ListEntry> entries;
    if (!readList(listPath, done, entries))
        return RecoveryResult::Failed;
    const QString folder = base + QLatin1Char('/');
    for (const ListEntry& entry : entries) {
        FolderHandle parent{openFolderOf(base, entry.target)};
        if (parent.fd < 0 && errno != ENOENT)
            return RecoveryResult::Failed;
    }
    bool failed = false;
    QStringList touched;
    // Undone latest first, as a failed rename puts the files back.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        touched.append(folder + it->target);
        FolderHandle parent{openFolderOf(base, it->target)};
        if (parent.fd < 0) {
            // A folder on the way is gone: nothing of the entry is left in it, unless the
            // old file waits there to be put back.
            if (errno != ENOENT || (!done && !it->kept.isEmpty() && existsNoFollow(folder + it->kept)))
                failed = true;
            continue;
        }
        const QByteArray target = QFile::encodeName(QFileInfo(it->target).fileName());
        const QByteArray kept =
            it->kept.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(it->kept).fileName());
        // A temporary the kill left unrenamed holds no file of either state.
        if (!it->temp.isEmpty() &&
            ::unlinkat(parent.fd, QFile::encodeName(QFileInfo(it->temp).fileName()).constData(), 0) != 0 &&
            errno != ENOENT)
            failed = true;
        if (done) {
            if (!kept.isEmpty() && ::unlinkat(parent.fd, kept.constData(), 0) != 0 && errno != ENOENT)
                failed = true;
            continue;
        }
        if (kept.isEmpty()) {
            // The file had no old one: whatever stands in its place is the new file.
            if (::unlinkat(parent.fd, target.constData(), 0) != 0 && errno != ENOENT)
                failed = true;
            continue;
        }
        // No kept file: the old file was never set aside, so it was never replaced.
        if (!existsIn(parent.fd, kept))
            continue;
        if (::renameat(parent.fd, kept.constData(), parent.fd, target.constData()) != 0) {
            failed = true;
            continue;
        }
        // A rename between two links of one file (never replaced) leaves both.
        if (existsIn(parent.fd, kept) && ::unlinkat(parent.fd, kept.constData(), 0) != 0)
            failed = true;
    }
    syncFoldersOf(touched);
    if (failed)
        return RecoveryResult::Failed;
    if (::unlink(QFile::encodeName(listPath).constData()) != 0 && errno != ENOENT)
        return RecoveryResult::Failed;
    syncFolder(base);
    return RecoveryResult::Recovered;
}

}  // namespace

bool noLinkOnTheWay(const QString& folder, const QString& relative)
{
    FolderHandle parent{openFolderOf(folder, relative)};
    return parent.fd >= 0 || errno == ENOENT;
}

RecoveryResult recoverFileReplacement(const QString& listPath)
{
    QStringList listTemps;
    if (!existsNoFollow(listPath) && listTemporaries(listPath, listTemps) && listTemps.isEmpty())
        return RecoveryResult::Nothing;
    FileLock lock(QFileInfo(listPath).absolutePath(), FileLock::Kind::Exclusive);
    if (!lock.held())
        return lock.busy() ? RecoveryResult::Busy : RecoveryResult::Failed;
    return recoverLocked(listPath);
}

ReplacementOutcome replaceFilesTogether(const std::vector<FileReplacement>& files,
                                        const QString& listPath)
{
    ReplacementOutcome outcome;
    const int count = int(files.size());
    const bool listed = !listPath.isEmpty();
    auto refuse = [&](int index) {
        outcome.stage = ReplacementOutcome::Stage::Write;
        outcome.failedIndex = index;
        return outcome;
    };

    // The folder of the list is held for the whole replacement; a replacement an earlier
    // program left cut short is finished or undone first.
    std::optional<FileLock> lock;
    std::vector<ListEntry> entries(files.size());
    QString listFolder;
    if (listed) {
        listFolder = QFileInfo(listPath).absolutePath();
        // The list, or a name the recovery takes for its temporary, is no file of the set,
        // and the recovery reaches each file without a link.
        const QString listName = QFileInfo(listPath).fileName();
        const QDir base(listFolder);
        for (int i = 0; i < count; ++i) {
            entries[i].target = base.relativeFilePath(QFileInfo(files[i].path).absoluteFilePath());
            if (!isListedName(entries[i].target) || !noLinkOnTheWay(listFolder, entries[i].target) ||
                entries[i].target.compare(listName, Qt::CaseInsensitive) == 0 ||
                isTempNameOf(entries[i].target, listName))
                return refuse(i);
        }
        lock.emplace(listFolder, FileLock::Kind::Exclusive);
        if (!lock->held() || recoverLocked(listPath) == RecoveryResult::Failed)
            return refuse(-1);
    }

    // The names: each file's temporary beside it, and where its old file is kept aside.
    std::vector<QString> temps(files.size());
    std::vector<QString> kept(files.size());
    std::set<QString> taken;
    for (int i = 0; i < count; ++i) {
        temps[i] = freeKeptName(files[i].path, taken, kTempSuffix);
        if (temps[i].isEmpty())
            return refuse(i);
        taken.insert(temps[i]);
        if (listed)
            entries[i].temp = entries[i].target + temps[i].mid(files[i].path.size());
        if (!existsNoFollow(files[i].path))
            continue;
        kept[i] = freeKeptName(files[i].path, taken);
        if (kept[i].isEmpty())
            return refuse(i);
        taken.insert(kept[i]);
        if (listed)
            entries[i].kept = entries[i].target + kept[i].mid(files[i].path.size());
    }
    auto removeList = [&] {
        if (listed && ::unlink(QFile::encodeName(listPath).constData()) == 0)
            syncFolder(listFolder);
    };
    auto dropTemps = [&](int from) {
        for (int i = from; i < count; ++i)
            ::unlink(QFile::encodeName(temps[i]).constData());
    };
    // Listed before the first temporary is made: a kill from here on leaves nothing that
    // the next recovery does not remove or put back.
    if (listed && !writeList(listPath, listBytes(kListReplacing, entries)))
        return refuse(-1);

    // Every file written and synced beside its place; a failure discards the temporaries.
    for (int i = 0; i < count; ++i) {
        if (!writeTemporary(temps[i], files[i])) {
            dropTemps(0);
            removeList();
            return refuse(i);
        }
    }

    // The old files kept aside until every rename has been done.
    auto dropKept = [&](int from) {
        for (int i = from; i < count; ++i) {
            if (!kept[i].isEmpty())
                ::unlink(QFile::encodeName(kept[i]).constData());
        }
    };
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(files[i].path);
        if (!kept[i].isEmpty() && !keepOldFile(files[i].path, kept[i])) {
            // Only the ones made so far exist; an unmade name is free.
            for (int j = 0; j < i; ++j)
                if (!kept[j].isEmpty())
                    ::unlink(QFile::encodeName(kept[j]).constData());
            dropTemps(0);
            removeList();
            return refuse(i);
        }
    }
    syncFoldersOf(paths);

    for (int i = 0; i < count; ++i) {
        if (::rename(QFile::encodeName(temps[i]).constData(), QFile::encodeName(files[i].path).constData()) == 0)
            continue;
        // Put back, latest first, what the earlier renames replaced.
        outcome.stage = ReplacementOutcome::Stage::Rename;
        outcome.failedIndex = i;
        dropTemps(i);
        for (int j = i - 1; j >= 0; --j) {
            const QByteArray target = QFile::encodeName(files[j].path);
            bool restored;
            if (kept[j].isEmpty())
                restored = ::unlink(target.constData()) == 0 || errno == ENOENT;
            else
                restored = ::rename(QFile::encodeName(kept[j]).constData(), target.constData()) == 0;
            if (restored) {
                // A rename between two links of one file leaves both: the kept one goes.
                if (!kept[j].isEmpty())
                    ::unlink(QFile::encodeName(kept[j]).constData());
                kept[j].clear();
            } else {
                outcome.notRestored.append(files[j].path);
                if (!kept[j].isEmpty())
                    outcome.keptCopies.append(kept[j]);
                kept[j].clear();  // left for the user to put back
            }
        }
        dropKept(i);
        syncFoldersOf(paths);
        // What could not be put back stays listed: the next recovery tries again.
        if (outcome.notRestored.isEmpty())
            removeList();
        return outcome;
    }
    syncFoldersOf(paths);
    // Every file is new: from here on a recovery finishes the replacement. Should the mark
    // not be written, the list goes at once, before any kept file.
    if (listed && !writeList(listPath, listBytes(kListDone, entries)))
        removeList();
    dropKept(0);
    syncFoldersOf(paths);
    removeList();
    return outcome;
}

}  // namespace platform
