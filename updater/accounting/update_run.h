// The two operations that every updater window offers for its database: the test that
// tells whether the live database still lacks the current structure, and the update
// that migrates it into a fresh copy of its template. No widgets here; the windows only
// call these with their profile.
#pragma once

#include "common/migrate.h"
#include "updater/accounting/update_state.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace platform {
class Database;
}

namespace updater {

// What only the current structure has. With `field` empty the table only has to be there;
// otherwise the table must have `field`, and the field's declared kind must take `value`.
struct UpdateProbe {
    QString table;
    QString field;
    QVariant value;
};

// Everything one updater window varies.
struct UpdaterProfile {
    common::MigrationProfile migration;
    UpdateProbe probe;
    QString messageTitle;          // title of the test's message and of the closing message
    QString fileNameInMessage;     // the live file as the needs-update message names it
    bool setsTestDone = false;     // the commercial and enterprise windows' tests
    bool silentInUse = false;      // a failed replacement ends without a message
    bool unloadsAtEnd = false;     // the window closes after a completed update
    // Optional: told once a completed update's done message was shown, before the closing
    // message (the first enterprise window's last caption).
    std::function<void()> doneShown;
    // Whether a database already of the current structure still lacks what the migration's
    // own after-step (`migration.afterCopy`) adds (a database another window brought to the
    // structure without it), read on the test's own read-only connection of the live
    // database. The test then finds the update needed, and the update runs that step alone.
    // It throws when the database cannot be read: the test then fails.
    std::function<bool(platform::Database& live)> afterStepOwed;
};

// Message texts shared by the updater windows.
inline constexpr const char* kUpToDateText = "Baza de date este modificata conform acestor cerinte.";
inline constexpr const char* kNoTestText = "Nu a fost facut testul!!! sau nu este nevoie de update.";
inline constexpr const char* kAllOkText = "Totul este OK . ";
QString NeedsUpdateText(const QString& fileName);

// What the live database's description says of a probe.
enum class ProbeResult {
    Passes,      // the database has the table, and the field that takes the value
    Fails,       // no file, a file that is no database, or the table or the field missing
                 // or refusing the value
    Busy,        // another program held the database past the busy timeout: nothing is known
    Unreadable,  // a database whose description could not be read (a damaged page, an I/O
                 // error): nothing is known of its structure
};

// Reads the probe from the live database's own description (its tables, not its views;
// their columns and what their declared kinds refuse), never from a write: a program that
// reads or writes the database meanwhile is never taken for a missing structure. Opens the
// database read-only and never changes it, its header included. When the probe passes,
// `owed` (optional: a profile's afterStepOwed) is asked on the same connection: true fails
// the probe, a read of it that fails tells nothing (Busy or Unreadable).
ProbeResult ReadProbe(const QString& workingFolder, const QString& liveFile,
                      const UpdateProbe& probe,
                      const std::function<bool(platform::Database&)>& owed = {});

// The test: sets the flags from the probe (and the profile's owed after-step) and shows
// its one message. A database another program holds gives the "not exclusive" message,
// one that cannot be read the failure message ("OPERATIUNE ESUATA"); either leaves the
// flags as they were: nothing was found.
void TestUpdateNeeded(const QString& workingFolder, const UpdaterProfile& profile,
                      UpdaterState& state);

enum class UpdateResult {
    NotRun,     // no test found the update needed: only the closing message
    Abandoned,  // the migration did not replace the live database (its after-step failed
                // included), or the after-step run alone failed; the flag stays 1
    Completed,  // the live database was replaced; the window closes when its profile says so
};

// The update: migrates only when the latest test found it needed, shows the migration's
// messages and the closing message, and clears the flag unless the migration was abandoned.
// A profile with an after-step of its own whose probe passes at the press is not migrated:
// that step runs alone, then the done and closing messages; when another program holds the
// database at the press, the update is abandoned as a migration of a database in use.
UpdateResult ExecuteUpdate(const QString& workingFolder, const UpdaterProfile& profile,
                           UpdaterState& state);

}  // namespace updater
