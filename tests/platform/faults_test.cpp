// The fault helpers the other tests rely on: a full disk and a busy database.
#include "support/faults.h"
#include "support/workdir.h"

#include "platform/application.h"
#include "platform/db.h"
#include "platform/files.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A program starts with the signal's default action, which ends it at a write past the
// file-size limit; its start-up makes that write fail as on a full disk instead.
TEST(Faults, ProgramStartUpMakesAWritePastTheFileSizeLimitFailWithoutEndingIt)
{
    TempWorkdir dir(false);
    const QString path = dir.file("ARHIVA.TXT");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        platform::setUpSuiteApplication();
        const bool written = platform::writeFileAtomic(path, QByteArray(5000, 'x'));
        ::_exit(written ? 0 : 3);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);  // the write failed and said so
    EXPECT_FALSE(QFile::exists(path));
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
