/*
 * Turns the text of the copy-folder list into folder names, one per line with blanks trimmed.
 * Empty lines are dropped; order and duplicates are kept.
 */
#include "accounting/startup/copy_folders.h"

#include "common/fields.h"
#include "platform/text_decoding.h"

namespace talmer {

QStringList DailyCopyFolders(const QString& list)
{
    QStringList folders;
    for (const QString& line : platform::splitLines(list)) {
        const QString folder = common::trimBlanks(line);
        if (!folder.isEmpty())  // a blank line names no folder
            folders.append(folder);
    }
    return folders;
}

}  // namespace talmer
