#include "installer/search.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <new>

namespace installer {

QStringList driveRoots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    }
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
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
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

bool matchesPattern(const QString& fileName, const QString& pattern)
{
    if (pattern.isEmpty())
        return false;
    if (wildcard(pattern).match(fileName).hasMatch())
        return true;
    return pattern.size() > 4 && pattern.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) &&
           wildcard(pattern.chopped(4)).match(fileName).hasMatch();
}

int countMatchingFiles(const QString& folder, const QString& pattern)
{
    if (pattern.isEmpty())
        return 0;
    const QRegularExpression full = wildcard(pattern);
    const bool program = pattern.size() > 4 && pattern.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
    const QRegularExpression bare = wildcard(program ? pattern.chopped(4) : pattern);
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return int(std::count_if(files.begin(), files.end(), [&](const QString& name) {
        return full.match(name).hasMatch() || (program && bare.match(name).hasMatch());
    }));
}

QStringList subfolders(const QString& folder)
{
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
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

FolderSearch::End FolderSearch::run(const QString& start, const QString& pattern,
                                    const Hooks& hooks)
{
    pattern_ = pattern;
    hooks_ = &hooks;
    try {
        return walk(QDir::cleanPath(start)) ? End::Done : End::Stopped;
    } catch (const std::bad_alloc&) {
        return End::OutOfMemory;
    }
}

bool FolderSearch::walk(const QString& folder)
{
    if (hooks_->pump)
        hooks_->pump();
    if (hooks_->stopRequested && hooks_->stopRequested())
        return false;
    const QStringList below = subfolders(folder);
    for (auto it = below.crbegin(); it != below.crend(); ++it) {
        if (!canEnter(*it)) {
            // The folder is named that holds the one that could not be entered; the walk
            // goes on with its other subfolders.
            if (hooks_->enterFailed)
                hooks_->enterFailed(folder);
            continue;
        }
        if (!walk(*it))
            return false;
    }
    const int matches = countMatchingFiles(folder, pattern_);
    const QString entry = foundEntry(folder);
    for (int i = 0; i < matches; ++i) {
        if (hooks_->found)
            hooks_->found(entry);
    }
    return true;
}

}  // namespace installer
