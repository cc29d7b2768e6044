/*
 * Resolves a name in a folder without regard to case, so a file whose case differs from the asked
 * name is still found; an exact match wins without listing the folder.
 */
#include "platform/file_names.h"

#include "platform/db.h"

#include <QDir>

namespace platform {

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    QDir dir(folder);
    if (name.isEmpty() || dir.exists(name))
        return name;
    const QString wanted = caseFolded(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::Name);
    // Entries come sorted by name, so when several differ only in case, the first in that order is
    // returned.
    for (const QString& entry : entries) {
        if (caseFolded(entry) == wanted)
            return entry;
    }
    return name;
}

QString pathIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + findCaseInsensitive(folder, name);
}

}  // namespace platform
