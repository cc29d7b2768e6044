/*
 * Opens files with their associated program and starts programs of the suite detached, both by
 * absolute path. When a hook is set, each call goes to the hook instead, with the action name and
 * that absolute path. The hook is one function-local static shared by all three functions.
 */
#include "platform/shell.h"

#include "platform/file_names.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

ShellHook& hook()
{
    static ShellHook h;
    return h;
}

}  // namespace

bool openWithAssociatedProgram(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (hook())
        return hook()(QStringLiteral("open"), absolute);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

bool startSuiteProgram(const QString& workingFolder, const QString& name)
{
    // Program names carry ".exe" in the suite's texts; the programs here have no suffix.
    QString program = name;
    // Case-insensitive, so "Report.EXE" becomes "Report".
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        program.chop(4);
    const QString folder = QDir(workingFolder).absolutePath();
    const QString absolute = QDir(folder).absoluteFilePath(findCaseInsensitive(folder, program));
    if (hook())
        return hook()(QStringLiteral("start"), absolute);
    return QProcess::startDetached(absolute, QStringList(), folder);
}

ShellHook setShellHook(ShellHook h)
{
    // The previous hook is returned so that a test can put it back afterwards.
    ShellHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

}  // namespace platform
