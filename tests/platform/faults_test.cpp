// The fault helpers the other tests rely on: a full disk and a busy database; and the
// memory measure of the tests that bound a report's memory.
#include "support/faults.h"
#include "support/memory.h"
#include "support/workdir.h"

#include "platform/application.h"
#include "platform/atomic_file.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/mman.h>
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

// On a file system without unnamed temporary files, a file written through a temporary
// has the temporary's name beside it while it is written.
TEST(Faults, WithoutUnnamedTemporaryFilesATemporaryIsNamedWhileWritten)
{
    TempWorkdir dir(false);
    const QString path = dir.file("DOS.MCO");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!withoutUnnamedTemporaryFiles())
            ::_exit(2);
        QSaveFile file(path);
        file.setDirectWriteFallback(false);
        if (!file.open(QIODevice::WriteOnly))
            ::_exit(3);
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        ::_exit(names.size() == 1 && names[0].startsWith("DOS.MCO.") ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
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

// A memory bound is judged only on sizes really read: where the process's sizes cannot be
// read, or lack the size at the start or the peak, the test fails and the growth passes no
// bound. A peak read below the size at the start (the kernel's high-water mark trailing the
// resident size on a busy machine) is no growth. The process's own sizes show a block it
// holds.
TEST(Faults, PeakMemoryFailsTheTestWhenTheSizesCannotBeRead)
{
    TempWorkdir dir(false);
    const struct {
        const char* name;
        const char* file;
        QByteArray contents;
    } cases[] = {
        {"no such file", "none/status", {}},
        {"no sizes in it", "status", "Name:\ttest\nState:\tR (running)\n"},
        {"no peak in it", "status2", "Name:\ttest\nVmRSS:\t  2048 kB\n"},
    };
    static QString status;
    static long growth;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        status = dir.file(c.file);
        if (!c.contents.isNull()) {
            ASSERT_TRUE(platform::writeFileAtomic(status, c.contents));
        }
        EXPECT_NONFATAL_FAILURE(growth = PeakMemory(status).growthKb(), "cannot be read");
        EXPECT_EQ(growth, std::numeric_limits<long>::max());
    }
    // A peak read below the size at the start.
    status = dir.file("status3");
    ASSERT_TRUE(platform::writeFileAtomic(status, "VmHWM:\t  2048 kB\nVmRSS:\t  2048 kB\n"));
    const PeakMemory trailing(status);
    ASSERT_TRUE(platform::writeFileAtomic(status, "VmHWM:\t  1904 kB\nVmRSS:\t  1900 kB\n"));
    EXPECT_EQ(trailing.growthKb(), 0);

    // The process's own sizes are read: a block of 16 MB of fresh pages (mapped anew, not
    // memory the process freed before and still holds) touched page by page while measured
    // shows in the growth.
    const PeakMemory peak;
    constexpr std::size_t kBlock = 16u << 20;
    void* block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    volatile char* page = static_cast<char*>(block);
    for (std::size_t i = 0; i < kBlock; i += 4096)
        page[i] = 1;
    const long grown = peak.growthKb();
    ::munmap(block, kBlock);
    EXPECT_GE(grown, long(kBlock / 1024) * 3 / 4);
    EXPECT_LT(grown, 1 << 20);
}
