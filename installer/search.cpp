/*
 * Finds the folders that hold files matching a wildcard pattern, and lists the drives to start
 * from. FolderSearch::run resets its counters, takes the inspector replacement set by
 * setFolderInspector (or inspectFolder when none is set), and walks depth-first from the cleaned
 * start folder. The recursion shares pattern_, hooks_, inspect_ and device_, so run must set them
 * before walk starts. A folder on another device is skipped, an unreadable one is skipped and
 * counted, and running out of memory anywhere in the walk ends it with OutOfMemory.
 */
#include "installer/search.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <new>

#include <dirent.h>
#include <sys/stat.h>

namespace installer {

QStringList driveRoots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    }
    // "/" is always added, so the list is never empty and driveOf always has a root to fall back
    // on.
    if (!roots.contains(QStringLiteral("/")))
        roots.append(QStringLiteral("/"));
    roots.sort();
    return roots;
}

QString driveOf(const QString& path, const QStringList& roots)
{
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        // The trailing separator keeps "/mnt/usbx" from counting as lying on the root "/mnt/usb".
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        // Longest root wins: with roots "/" and "/mnt/usb", the path "/mnt/usb/app" gives
        // "/mnt/usb", since 8 characters beat the 1 of "/".
        if ((cleaned == root || cleaned.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best;
}

namespace {

QRegularExpression wildcard(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

namespace {

// The second form of a pattern that also matches: a ".exe" program without its suffix,
// and a name without extension for a pattern ending in ".*" (as "*.*" matches every file).
QString alternativePattern(const QString& pattern)
{
    // The size checks keep a bare ".exe" or ".*" from giving an empty second form, and an empty
    // alternative means there is no second form. For example, "app.exe" also gives "app", and
    // "*.*" also gives "*".
    if (pattern.size() > 4 && pattern.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return pattern.chopped(4);
    if (pattern.size() > 2 && pattern.endsWith(QLatin1String(".*")))
        return pattern.chopped(2);
    return QString();
}

class PatternMatcher {
public:
    explicit PatternMatcher(const QString& pattern)
        : full_(wildcard(pattern)), alternative_(alternativePattern(pattern))
    {
        if (!alternative_.isEmpty())
            other_ = wildcard(alternative_);
    }
    bool matches(const QString& name) const
    {
        // When alternative_ is empty, other_ is left default-constructed and is never consulted.
        return full_.match(name).hasMatch() ||
               (!alternative_.isEmpty() && other_.match(name).hasMatch());
    }

private:
    QRegularExpression full_;
    QString alternative_;
    QRegularExpression other_;
};

}  // namespace

bool matchesPattern(const QString& fileName, const QString& pattern)
{
    return !pattern.isEmpty() && PatternMatcher(pattern).matches(fileName);
}

QStringList matchingFiles(const QString& folder, const QString& pattern)
{
    if (pattern.isEmpty())
        return {};
    const PatternMatcher matcher(pattern);
    // Hidden and System are included, so dot-files and special entries can match too.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.removeIf([&](const QString& name) { return !matcher.matches(name); });
    return files;
}

int countMatchingFiles(const QString& folder, const QString& pattern)
{
    return int(matchingFiles(folder, pattern).size());
}

QStringList subfolders(const QString& folder)
{
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    // Case-insensitive locale order. The walk goes through this list from its end.
    std::sort(names.begin(), names.end(), order);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

bool canEnter(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString foundEntry(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

FolderInfo inspectFolder(const QString& folder)
{
    FolderInfo info;
    const QByteArray path = QFile::encodeName(folder);
    // stat follows links. When stat fails or the path is not a folder, readable stays false and
    // device stays 0.
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return info;
    info.device = quint64(status.st_dev);
    // The folder counts as readable only when it can actually be opened for listing.
    if (DIR* dir = ::opendir(path.constData())) {
        info.readable = true;
        ::closedir(dir);
    }
    return info;
}

namespace {

FolderInspector& inspector()
{
    // Starts empty, and run treats empty as "use inspectFolder".
    static FolderInspector current;
    return current;
}

}  // namespace

FolderInspector setFolderInspector(FolderInspector replacement)
{
    // The previous inspector is returned even when it is empty, so a caller can put back exactly
    // what was there.
    FolderInspector previous = std::move(inspector());
    inspector() = std::move(replacement);
    return previous;
}

bool onVirtualFileSystem(const QString& folder)
{
    static const QSet<QByteArray> kinds = {
        "proc",     "sysfs",     "devtmpfs",  "devpts",     "cgroup",   "cgroup2",
        "debugfs",  "tracefs",   "securityfs", "pstore",    "bpf",      "configfs",
        "fusectl",  "mqueue",    "hugetlbfs", "autofs",     "binfmt_misc", "efivarfs",
        "selinuxfs", "rpc_pipefs", "nsfs",
    };
    // The type is that of the mount holding the folder, compared against the list above.
    return kinds.contains(QStorageInfo(folder).fileSystemType());
}

FolderSearch::End FolderSearch::run(const QString& start, const QString& pattern,
                                    const Hooks& hooks)
{
    pattern_ = pattern;
    hooks_ = &hooks;
    // The inspector is fixed at the start of each run, so a replacement set during a walk takes
    // effect only on the next run.
    inspect_ = inspector() ? inspector() : FolderInspector(&inspectFolder);
    unreadable_ = 0;
    firstUnreadable_.clear();
    const QString folder = QDir::cleanPath(start);
    try {
        const FolderInfo info = inspect_(folder);
        // An unreadable start folder becomes the first unreadable folder, and the run ends Done
        // with nothing found.
        if (!readable(folder, info))
            return End::Done;
        if (onVirtualFileSystem(folder))
            return End::Done;
        device_ = info.device;
        return walk(folder) ? End::Done : End::Stopped;
    } catch (const std::bad_alloc&) {
        return End::OutOfMemory;
    }
}

bool FolderSearch::readable(const QString& folder, const FolderInfo& info)
{
    if (info.readable)
        return true;
    // The post-increment records the path only when the count was still 0.
    if (unreadable_++ == 0)
        firstUnreadable_ = folder;
    return false;
}

bool FolderSearch::walk(const QString& folder)
{
    if (hooks_->pump)
        hooks_->pump();
    if (hooks_->stopRequested && hooks_->stopRequested())
        return false;
    const QStringList below = subfolders(folder);
    // Subfolders are walked from the last in sorted order to the first.
    for (auto it = below.crbegin(); it != below.crend(); ++it) {
        const FolderInfo info = inspect_(*it);
        // Another file system mounted here (another drive, or one the kernel makes up
        // such as /proc) is not walked; a folder that cannot be read is counted.
        if (!readable(*it, info) || info.device != device_)
            continue;
        if (!walk(*it))
            return false;
    }
    // Matches are reported only after everything below, with one found call per matching file,
    // each time with the same folder entry.
    const int matches = countMatchingFiles(folder, pattern_);
    const QString entry = foundEntry(folder);
    for (int i = 0; i < matches; ++i) {
        if (hooks_->found)
            hooks_->found(entry);
    }
    return true;
}

QString unreadableFoldersText(const QString& first, int count)
{
    return QStringLiteral("Update raporteaza o eroare de sistem in directorul ") + first +
           QStringLiteral(". Directoare care nu au putut fi citite: ") + QString::number(count) +
           QLatin1Char('.');
}

}  // namespace installer
