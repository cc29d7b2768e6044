// The program folder after an installation of an update package: VOSKAR replaces its files
// as one set, keeping INSTALARE.LST in the folder while it renames them, so that a start
// after a kill finds the old or the new set whole.
#pragma once

#include "platform/file_replacement.h"

#include <QString>

namespace common {

// The list an unpacking keeps in its target folder while it replaces the files: what it
// is about to replace and where the old files are kept.
inline constexpr const char* kInstallListFile = "INSTALARE.LST";

// Finishes or undoes an unpacking into `folder` that a kill cut short and removes the old
// files it kept aside, so that the folder holds the old or the new package whole.
platform::RecoveryResult recoverInstallation(const QString& folder);

// The first step of TALMER, KESTRA and update in their program folder, before anything
// else reads it: an installation cut short there is finished or undone. When one is
// running there now, or cannot be finished or undone, the user is told and the program
// does not start (false).
bool settleInstallationAtStart(const QString& folder);

}  // namespace common
