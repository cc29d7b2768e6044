// A database file copied as one consistent state, checked for damage, removed with its
// journals, or its contents replaced by another's in one transaction.
#pragma once

#include "platform/db.h"

#include <QString>

namespace platform {

// What a copy of a database came to.
enum class DatabaseCopy {
    Done,
    Busy,    // another connection or program holds the database; nothing was replaced
    Failed,  // unreadable, or the copy could not be written whole; nothing was replaced
};

// Whether the database of `db` fails SQLite's quick check (PRAGMA quick_check): a page
// overwritten or cut gives true. Throws DbError when the check cannot run for another
// reason (the database held by another program).
bool databaseDamaged(Database& db);
// The same for a database file, opened read-only for the check; one that cannot be
// checked (missing, held by another program) is not taken as damaged.
bool databaseFileDamaged(const QString& path);

// Copies the database of `source` to the file `to` as one consistent state: the bytes are
// read through SQLite's own file handle inside a read transaction (its shared lock keeps
// every writer from committing or spilling pages into the file meanwhile, and taking it
// rolls back a hot journal first), written to a temporary file beside `to`, synced and
// renamed over it. A database that fails its quick check in that transaction gives no
// copy (Failed): a damaged database never replaces an earlier sound copy. A leftover `to`-journal or -wal is removed first, so the copy never
// meets one. An open transaction of `source` is used as it stands (it must have written
// nothing); otherwise one is begun and ended here.
DatabaseCopy copyDatabase(Database& source, const QString& to);
// The same from the database file `from`, opened for the copy (with its shared lock).
DatabaseCopy copyDatabase(const QString& from, const QString& to,
                          Database::Mode mode = Database::Mode::ReadWrite);

// Removes a database file's leftover journals (-journal, -wal, -shm). False when one
// remains.
bool removeJournals(const QString& path);
// Removes a file and its leftover journals; false when any of them remains.
bool removeDatabaseFile(const QString& path);

// Replaces the whole contents of `target` by those of `source` through SQLite's online
// backup, in one journalled transaction of `target`: a failure or a kill leaves the old
// contents whole. `target` must hold an open transaction that has written nothing (the
// caller read under it): it is ended here, and the replacement is refused (Busy) when any
// other connection committed to the file since it began.
DatabaseCopy replaceDatabase(Database& target, Database& source);

}  // namespace platform
