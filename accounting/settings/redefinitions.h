// Database copies and removals: a copy of TALMER.MDB into a folder under the day's date,
// and, only once that copy is made, the replacement of TALMER.MDB by its template or the
// removal of one archived year.
#pragma once

#include <QDate>
#include <QString>

namespace talmer {

// The folder text as typed, "/", the day as dd-mm-yyyy and ".mdb"
// ("/media/SALV" on 5 March 2009 gives "/media/SALV/05-03-2009.mdb").
QString BackupPath(const QString& folderText, const QDate& day);

// Whether `path` is a copy made before a reset or a year removal: one left read-only.
// Start-up's daily copies never replace it.
bool IsKeptCopy(const QString& path);

enum class RedefinitionResult {
    Done,
    BackupFailed,  // the copy was not made; nothing deleted
    InUse,         // another program holds TALMER.MDB; nothing changed
    TemplateUnusable,  // TALMER.MCO is missing or no accounting database; nothing changed
    Failed,        // the work could not be done; TALMER.MDB as it was
};

// Copies TALMER.MDB to `backupPath` through SQLite (platform::copyDatabase: a temporary
// name beside it, renamed over an earlier copy of the same name, read-only or not).
// InUse when another program holds the database; BackupFailed when no complete copy was
// made.
RedefinitionResult MakeBackupCopy(const QString& workingFolder, const QString& backupPath);

// TALMER.MCO checked (a database holding the accounting tables), copy, then the contents
// of TALMER.MDB replaced by those of TALMER.MCO through SQLite, all under the exclusive
// file lock and one write transaction. The copy is left read-only: start-up's daily
// copies never replace a read-only copy.
RedefinitionResult ResetDatabase(const QString& workingFolder, const QString& backupPath);

// Copy (left read-only, as the reset's), then every row of arhiva and balanta whose DAT
// lies in the year (the box's text trimmed of blanks, compared with the four-digit year)
// deleted, the copy and the removal in one write transaction.
// The year box's range is checked before, with YearAccepted (archive_keys.h).
RedefinitionResult RemoveArchivedYear(const QString& workingFolder, const QString& backupPath,
                                      const QString& yearText);

}  // namespace talmer
