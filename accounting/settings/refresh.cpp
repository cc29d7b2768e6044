/*
 * Runs the accounting database refresh through the common migration. It also checks that the
 * template file named by the accounting profile can be opened.
 */
#include "accounting/settings/refresh.h"

#include "common/migrate.h"
#include "platform/file_names.h"
#include "platform/messages.h"

#include <QFile>
#include <QFileInfo>

namespace talmer {

bool RunAccountingRefresh(const QString& workingFolder)
{
    return common::MigrateDatabase(workingFolder, common::AccountingProfile());
}

bool CheckDatabaseTemplate(const QString& workingFolder)
{
    const QString path =
        platform::pathIn(workingFolder, common::AccountingProfile().templateFile);
    QFile file(path);
    // The file is only opened, never read; a directory or an unopenable file counts as missing.
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
        return true;
    platform::showMessage(QString::fromLatin1(common::kMissingFileText),
                          QStringLiteral("VERIFICARE"), platform::MessageIcon::Information);
    return false;
}

}  // namespace talmer
