// What the desktop shell gave: opening a file with its associated program, and
// starting another program of the suite from the working folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Opens a file with its associated program (QDesktopServices); does not wait.
bool openWithAssociatedProgram(const QString& path);
// Starts `workingFolder/name` detached, without a shell or arguments, in that folder.
bool startSuiteProgram(const QString& workingFolder, const QString& name);

// Tests record the calls instead of opening anything: the hook receives
// ("open", path) or ("start", absolute program path) and returns the result.
using ShellHook = std::function<bool(const QString& action, const QString& target)>;
ShellHook setShellHook(ShellHook hook);

}  // namespace platform
