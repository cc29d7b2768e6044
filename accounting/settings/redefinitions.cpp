#include "accounting/settings/redefinitions.h"

#include "accounting/archive/archive_keys.h"
#include "common/schema.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

namespace talmer {

namespace {

QString databasePath(const QString& workingFolder)
{
    return platform::pathIn(workingFolder, QStringLiteral("TALMER.MDB"));
}

// A template a reset can put in place: a database holding every table of the accounting
// database (a file cut to nothing, or no database at all, would leave none).
bool templateUsable(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        for (const common::TableDef& table : common::AccountingSchema().tables) {
            if (!db->hasTable(table.name))
                return false;
        }
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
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
    // An earlier copy of the day is replaced, also one that a reset left read-only: that
    // protects it from start-up's daily copies, not from a copy the user asks for. A copy
    // that fails leaves it read-only.
    const QFileDevice::Permissions mode = QFileInfo(backupPath).permissions();
    const bool readOnly = IsKeptCopy(backupPath);
    if (readOnly)
        QFile::setPermissions(backupPath, mode | QFileDevice::WriteOwner);
    if (platform::copyFileAtomic(database, backupPath))
        return true;
    if (readOnly)
        QFile::setPermissions(backupPath, mode);
    return false;
}

bool IsKeptCopy(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() && !(file.permissions() & QFileDevice::WriteOwner);
}

namespace {

// The copy made before a reset or a year removal is the only one of the data as it was:
// read-only, so that no later daily copy of the same day, under the same name, replaces it.
bool makeKeptCopy(const QString& workingFolder, const QString& backupPath)
{
    if (!MakeBackupCopy(workingFolder, backupPath))
        return false;
    QFile::setPermissions(backupPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
    return true;
}

}  // namespace

RedefinitionResult ResetDatabase(const QString& workingFolder, const QString& backupPath)
{
    const QString database = databasePath(workingFolder);
    const QString templ = platform::pathIn(workingFolder, QStringLiteral("TALMER.MCO"));
    // Held for the copy and the replacement: nobody writes the database in between.
    platform::FileLock lock(database, platform::FileLock::Kind::Exclusive);
    if (!lock.held() && lock.busy())
        return RedefinitionResult::InUse;
    if (!templateUsable(templ))
        return RedefinitionResult::TemplateUnusable;
    if (!makeKeptCopy(workingFolder, backupPath))
        return RedefinitionResult::BackupFailed;
    if (!platform::copyFileAtomic(templ, database))
        return RedefinitionResult::Failed;
    return RedefinitionResult::Done;
}

RedefinitionResult RemoveArchivedYear(const QString& workingFolder, const QString& backupPath,
                                      const QString& yearText)
{
    if (!makeKeptCopy(workingFolder, backupPath))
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
