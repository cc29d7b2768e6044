#include "accounting/settings/redefinitions.h"

#include "accounting/archive/archive_keys.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "platform/files.h"

#include <QFileInfo>

namespace talmer {

namespace {

QString databasePath(const QString& workingFolder)
{
    return platform::pathIn(workingFolder, QStringLiteral("TALMER.MDB"));
}

}  // namespace

QString BackupPath(const QString& folderText, const QDate& day)
{
    return folderText + QLatin1Char('/') + day.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(".mdb");
}

bool MakeBackupCopy(const QString& workingFolder, const QString& backupPath)
{
    const QString database = databasePath(workingFolder);
    if (!QFileInfo(database).isFile())
        return false;
    return platform::copyFileAtomic(database, backupPath);
}

RedefinitionResult ResetDatabase(const QString& workingFolder, const QString& backupPath)
{
    const QString database = databasePath(workingFolder);
    const QString templ = platform::pathIn(workingFolder, QStringLiteral("TALMER.MCO"));
    // Held for the copy and the replacement: nobody writes the database in between.
    platform::FileLock lock(database, platform::FileLock::Kind::Exclusive);
    if (!lock.held() && lock.busy())
        return RedefinitionResult::InUse;
    if (!MakeBackupCopy(workingFolder, backupPath))
        return RedefinitionResult::BackupFailed;
    if (!QFileInfo(templ).isFile() || !platform::copyFileAtomic(templ, database))
        return RedefinitionResult::Failed;
    return RedefinitionResult::Done;
}

RedefinitionResult RemoveArchivedYear(const QString& workingFolder, const QString& backupPath,
                                      const QString& yearText)
{
    if (!MakeBackupCopy(workingFolder, backupPath))
        return RedefinitionResult::BackupFailed;
    const QString year = YearText(yearText);
    try {
        auto db = platform::Database::open(databasePath(workingFolder));
        const QString archive = db->tableName(QStringLiteral("arhiva"));
        const QString balances = db->tableName(QStringLiteral("balanta"));
        if (archive.isEmpty() || balances.isEmpty())
            return RedefinitionResult::Failed;
        platform::Transaction transaction(*db);
        for (const QString& table : {archive, balances}) {
            db->prepare(QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(platform::quoteIdentifier(table), YearKeyCondition()))
                .bind(1, year)
                .run();
        }
        transaction.commit();
        return RedefinitionResult::Done;
    } catch (const std::exception&) {
        return RedefinitionResult::Failed;
    }
}

}  // namespace talmer
