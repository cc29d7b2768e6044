// The program folder search and the start-folder lists: drives, matching files and the
// depth-first walk below a start folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace installer {

// The mounted volumes of this machine by their root folders ("drives"), sorted.
QStringList driveRoots();
// The drive of `path`: the root among `roots` that is the longest leading folder of it
// ("/" when none is).
QString driveOf(const QString& path, const QStringList& roots);

// Whether a file name matches a search pattern with the wildcards * and ?, without regard
// to case. A pattern that names a ".exe" program also matches the program's name without
// the suffix, which is how programs are named on this platform, and "*.*" matches names
// without an extension too.
bool matchesPattern(const QString& fileName, const QString& pattern);
// The files of `folder` whose names match `pattern`, and their number.
QStringList matchingFiles(const QString& folder, const QString& pattern);
int countMatchingFiles(const QString& folder, const QString& pattern);
// The subfolders of `folder` (links not followed), in the list's ascending order.
QStringList subfolders(const QString& folder);
// Whether the walk can enter and read `folder`.
bool canEnter(const QString& folder);

// The text of a found folder: its path ending with the folder separator.
QString foundEntry(const QString& folder);

// What the walk learns of a folder before it enters it.
struct FolderInfo {
    bool readable = false;  // its entries can be listed
    quint64 device = 0;     // the file system it lies on
};
// The folder as the system reports it.
FolderInfo inspectFolder(const QString& folder);
// How the walk inspects folders: inspectFolder unless replaced (tests fake unreadable
// folders and file-system boundaries this way). Returns the one replaced; an empty
// function puts inspectFolder back.
using FolderInspector = std::function<FolderInfo(const QString& folder)>;
FolderInspector setFolderInspector(FolderInspector inspector);

// Whether `folder` lies on a file system that the kernel makes up (proc, sysfs,
// devtmpfs, cgroup ...): no program is installed there.
bool onVirtualFileSystem(const QString& folder);

// The depth-first walk: subfolders from the last to the first, each walked to its end,
// a folder's own matches after everything below it. The walk stays on the file system of
// its start folder and walks nothing when that is a virtual one; a folder it cannot read
// is passed over and counted. Pending input is let run once for every folder entered; a
// stop asked for then ends the walk before that folder.
class FolderSearch {
public:
    enum class End { Done, Stopped, OutOfMemory };
    struct Hooks {
        std::function<void()> pump;                                // lets input run
        std::function<bool()> stopRequested;                       // checked after pump
        std::function<void(const QString& entry)> found;           // one call per match
    };
    End run(const QString& start, const QString& pattern, const Hooks& hooks);

    // The folders the walk could not read: how many, and the first of them.
    int unreadableCount() const { return unreadable_; }
    const QString& firstUnreadable() const { return firstUnreadable_; }

private:
    bool walk(const QString& folder);  // false: stop the walk
    bool readable(const QString& folder, const FolderInfo& info);
    QString pattern_;
    const Hooks* hooks_ = nullptr;
    FolderInspector inspect_;
    quint64 device_ = 0;
    int unreadable_ = 0;
    QString firstUnreadable_;
};

// The one message of a search that met folders it could not read: the first of them and
// their number.
QString unreadableFoldersText(const QString& first, int count);

}  // namespace installer
