// Start-up logic of the accounting program: the single-instance mark in TASK.MCO, the
// daily copies of the database and the decimal-separator test on table RAP.
#pragma once

#include "accounting/startup/copy_folders.h"

#include <QDate>
#include <QString>

namespace talmer {

inline constexpr unsigned char kInstanceFree = 200;
inline constexpr unsigned char kInstanceBusy = 201;

// Takes the exclusive flock on TASK.MCO without waiting and keeps it until
// releaseInstanceLock or the end of the process, so a running program is always seen:
// refused while another program holds it. Holding it, the free mark, or a busy mark that
// no running program holds (left by a crash or a kill), is made the busy mark and the
// start goes on. A missing file is created empty and refused; an empty file or any other
// byte is refused, and the file is then left as it was. Returns true when the mark was
// taken.
bool takeInstanceLock(const QString& workingFolder);
// Writes the free mark into the first byte of TASK.MCO (created when missing) and lets
// the lock go; a mark another running program holds is left alone.
bool releaseInstanceLock(const QString& workingFolder);
// True while this process holds the instance lock of the folder.
bool holdsInstanceLock(const QString& workingFolder);

// Daily copies of TALMER.MDB named dd-mm-yyyy.mdb after `today`: one in VIEWs (made when
// missing) and one in each folder listed in C_salvari.txt (lines trimmed of blanks;
// blank lines skipped). Each copy goes to a temporary name and is renamed over the
// target; a read-only copy of the day (the copy made before a reset or a year removal) is kept instead.
// A database that fails its quick check is copied nowhere, so that no sound copy of the
// day is replaced by a damaged one: DatabaseDamaged, for the start-up to tell the user.
// A database another program holds past the busy timeout (or under its exclusive file
// lock) stops the copies at the first one that met it, so the start waits for it once:
// DatabaseInUse, nothing copied from then on and no earlier copy of the day replaced.
// Other failures are passed over.
enum class DailyCopies { Made, DatabaseDamaged, DatabaseInUse };
DailyCopies makeDailyCopies(const QString& workingFolder, const QDate& today);

enum class SeparatorTest { Passed, Mismatch, Failed, Busy };
// Takes the text "154,785.48" through the decimal symbol the program uses into the number
// RAP's NUMARD1 would store and compares it with 154785.48; then empties RAP. Whether the
// database is there with the table RAP (not a view) and its fields is read from its own
// description, through a read-only connection that changes nothing of the file (the
// database is opened for writing only to empty a RAP that holds rows), so another
// program reading it (KESTRA over a month) never fails the test: rows an earlier program
// left in RAP stay for the next start while such a program keeps RAP from being emptied.
// Failed when TALMER.MDB is missing, is no database, or lacks RAP or a field of it; Busy
// when another program held the database past the busy timeout, so that nothing could be
// read.
SeparatorTest runSeparatorTest(const QString& workingFolder);

// True when the chart of accounts file can be opened for reading.
bool chartPresent(const QString& workingFolder);

}  // namespace talmer
