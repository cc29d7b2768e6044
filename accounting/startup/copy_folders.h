// C_salvari.txt: the folders that receive a daily copy of the database.
#pragma once

#include <QString>
#include <QStringList>

namespace talmer {

// The folders the list names: one a line, trimmed of blanks; blank lines name none.
QStringList DailyCopyFolders(const QString& list);

}  // namespace talmer
