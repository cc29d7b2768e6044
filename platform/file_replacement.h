// Replacing a set of files whole or not at all, with a list beside them that lets the next
// run finish or undo a replacement a kill cut short.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// True when no folder on the way from `folder` down to the last part of `relative` (a
// clean relative name) is a link: each is a real folder of its parent, or missing.
bool noLinkOnTheWay(const QString& folder, const QString& relative);

// One file of a set replaced together.
struct FileReplacement {
    QString path;
    QByteArray bytes;
    // Gives the file the execute bits wherever it can be read (a program); a file that
    // replaces an executable one keeps its bits in any case.
    bool executable = false;
};

struct ReplacementOutcome {
    enum class Stage { Done, Write, Rename };
    Stage stage = Stage::Done;
    int failedIndex = -1;     // the replacement that could not be written or renamed
    QStringList notRestored;  // files a failed rename left new, or missing
    QStringList keptCopies;   // where the old contents of those files were kept
    bool ok() const { return stage == Stage::Done; }
};

// Replaces a set of files whole or not at all: every file is written to a temporary file
// beside it ("<name>.~<pid>-<n>.new", a new file) and synced first; only when all are written are they renamed into place, the
// old files kept aside (as "<name>.~<pid>-<n>") until the last rename. A failed write
// removes the temporaries and leaves every file as it was; a failed rename puts back what
// was already replaced and names what could not be put back (its old contents stay in a
// kept copy).
//
// With `listPath`, the replacement also survives a kill: under an exclusive lock on the
// list's folder it first finishes or undoes a replacement that an earlier list names
// (recoverFileReplacement), then writes the list of what it is about to replace (each file
// relative to the list's folder, with the names of its temporary and of its kept old
// file) before the first temporary is made, marks the list done after the last rename, and
// removes it once the kept files are gone. The list is written through its own temporary,
// "<list>.~<pid>-<n>.new", which the recovery knows by that name. The files must lie in the
// list's folder or below it, reached without a link on the way, and none of them may be the
// list itself (its name matched without regard to case) or bear the name of its temporary:
// such a set is refused before anything is written.
ReplacementOutcome replaceFilesTogether(const std::vector<FileReplacement>& files,
                                        const QString& listPath = QString());

enum class RecoveryResult {
    Nothing,    // no list and no temporary of it: no replacement was cut short
    Recovered,  // the cut-short replacement was finished or undone, the list and its
                // temporaries removed
    Busy,       // a replacement into the folder is running in another program
    Failed,     // the list or its folder cannot be read, the list names a file outside
                // its folder or one reached through a link, or a file could not be put
                // back: the list stays for the next try
};

// Finishes a replacement whose list is marked done (removes the kept old files) or undoes
// one cut short before (every kept old file renamed back into its place, every file that
// had none removed), so that the folder holds the old set or the new set whole; then
// removes the list. A temporary of the list that a kill left while the list was written
// is removed too, with or without a list. Takes the folder's lock without waiting.
RecoveryResult recoverFileReplacement(const QString& listPath);

}  // namespace platform
