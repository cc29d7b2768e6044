#include "platform/db_copy.h"

#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace platform {

// Copies

namespace {

// SQLite's own handle of the main file of a connection: reading through it never opens
// (and so never closes) another descriptor of the file, which would drop the record locks
// the process holds on it.
sqlite3_file* mainFile(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return nullptr;
    return file;
}

// The file change counter of the database header, bumped by every commit.
bool changeCounter(sqlite3* db, quint32& counter)
{
    sqlite3_file* file = mainFile(db);
    unsigned char bytes[4];
    if (!file || file->pMethods->xRead(file, bytes, 4, 24) != SQLITE_OK)
        return false;
    counter = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
              quint32(bytes[3]);
    return true;
}

DatabaseCopy outcomeOf(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? DatabaseCopy::Busy
                                                                      : DatabaseCopy::Failed;
}

bool removeIfThere(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

}  // namespace

bool removeJournals(const QString& path)
{
    bool ok = true;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        ok = removeIfThere(path + QLatin1String(suffix)) && ok;
    return ok;
}

bool removeDatabaseFile(const QString& path)
{
    // The file first: its journals then belong to nothing.
    return removeIfThere(path) && removeJournals(path);
}

bool databaseDamaged(Database& db)
{
    try {
        Statement check = db.prepare(QStringLiteral("PRAGMA quick_check"));
        while (check.step()) {
            if (check.text(0) != QLatin1String("ok"))
                return true;
        }
        return false;
    } catch (const DbError& e) {
        const int code = e.code() & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return true;
        throw;
    }
}

bool databaseFileDamaged(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        return databaseDamaged(*db);
    } catch (const DbError& e) {
        const int code = e.code() & 0xff;
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    }
}

DatabaseCopy copyDatabase(Database& source, const QString& to)
{
    sqlite3* h = source.handle();
    const bool ownTransaction = sqlite3_get_autocommit(h) != 0;
    struct EndTransaction {
        sqlite3* h;
        bool own;
        ~EndTransaction()
        {
            if (own && !sqlite3_get_autocommit(h))
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } end{h, ownTransaction};
    try {
        if (ownTransaction)
            source.exec(QStringLiteral("BEGIN"));
        // Reading the schema takes the shared lock now, a hot journal rolled back first.
        source.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Statement mode = source.prepare(QStringLiteral("PRAGMA journal_mode"));
        // Pages in a write-ahead log are not in the file.
        if (mode.step() && mode.text(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0)
            return DatabaseCopy::Failed;
        // The bytes copied below are the ones checked here, in the same transaction.
        if (databaseDamaged(source))
            return DatabaseCopy::Failed;
    } catch (const DbError& e) {
        return e.busy() ? DatabaseCopy::Busy : DatabaseCopy::Failed;
    }
    sqlite3_file* file = mainFile(h);
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size <= 0)
        return DatabaseCopy::Failed;
    if (!removeJournals(to))
        return DatabaseCopy::Failed;
    AtomicFileWriter writer(to);
    QByteArray chunk;
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = int(std::min<sqlite3_int64>(size - offset, 1 << 20));
        chunk.resize(n);
        if (file->pMethods->xRead(file, chunk.data(), n, offset) != SQLITE_OK || !writer.write(chunk))
            return DatabaseCopy::Failed;
        offset += n;
    }
    return writer.commit() ? DatabaseCopy::Done : DatabaseCopy::Failed;
}

DatabaseCopy copyDatabase(const QString& from, const QString& to, Database::Mode mode)
{
    std::unique_ptr<Database> source;
    try {
        source = Database::open(from, mode);
    } catch (const DbError& e) {
        return e.busy() ? DatabaseCopy::Busy : DatabaseCopy::Failed;
    }
    return copyDatabase(*source, to);
}

DatabaseCopy replaceDatabase(Database& target, Database& source)
{
    sqlite3* h = target.handle();
    quint32 before = 0;
    if (sqlite3_get_autocommit(h) || !changeCounter(h, before))
        return DatabaseCopy::Failed;
    // The backup needs the target without a transaction; it takes the exclusive lock at
    // its first step, and the counter then shows whether anybody committed in between.
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(h, "main", source.handle(), "main");
    if (!backup)
        return outcomeOf(sqlite3_extended_errcode(h));
    int rc = sqlite3_backup_step(backup, 0);
    quint32 now = 0;
    if (rc == SQLITE_OK && (!changeCounter(h, now) || now != before)) {
        sqlite3_backup_finish(backup);  // nothing written: the transaction is rolled back
        return DatabaseCopy::Busy;
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return outcomeOf(rc);
    return finished == SQLITE_OK ? DatabaseCopy::Done : outcomeOf(finished);
}

}  // namespace platform
