// The fault helpers the other tests rely on: a full disk and a busy database.
#include "support/faults.h"
#include "support/workdir.h"

#include "platform/db.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(Faults, FileSizeLimitMakesALongWriteFailInTheChildOnly)
{
    TempWorkdir dir(false);
    const QString path = dir.file("big.bin");
    const bool ok = runWithFileSizeLimit(1000, [&] {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        return f.write(QByteArray(5000, 'x')) == 5000 && f.flush();
    });
    EXPECT_FALSE(ok);
    EXPECT_LE(QFile(path).size(), 1000);
    // The parent's own writes are not limited.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(QByteArray(5000, 'x')), 5000);
}

TEST(Faults, ExclusiveHoldMakesAReadFailUntilReleased)
{
    TempWorkdir dir;
    ShortBusyTimeout shortWait(100);
    auto db = platform::Database::open(dir.file("TALMER.MDB"));
    {
        ExclusiveHold hold(dir.file("TALMER.MDB"));
        EXPECT_THROW(db->count("IANUARIE_JUR"), platform::DbError);
    }
    EXPECT_EQ(db->count("IANUARIE_JUR"), 0);
    ExclusiveHold timed(dir.file("TALMER.MDB"), 300);
    ShortBusyTimeout longWait(3000);
    auto second = platform::Database::open(dir.file("TALMER.MDB"));
    EXPECT_EQ(second->count("IANUARIE_JUR"), 0);  // waits out the hold
}
