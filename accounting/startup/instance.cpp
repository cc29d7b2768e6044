#include "accounting/startup/instance.h"

#include "accounting/settings/redefinitions.h"
#include "common/chart.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"
#include "platform/db_copy.h"
#include "platform/file_names.h"
#include "platform/text_decoding.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace talmer {

namespace {

int openTaskFile(const QString& workingFolder)
{
    const QByteArray path =
        QFile::encodeName(platform::pathIn(workingFolder, QStringLiteral("TASK.MCO")));
    // Close-on-exec: a program started from here must not inherit (and keep) the lock.
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

bool lockWithoutWaiting(int fd)
{
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool writeMark(int fd, unsigned char byte)
{
    return ::pwrite(fd, &byte, 1, 0) == 1 && ::fsync(fd) == 0;
}

// The descriptors of TASK.MCO whose exclusive flock this process holds while it runs,
// by working folder. The kernel lets the lock go when the process ends in any way.
std::mutex heldMutex;
QHash<QString, int>& heldTaskFiles()
{
    static QHash<QString, int> held;
    return held;
}

}  // namespace

bool takeInstanceLock(const QString& workingFolder)
{
    const int fd = openTaskFile(workingFolder);
    if (fd < 0)
        return false;
    // A running program holds the lock for its whole life: refused without waiting.
    if (!lockWithoutWaiting(fd)) {
        ::close(fd);
        return false;
    }
    // Nobody runs here now, so a busy mark was left by a program that ended without
    // freeing it (a crash or a kill): the start goes on and keeps the mark busy.
    unsigned char byte = 0;
    const bool mark = ::pread(fd, &byte, 1, 0) == 1 &&
                      (byte == kInstanceFree || byte == kInstanceBusy);
    if (!mark || !writeMark(fd, kInstanceBusy)) {
        ::close(fd);
        return false;
    }
    std::lock_guard<std::mutex> guard(heldMutex);
    auto& held = heldTaskFiles();
    if (held.contains(workingFolder))
        ::close(held.value(workingFolder));  // an earlier start of this process ended
    held.insert(workingFolder, fd);
    return true;
}

bool releaseInstanceLock(const QString& workingFolder)
{
    std::lock_guard<std::mutex> guard(heldMutex);
    if (heldTaskFiles().contains(workingFolder)) {
        const int held = heldTaskFiles().take(workingFolder);
        const bool written = writeMark(held, kInstanceFree);
        ::close(held);  // lets the lock go
        return written;
    }
    // Not started here: the mark is freed only when no running program holds it.
    const int fd = openTaskFile(workingFolder);
    if (fd < 0)
        return false;
    const bool written = lockWithoutWaiting(fd) && writeMark(fd, kInstanceFree);
    ::close(fd);
    return written;
}

bool holdsInstanceLock(const QString& workingFolder)
{
    std::lock_guard<std::mutex> guard(heldMutex);
    return heldTaskFiles().contains(workingFolder);
}

DailyCopies makeDailyCopies(const QString& workingFolder, const QDate& today)
{
    // A day's copy left read-only (the copy made before a reset, the only one of the
    // database as it was) is kept; any other is replaced, through SQLite: a database
    // another program is writing gives no copy, and a damaged one gives none either, so
    // the day's earlier copy stays.
    const QString day = today.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".mdb");
    const QString database = platform::pathIn(workingFolder, QStringLiteral("TALMER.MDB"));
    bool failed = false;
    bool inUse = false;
    auto copyUnlessProtected = [&](const QString& target) {
        if (IsKeptCopy(target))
            return;
        switch (platform::copyDatabase(database, target)) {
        case platform::DatabaseCopy::Done:
            break;
        case platform::DatabaseCopy::Busy:
            inUse = true;
            break;
        case platform::DatabaseCopy::Failed:
            failed = true;
            break;
        }
    };
    // A copy refused for the database's damage is told; a missing one is not. A database
    // in use has been waited for once already: nothing more is tried on it.
    auto outcome = [&] {
        if (inUse)
            return DailyCopies::DatabaseInUse;
        return failed && platform::databaseFileDamaged(database) ? DailyCopies::DatabaseDamaged
                                                                 : DailyCopies::Made;
    };
    const QString views = workingFolder + QStringLiteral("/VIEWs");
    if (QDir().mkpath(views))
        copyUnlessProtected(views + u'/' + day);
    if (inUse)
        return outcome();

    bool ok = false;
    const QString list =
        platform::readTextFile(platform::pathIn(workingFolder, QStringLiteral("C_salvari.txt")), &ok);
    if (!ok)
        return outcome();
    for (const QString& folder : DailyCopyFolders(list)) {
        copyUnlessProtected(folder + u'/' + day);
        if (inUse)
            break;
    }
    return outcome();
}

SeparatorTest runSeparatorTest(const QString& workingFolder)
{
    // The amount as the program writes it with grouping, read back through its own
    // decimal symbol: "," groups, "." decimals. A double is stored and read back bit for
    // bit, so the number NUMARD1 would store is the number read back: the test needs no
    // row written.
    const QString written = QStringLiteral("154,785.48");
    const double expected = 154785.48;
    const QString path = platform::pathIn(workingFolder, QStringLiteral("TALMER.MDB"));
    try {
        // The test reads the database's description only: read-only, so nothing of the file
        // changes (its journal mode included); a view named RAP is not the table.
        QString quoted;
        QVariant number;
        bool rowsLeft = false;
        {
            auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
            const auto tables = platform::Database::Among::Tables;
            const QString table = db->tableName(QStringLiteral("RAP"), tables);
            if (table.isEmpty())
                return SeparatorTest::Failed;
            const QList<platform::ColumnInfo> columns = db->columns(table, tables);
            QVariant text;
            if (!platform::columnTakes(columns, QStringLiteral("TEXT1"), QString(30, u'z'), text) ||
                !platform::columnTakes(columns, QStringLiteral("NUMARD1"),
                                       common::LeadingNumber(QString(written).remove(u',')), number))
                return SeparatorTest::Failed;
            quoted = platform::quoteIdentifier(table);
            rowsLeft = db->prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted)).step();
        }

        // RAP is empty outside the test; rows an earlier program left go now. While another
        // program reads the database they cannot go: they stay for the next start.
        if (rowsLeft) {
            try {
                auto db = platform::Database::open(path);
                platform::Transaction transaction(*db);
                db->exec(QStringLiteral("DELETE FROM %1").arg(quoted));
                transaction.commit();
            } catch (const platform::DbError& e) {
                if (!e.busy())
                    throw;
            }
        }
        return number.toDouble() == expected ? SeparatorTest::Passed : SeparatorTest::Mismatch;
    } catch (const platform::DbError& e) {
        return e.busy() ? SeparatorTest::Busy : SeparatorTest::Failed;
    } catch (const std::exception&) {
        return SeparatorTest::Failed;
    }
}

bool chartPresent(const QString& workingFolder)
{
    QFile file(platform::pathIn(workingFolder, QLatin1String(common::kChartFileName)));
    return file.open(QIODevice::ReadOnly);
}

}  // namespace talmer
