#include "accounting/settings/redefinitions.h"

#include "accounting/archive/archive_keys.h"
#include "common/migrate.h"
#include "common/schema.h"
#include "platform/db.h"
#include "platform/db_copy.h"
#include "platform/file_names.h"
#include "platform/filelock.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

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

namespace {

// Writes a copy to `backupPath` through `copy`. An earlier copy of the day is replaced,
// also one that a reset left read-only: that protects it from start-up's daily copies,
// not from a copy the user asks for. A copy that fails leaves it read-only.
RedefinitionResult writeCopy(const QString& backupPath,
                             const std::function<platform::DatabaseCopy(const QString&)>& copy)
{
    const QFileDevice::Permissions mode = QFileInfo(backupPath).permissions();
    const bool readOnly = IsKeptCopy(backupPath);
    if (readOnly)
        QFile::setPermissions(backupPath, mode | QFileDevice::WriteOwner);
    const platform::DatabaseCopy result = copy(backupPath);
    if (result == platform::DatabaseCopy::Done)
        return RedefinitionResult::Done;
    if (readOnly)
        QFile::setPermissions(backupPath, mode);
    return result == platform::DatabaseCopy::Busy ? RedefinitionResult::InUse
                                                   : RedefinitionResult::BackupFailed;
}

// The copy made before a reset or a year removal is the only one of the data as it was:
// taken inside the transaction of `db` that the operation goes on in, and left read-only,
// so that no later daily copy of the same day, under the same name, replaces it.
RedefinitionResult makeKeptCopy(platform::Database& db, const QString& backupPath)
{
    const RedefinitionResult result = writeCopy(
        backupPath, [&](const QString& path) { return platform::copyDatabase(db, path); });
    if (result == RedefinitionResult::Done)
        QFile::setPermissions(backupPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ReadOther);
    return result;
}

RedefinitionResult failureOf(const platform::DbError& e)
{
    return e.busy() ? RedefinitionResult::InUse : RedefinitionResult::Failed;
}

}  // namespace

RedefinitionResult MakeBackupCopy(const QString& workingFolder, const QString& backupPath)
{
    const QString database = databasePath(workingFolder);
    if (!QFileInfo(database).isFile())
        return RedefinitionResult::BackupFailed;
    return writeCopy(backupPath,
                     [&](const QString& path) { return platform::copyDatabase(database, path); });
}

bool IsKeptCopy(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() && !(file.permissions() & QFileDevice::WriteOwner);
}

RedefinitionResult ResetDatabase(const QString& workingFolder, const QString& backupPath)
{
    const QString database = databasePath(workingFolder);
    const QString templ = platform::pathIn(workingFolder, QStringLiteral("TALMER.MCO"));
    // Held from the copy to the replacement: the file lock keeps the suite's programs out,
    // the write transaction every other writer.
    platform::FileLock lock(database, platform::FileLock::Kind::Exclusive);
    if (!lock.held())
        return lock.busy() ? RedefinitionResult::InUse : RedefinitionResult::Failed;
    // The same judgement of the template as the refresh's: it holds every table and column
    // of the accounting database (a file cut to nothing, or no database at all, would
    // leave none).
    if (!common::TemplateHoldsDefinition(templ, common::AccountingSchema()))
        return RedefinitionResult::TemplateUnusable;
    try {
        auto db = platform::Database::openLocked(database, lock);
        db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        const RedefinitionResult kept = makeKeptCopy(*db, backupPath);
        if (kept != RedefinitionResult::Done)
            return kept;
        auto source = platform::Database::open(templ, platform::Database::Mode::ReadOnly);
        switch (platform::replaceDatabase(*db, *source)) {
        case platform::DatabaseCopy::Done:
            return RedefinitionResult::Done;
        case platform::DatabaseCopy::Busy:
            return RedefinitionResult::InUse;
        case platform::DatabaseCopy::Failed:
            break;
        }
        return RedefinitionResult::Failed;
    } catch (const platform::DbError& e) {
        return failureOf(e);
    }
}

RedefinitionResult RemoveArchivedYear(const QString& workingFolder, const QString& backupPath,
                                      const QString& yearText)
{
    const QString year = YearText(yearText);
    try {
        auto db = platform::Database::open(databasePath(workingFolder));
        // The copy and the removal in one write transaction: nobody commits in between.
        db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        const RedefinitionResult kept = makeKeptCopy(*db, backupPath);
        if (kept != RedefinitionResult::Done)
            return kept;
        const QString archive = db->tableName(QStringLiteral("arhiva"));
        const QString balances = db->tableName(QStringLiteral("balanta"));
        if (archive.isEmpty() || balances.isEmpty())
            return RedefinitionResult::Failed;
        for (const QString& table : {archive, balances}) {
            db->prepare(QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(platform::quoteIdentifier(table), YearKeyCondition()))
                .bind(1, year)
                .run();
        }
        db->exec(QStringLiteral("COMMIT"));
        return RedefinitionResult::Done;
    } catch (const platform::DbError& e) {
        return failureOf(e);
    } catch (const std::exception&) {
        return RedefinitionResult::Failed;
    }
}

}  // namespace talmer
