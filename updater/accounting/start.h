// Start of the updater: shows the accounting-database window; everything else happens in
// the windows' handlers.
#pragma once

#include "updater/accounting/update_state.h"

#include <QString>

namespace updater {

class Form7;

// Creates and shows Form7 (deleted when it closes). Reads no settings, opens no database.
Form7* StartUpdater(const QString& workingFolder, UpdaterState& state);

}  // namespace updater
