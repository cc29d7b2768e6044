// Unpacking: the exact bytes of every file, the progress lines, and nothing written
// when the package is refused.
#include "installer/package.h"
#include "package_writer.h"

#include "support/workdir.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

using namespace installer;
using namespace installertest;

TEST(InstallerUnpack, WritesEveryEntryExactlyWithProgress)
{
    testsupport::TempWorkdir target(false);
    // The program as named here: no suffix, another case than in the package.
    target.write("exemplu", "old contents that are longer than nothing");
    const QByteArray exe = pattern(2048);
    const QByteArray note = pattern(100, 5);
    const PackageBytes package(makePackage(
        "EXEMPLU", "", "", {file("EXEMPLU.EXE", exe), file("GOL.TXT", ""), file("NOTA.TXT", note)}));
    QStringList lines;
    const UnpackResult result =
        unpackPackage(package, target.path(), [&](const QString& line) { lines << line; });
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.filesWritten, 3);
    EXPECT_EQ(target.read("exemplu"), exe);
    EXPECT_TRUE(target.exists("GOL.TXT"));
    EXPECT_EQ(target.read("GOL.TXT"), QByteArray());
    EXPECT_EQ(target.read("NOTA.TXT"), note);
    // Package positions 4000 and 5000 fall in the first entry (output 1000 and 2000);
    // the third entry (5049-5148) holds no multiple of 1000.
    EXPECT_EQ(lines, (QStringList{" 1000  din 2048", " 2000  din 2048", " 2048  din 2048",
                                  " 0  din 0", " 100  din 100", "FINISH"}));
    // The program is replaced, not joined by a second file; no temporary files are left.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"GOL.TXT", "NOTA.TXT", "exemplu"}));
}

TEST(InstallerUnpack, ProgressFollowsThePackagePositionInLaterEntries)
{
    testsupport::TempWorkdir target(false);
    const PackageBytes package(
        makePackage("P", "", "", {file("A", pattern(500)), file("B", pattern(1600, 1))}));
    QStringList lines;
    ASSERT_TRUE(unpackPackage(package, target.path(), [&](const QString& l) { lines << l; }).ok);
    // B takes positions 3501-5100: 4000 is its output 500, 5000 its output 1500.
    EXPECT_EQ(lines, (QStringList{" 500  din 500", " 500  din 1600", " 1500  din 1600",
                                  " 1600  din 1600", "FINISH"}));
}

TEST(InstallerUnpack, EntryWithEmptyNameWritesNothingButMovesOn)
{
    testsupport::TempWorkdir target(false);
    const PackageBytes package(makePackage("P", "", "", {file("A", "aaa"), file("", "bbbb"), file("C", "cc")}));
    const UnpackResult result = unpackPackage(package, target.path());
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.filesWritten, 2);
    EXPECT_EQ(target.read("C"), "cc");
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), (QStringList{"A", "C"}));
}

TEST(InstallerUnpack, RefusedPackageWritesNothing)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"second entry escapes", makePackage("P", "", "", {file("A", "new"), file("../ESC", "x")})},
        {"last entry cut", makePackage("P", "", "", {file("A", "new"), file("B", "bbbb")}).chopped(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempWorkdir parent(false);
        QDir(parent.path()).mkdir("T");
        const QString target = parent.file("T");
        QFile old(target + "/A");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const UnpackResult result = unpackPackage(PackageBytes(c.bytes), target);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.writeFailed);
        EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"A"});
        EXPECT_EQ(parent.read("T/A"), "old");
        EXPECT_FALSE(parent.exists("ESC"));
    }
}

TEST(InstallerUnpack, FailedWriteStopsAndIsNotSuccess)
{
    testsupport::TempWorkdir target(false);
    QDir(target.path()).mkdir("B");  // a folder where the second file should go
    const PackageBytes package(makePackage("P", "", "", {file("A", "a"), file("B", "b"), file("C", "c")}));
    QStringList lines;
    const UnpackResult result = unpackPackage(package, target.path(), [&](const QString& l) { lines << l; });
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.writeFailed);
    EXPECT_EQ(result.entryName, "B");
    EXPECT_FALSE(target.exists("C"));
    EXPECT_FALSE(lines.contains("FINISH"));
}
