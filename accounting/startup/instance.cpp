#include "accounting/startup/instance.h"

#include "common/chart.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace talmer {

namespace {

// An open descriptor of TASK.MCO holding an exclusive flock; closed on destruction.
class LockedTaskFile {
public:
    LockedTaskFile(const QString& workingFolder)
    {
        const QByteArray path =
            QFile::encodeName(platform::pathIn(workingFolder, QStringLiteral("TASK.MCO")));
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LockedTaskFile()
    {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    LockedTaskFile(const LockedTaskFile&) = delete;
    LockedTaskFile& operator=(const LockedTaskFile&) = delete;

    bool open() const { return fd_ >= 0; }
    bool readFirst(unsigned char& byte) const { return ::pread(fd_, &byte, 1, 0) == 1; }
    bool writeFirst(unsigned char byte) const
    {
        return ::pwrite(fd_, &byte, 1, 0) == 1 && ::fsync(fd_) == 0;
    }

private:
    int fd_ = -1;
};

}  // namespace

bool takeInstanceLock(const QString& workingFolder)
{
    LockedTaskFile file(workingFolder);
    if (!file.open())
        return false;
    unsigned char byte = 0;
    if (!file.readFirst(byte) || byte != kInstanceFree)
        return false;
    return file.writeFirst(kInstanceBusy);
}

bool releaseInstanceLock(const QString& workingFolder)
{
    LockedTaskFile file(workingFolder);
    return file.open() && file.writeFirst(kInstanceFree);
}

void makeDailyCopies(const QString& workingFolder, const QDate& today)
{
    const QString day = today.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".mdb");
    const QString database = platform::pathIn(workingFolder, QStringLiteral("TALMER.MDB"));
    const QString views = workingFolder + QStringLiteral("/VIEWs");
    if (QDir().mkpath(views))
        platform::copyFileAtomic(database, views + u'/' + day);

    bool ok = false;
    const QString list =
        platform::readTextFile(platform::pathIn(workingFolder, QStringLiteral("C_salvari.txt")), &ok);
    if (!ok)
        return;
    for (const QString& line : platform::splitLines(list)) {
        const QString folder = common::trimBlanks(line);
        if (folder.isEmpty())
            continue;  // a blank line names no folder
        platform::copyFileAtomic(database, folder + u'/' + day);
    }
}

SeparatorTest runSeparatorTest(const QString& workingFolder)
{
    // The amount as the program writes it with grouping, read back through its own
    // decimal symbol: "," groups, "." decimals.
    const QString written = QStringLiteral("154,785.48");
    const double expected = 154785.48;
    try {
        auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"));
        if (!db->hasTable(QStringLiteral("RAP")))
            return SeparatorTest::Failed;
        const QString table = platform::quoteIdentifier(QStringLiteral("RAP"));
        double readBack = 0;
        {
            platform::Transaction transaction(*db);
            db->prepare(QStringLiteral("INSERT INTO %1 (\"TEXT1\", \"NUMARD1\") VALUES (?, ?)")
                            .arg(table))
                .bind(1, QString(30, u'z'))
                .bind(2, common::LeadingNumber(QString(written).remove(u',')))
                .run();
            {
                platform::Statement last = db->prepare(
                    QStringLiteral("SELECT \"NUMARD1\" FROM %1 ORDER BY rowid DESC LIMIT 1").arg(table));
                if (!last.step())
                    return SeparatorTest::Failed;
                readBack = last.real(0);
            }
            // Every row of RAP goes, not only the test row.
            db->exec(QStringLiteral("DELETE FROM %1").arg(table));
            transaction.commit();
        }
        return readBack == expected ? SeparatorTest::Passed : SeparatorTest::Mismatch;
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
