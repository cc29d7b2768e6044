// The accounting database refresh (REFRESH of the settings menu) and the template test
// that comes before the database copies and removals window.
#pragma once

#include <QString>

namespace talmer {

// Migrates TALMER.MDB into a fresh copy of TALMER.MCO (the accounting profile) and shows
// the one message of the migration. True when TALMER.MDB was replaced.
bool RunAccountingRefresh(const QString& workingFolder);

// True when the template TALMER.MCO opens for reading (nothing is read). When it does
// not, shows the missing-file message (title "VERIFICARE") and returns false.
bool CheckDatabaseTemplate(const QString& workingFolder);

}  // namespace talmer
