// Start-up of the accounting program: company settings, instance lock, daily copies,
// then the main menu.
#pragma once

#include <QString>

namespace talmer {

// Runs the start-up procedure on `workingFolder`; returns false when the program must
// end at once (instance lock refused). Otherwise the main menu is shown.
bool StartAccountingProgram(const QString& workingFolder);

}  // namespace talmer
