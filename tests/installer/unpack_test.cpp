// Unpacking: the exact bytes of every file, the progress lines, and nothing written
// when the package is refused.
#include "installer/package.h"
#include "package_writer.h"

#include "support/workdir.h"

#include "support/faults.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace installer;
using namespace installertest;

// Reading "exemplu" at the end shows how the program entry "EXEMPLU.EXE" is matched to the
// lower-case file with no suffix already in the folder, and then overwritten in place.
TEST(InstallerUnpack, WritesEveryEntryExactlyWithProgress)
{
    testsupport::TempWorkdir target(false);
    // The program as named here: no suffix, another case than in the package.
    target.write("exemplu", "old contents that are longer than nothing");
    const QByteArray exe = pattern(2048);
    const QByteArray note = pattern(100, 5);
    // Per the positions stated below, entry data counts from package position 3001 and entries
    // follow one another with no gap: EXEMPLU.EXE takes 3001-5048, GOL.TXT takes none, and
    // NOTA.TXT takes 5049-5148.
    const PackageBytes package(makePackage(
        "EXEMPLU", "", "", {file("EXEMPLU.EXE", exe), file("GOL.TXT", ""), file("NOTA.TXT", note)}));
    QStringList lines;
    // The callback gets one line per progress step. A line comes at each package position that is
    // a multiple of 1000 and at the end of each entry, and "FINISH" comes last.
    const UnpackResult result =
        unpackPackage(package, target.path(), [&](const QString& line) { lines << line; });
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.filesWritten, 3);
    EXPECT_EQ(target.read("exemplu"), exe);
    // An empty entry still creates its file, so the progress lines show " 0  din 0" for it.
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
    // The nameless entry's four bytes must still be skipped. Otherwise C would be read from the
    // wrong offset and would not hold "cc".
    const PackageBytes package(makePackage("P", "", "", {file("A", "aaa"), file("", "bbbb"), file("C", "cc")}));
    const UnpackResult result = unpackPackage(package, target.path());
    ASSERT_TRUE(result.ok);
    // The nameless entry is not counted.
    EXPECT_EQ(result.filesWritten, 2);
    EXPECT_EQ(target.read("C"), "cc");
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), (QStringList{"A", "C"}));
}

// Each package is refused only after a valid entry "A" that comes earlier in it. An "old" A that
// stays unchanged shows the whole package is checked before anything is written.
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
        // A fresh parent for each case. T sits inside it, so an escaping "../ESC" would land at
        // parent/ESC, which the check below looks for.
        testsupport::TempWorkdir parent(false);
        QDir(parent.path()).mkdir("T");
        const QString target = parent.file("T");
        QFile old(target + "/A");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const UnpackResult result = unpackPackage(PackageBytes(c.bytes), target);
        EXPECT_FALSE(result.ok);
        // A refusal is reported as not ok without writeFailed. That keeps it apart from an entry
        // that could not be written.
        EXPECT_FALSE(result.writeFailed);
        EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"A"});
        EXPECT_EQ(parent.read("T/A"), "old");
        EXPECT_FALSE(parent.exists("ESC"));
    }
}

namespace {

// Every file and folder below `folder` with its bytes and mode, to compare a folder
// before and after.
QStringList snapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Paths are cut to the part after `folder`, with the leading separator kept, so two
        // snapshots of the same folder can be compared.
        const QString name = info.filePath().mid(folder.size());
        if (info.isDir()) {
            out << name + "/";
            continue;
        }
        QFile file(info.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The mode in hex and the bytes in hex are both recorded, so a change of either one makes
        // two snapshots differ.
        out << name + " " + QString::number(int(info.permissions()), 16) + " " +
                   QString::fromLatin1(file.readAll().toHex());
    }
    // Sorted because QDirIterator gives no fixed order.
    out.sort();
    return out;
}

// Sets or clears the immutable flag of a file (not even root may then replace it).
bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first, so only the immutable bit changes and the others are kept.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // Fails if the file cannot be opened or the flag cannot be set. Either way, the caller skips
    // the test.
    return ok;
}

// Three ways to make one entry unwritable: a folder with its name, an immutable file, or a file
// larger than the process may write.
enum class Fault { FolderInTheWay, Immutable, FullDisk };

}  // namespace

TEST(InstallerUnpack, UnwritableEntryLeavesTheFolderAsItWas)
{
    // The program and the data file are old versions; the note is new. Entry k cannot be
    // written: nothing of the package may stay in the folder, earlier entries included.
    const QByteArray big = pattern(64 * 1024, 3);
    // The Immutable fault only covers entries 1 and 2. NOTA.TXT does not exist beforehand, so
    // there would be no file to flag.
    const struct {
        int k;
        Fault fault;
        const char* entry;
    } cases[] = {
        {1, Fault::FolderInTheWay, "EXEMPLU.EXE"}, {2, Fault::FolderInTheWay, "DATE.MDB"},
        {3, Fault::FolderInTheWay, "NOTA.TXT"},    {1, Fault::Immutable, "EXEMPLU.EXE"},
        {2, Fault::Immutable, "DATE.MDB"},         {1, Fault::FullDisk, "EXEMPLU.EXE"},
        {2, Fault::FullDisk, "DATE.MDB"},          {3, Fault::FullDisk, "NOTA.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " " + c.entry + " fault " + std::to_string(int(c.fault)));
        testsupport::TempWorkdir target(false);
        target.write("EXEMPLU", "old program");
        // The old program is executable, so the snapshot also proves its mode survives the
        // rollback.
        QFile::setPermissions(target.file("EXEMPLU"), QFile::permissions(target.file("EXEMPLU")) |
                                                          QFileDevice::ExeOwner);
        target.write("DATE.MDB", "old data");
        const char* names[] = {"EXEMPLU.EXE", "DATE.MDB", "NOTA.TXT"};
        std::vector<PackageFile> files;
        for (int i = 1; i <= 3; ++i)
            files.push_back(file(names[i - 1], c.fault == Fault::FullDisk && i == c.k ? big : pattern(100, i)));
        const PackageBytes package(makePackage("EXEMPLU", "", "", files));
        const QString unwritable = entryPath(target.path(), names[c.k - 1]);
        if (c.fault == Fault::FolderInTheWay) {
            // Removing a file that is absent, as NOTA.TXT is, does nothing. The folder is made
            // either way.
            target.remove(QFileInfo(unwritable).fileName());
            QDir(target.path()).mkdir(QFileInfo(unwritable).fileName());
        }
        if (c.fault == Fault::Immutable && !setImmutable(unwritable, true))
            GTEST_SKIP() << "no immutable files on this file system";
        // Taken after the fault is set up, so only changes made by unpacking count.
        const QStringList before = snapshot(target.path());

        if (c.fault == Fault::FullDisk) {
            // Room for the small files only, in a child process.
            EXPECT_TRUE(testsupport::runWithFileSizeLimit(16 * 1024, [&] {
                const UnpackResult r = unpackPackage(package, target.path());
                return !r.ok && r.writeFailed && r.entryName == c.entry;
            }));
        } else {
            QStringList lines;
            const UnpackResult r =
                unpackPackage(package, target.path(), [&](const QString& l) { lines << l; });
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.writeFailed);
            EXPECT_EQ(r.entryName, c.entry);
            // Zero even when k is 3 and two entries were already written, because those are
            // undone.
            EXPECT_EQ(r.filesWritten, 0);
            EXPECT_FALSE(lines.contains("FINISH"));
            EXPECT_EQ(unpackFailureText(r),
                      QString("Fisierul ") + c.entry +
                          " nu a putut fi scris in locatia selectata. Actualizarea a fost oprita. "
                          "Nu s-a scris niciun fisier.");
        }
        // Besides contents, this also compares modes, and it shows that no leftover or temporary
        // files remain.
        EXPECT_EQ(snapshot(target.path()), before);
        if (c.fault == Fault::Immutable)
            setImmutable(unwritable, false);
    }
}

TEST(InstallerUnpack, FailedRenamePutsBackWhatWasReplaced)
{
    // The data file is a mount point: it can be written through but not replaced, so the
    // last rename fails after the program has been replaced and the note added: the old
    // program comes back and the note goes.
    testsupport::TempWorkdir target(false);
    target.write("EXEMPLU", "old program");
    target.write("DATE.MDB", "old data");
    target.write("other", "mounted");
    // Bind-mounting "other" onto DATE.MDB lets the file be written through, but on Linux a rename
    // over a mount point fails. Mounting needs privileges, so the test skips without them.
    if (::mount(QFile::encodeName(target.file("other")).constData(),
                QFile::encodeName(target.file("DATE.MDB")).constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mounts here";
    const QStringList before = snapshot(target.path());
    const PackageBytes package(makePackage(
        "EXEMPLU", "", "",
        {file("EXEMPLU.EXE", "new program"), file("NOTA.TXT", "n"), file("DATE.MDB", "new data")}));
    const UnpackResult r = unpackPackage(package, target.path());
    // Taken while still mounted, like `before`, so DATE.MDB reads "mounted" in both.
    const QStringList after = snapshot(target.path());
    ::umount2(QFile::encodeName(target.file("DATE.MDB")).constData(), MNT_DETACH);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.writeFailed);
    EXPECT_TRUE(r.renameFailed);
    EXPECT_EQ(r.entryName, "DATE.MDB");
    // An empty notRestored means every replaced file was put back.
    EXPECT_TRUE(r.notRestored.isEmpty());
    EXPECT_EQ(after, before);
    EXPECT_EQ(unpackFailureText(r),
              "Fisierul DATE.MDB nu a putut fi inlocuit in locatia selectata. Actualizarea a fost "
              "oprita. Nu s-a scris niciun fisier.");
}

TEST(InstallerUnpack, FailureMessagesNameTheFileAndWhatWasLeft)
{
    // The results are built by hand, with no unpacking, to check only the wording.
    UnpackResult lost;
    lost.renameFailed = true;
    lost.entryName = "DATE.MDB";
    lost.notRestored = QStringList{"EXEMPLU"};
    lost.keptCopies = QStringList{"EXEMPLU.~12-0"};
    EXPECT_EQ(unpackFailureText(lost),
              "Fisierul DATE.MDB nu a putut fi inlocuit in locatia selectata. Actualizarea a fost "
              "oprita. Fisierele urmatoare nu au putut fi readuse la forma veche: EXEMPLU. Forma "
              "lor veche a ramas in: EXEMPLU.~12-0.");
    UnpackResult refused;
    // UnsafeName selects the "din pachet nu poate fi scris" wording, which has no "Actualizarea a
    // fost oprita" part.
    refused.fault = PackageFault::UnsafeName;
    refused.entryName = "../A";
    EXPECT_EQ(unpackFailureText(refused),
              "Fisierul ../A din pachet nu poate fi scris in locatia selectata. Nu s-a scris niciun fisier.");
}

TEST(InstallerUnpack, ProgramsAreExecutable)
{
    // A new program gets the execute bits; a replaced executable keeps them; a data file
    // keeps its own mode.
    testsupport::TempWorkdir target(false);
    target.write("tool", "old tool");
    // The old tool may be run by its owner only.
    QFile::setPermissions(target.file("tool"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
    target.write("DATE.MDB", "old");
    QFile::setPermissions(target.file("DATE.MDB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const PackageBytes package(makePackage(
        "P", "", "", {file("update.exe", "#!/bin/sh\n"), file("tool", "new tool"), file("DATE.MDB", "new")}));
    ASSERT_TRUE(unpackPackage(package, target.path()).ok);
    // Whoever may read the new updater may run it.
    const auto updater = QFile::permissions(target.file("update"));
    EXPECT_TRUE(updater & QFileDevice::ExeOwner);
    // For group and others, the execute bit follows the read bit.
    EXPECT_EQ(bool(updater & QFileDevice::ReadGroup), bool(updater & QFileDevice::ExeGroup));
    EXPECT_EQ(bool(updater & QFileDevice::ReadOther), bool(updater & QFileDevice::ExeOther));
    const auto exe = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // A replaced executable keeps its owner-only execute bit and gains none.
    EXPECT_EQ(QFile::permissions(target.file("tool")) & exe, QFileDevice::ExeOwner);
    // The User flags show the test's own user, who owns the file, so they mirror the Owner bits.
    EXPECT_EQ(QFile::permissions(target.file("DATE.MDB")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    EXPECT_EQ(target.read("tool"), "new tool");
}
