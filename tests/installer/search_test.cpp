// The program folder search: matching names, the walk order over a small tree, the stop,
// and the drive of a folder.
#include "installer/search.h"
#include "fake_folders.h"
#include "package_writer.h"

#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <sys/mount.h>

using namespace installer;

namespace {

// start/exemplu, start/A/EXEMPLU.EXE, start/B/C/EXEMPLU, start/B/other.txt, start/D/
struct Tree {
    testsupport::TempWorkdir dir{false};
    QString start = dir.path();
    Tree()
    {
        QDir root(start);
        root.mkpath("A");
        root.mkpath("B/C");
        root.mkpath("D");
        for (const char* name : {"exemplu", "A/EXEMPLU.EXE", "B/C/EXEMPLU", "B/other.txt"})
            dir.write(name, "x");
    }
};

struct Walk {
    QStringList found;
    int pumps = 0;
    FolderSearch::End end = FolderSearch::End::Done;
};

Walk walk(const QString& start, const QString& pattern, int stopAtPump = 0)
{
    Walk w;
    FolderSearch::Hooks hooks;
    hooks.pump = [&] { ++w.pumps; };
    hooks.stopRequested = [&] { return stopAtPump > 0 && w.pumps >= stopAtPump; };
    hooks.found = [&](const QString& entry) { w.found << entry; };
    w.end = FolderSearch().run(start, pattern, hooks);
    return w;
}

}  // namespace

TEST(InstallerSearch, PatternMatching)
{
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"EXEMPLU.exe", "EXEMPLU.exe", true}, {"exemplu.EXE", "EXEMPLU.exe", true},
        {"EXEMPLU", "EXEMPLU.exe", true},     {"exemplu", "EXEMPLU.exe", true},
        {"EXEMPLU.txt", "EXEMPLU.exe", false}, {"EXEMPLU2", "EXEMPLU.exe", false},
        {"a.exe", "*.exe", true},             {"anything", "*.*", true},
        {"ab", "a?", true},                   {"x", ".exe", false},
        {"x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

TEST(InstallerSearch, WalksDepthFirstFromTheLastSubfolderAndListsItsOwnFilesLast)
{
    Tree tree;
    const Walk w = walk(tree.start, "EXEMPLU.exe");
    EXPECT_EQ(w.end, FolderSearch::End::Done);
    EXPECT_EQ(w.found, (QStringList{tree.start + "/B/C/", tree.start + "/A/", tree.start + "/"}));
    EXPECT_EQ(w.pumps, 5);  // once for every folder entered: start, D, B, C, A

    // A pattern that matches several files of one folder lists it once for each.
    tree.dir.write("A/SECOND.EXE", "y");
    EXPECT_EQ(walk(tree.start + "/A", "*.exe").found,
              (QStringList{tree.start + "/A/", tree.start + "/A/"}));
    // Nothing found: an empty list.
    EXPECT_TRUE(walk(tree.start, "NIMIC.exe").found.isEmpty());
}

TEST(InstallerSearch, StopEndsTheWalkBeforeTheNextFolder)
{
    Tree tree;
    // Pumps come at start, D, B, C, A: a stop seen on entering C lists nothing more;
    // one seen on entering A keeps what C gave.
    const struct {
        int stopAt;
        QStringList found;
    } cases[] = {
        {1, {}},
        {4, {}},
        {5, {tree.start + "/B/C/"}},
    };
    for (const auto& c : cases) {
        const Walk w = walk(tree.start, "EXEMPLU.exe", c.stopAt);
        EXPECT_EQ(w.end, FolderSearch::End::Stopped) << c.stopAt;
        EXPECT_EQ(w.found, c.found) << c.stopAt;
    }
}

TEST(InstallerSearch, LinksToFoldersAreNotFollowed)
{
    Tree tree;
    ASSERT_TRUE(QFile::link(tree.start, tree.start + "/D/LOOP"));
    const Walk w = walk(tree.start, "EXEMPLU.exe");
    EXPECT_EQ(w.end, FolderSearch::End::Done);
    EXPECT_EQ(w.found.size(), 3);
}

TEST(InstallerSearch, FoundEntriesAndDrives)
{
    EXPECT_EQ(foundEntry("/"), "/");
    EXPECT_EQ(foundEntry("/opt/prog"), "/opt/prog/");
    const QStringList roots{"/", "/mnt/usb"};
    EXPECT_EQ(driveOf("/mnt/usb", roots), "/mnt/usb");
    EXPECT_EQ(driveOf("/mnt/usb/prog", roots), "/mnt/usb");
    EXPECT_EQ(driveOf("/mnt/usbx", roots), "/");
    EXPECT_EQ(driveOf("/home", roots), "/");
    EXPECT_TRUE(driveRoots().contains("/"));
}


TEST(InstallerSearch, StaysOnItsFileSystemAndCountsUnreadableFolders)
{
    // Besides the tree: B (holding C with the program) cannot be read, nor E/F; M is
    // another file system. Both hold the program.
    Tree tree;
    QDir root(tree.start);
    for (const char* folder : {"E/F", "M"}) {
        root.mkpath(folder);
        tree.dir.write(QString(folder) + "/EXEMPLU", "x");
    }
    const installertest::FakeFolders fake({tree.start + "/B", tree.start + "/E/F"}, {tree.start + "/M"});
    FolderSearch search;
    QStringList found;
    int pumps = 0;
    FolderSearch::Hooks hooks;
    hooks.pump = [&] { ++pumps; };
    hooks.found = [&](const QString& entry) { found << entry; };
    EXPECT_EQ(search.run(tree.start, "EXEMPLU.exe", hooks), FolderSearch::End::Done);
    EXPECT_EQ(found, (QStringList{tree.start + "/A/", tree.start + "/"}));
    EXPECT_EQ(pumps, 4);  // start, E, D, A: neither M nor the unreadable folders entered
    EXPECT_EQ(search.unreadableCount(), 2);
    EXPECT_EQ(search.firstUnreadable(), tree.start + "/E/F");
    EXPECT_EQ(unreadableFoldersText(search.firstUnreadable(), search.unreadableCount()),
              "Update raporteaza o eroare de sistem in directorul " + tree.start +
                  "/E/F. Directoare care nu au putut fi citite: 2.");

    // An unreadable start folder walks nothing and is the one counted.
    const installertest::FakeFolders startUnreadable({tree.start}, {});
    FolderSearch again;
    EXPECT_EQ(again.run(tree.start, "EXEMPLU.exe", hooks), FolderSearch::End::Done);
    EXPECT_EQ(again.unreadableCount(), 1);
    EXPECT_EQ(again.firstUnreadable(), tree.start);
}

TEST(InstallerSearch, AMountedFileSystemInsideIsNotWalked)
{
    Tree tree;
    QDir(tree.start).mkpath("M");
    const QByteArray mountPoint = QFile::encodeName(tree.start + "/M");
    if (::mount("none", mountPoint.constData(), "tmpfs", 0, nullptr) != 0)
        GTEST_SKIP() << "no mounts here";
    tree.dir.write("M/EXEMPLU", "x");
    QStringList found;
    FolderSearch::Hooks hooks;
    hooks.found = [&](const QString& entry) { found << entry; };
    FolderSearch search;
    const FolderSearch::End end = search.run(tree.start, "EXEMPLU.exe", hooks);
    // The walk from inside the mounted file system finds its own program.
    QStringList inside;
    FolderSearch::Hooks insideHooks;
    insideHooks.found = [&](const QString& entry) { inside << entry; };
    FolderSearch().run(tree.start + "/M", "EXEMPLU.exe", insideHooks);
    ::umount2(mountPoint.constData(), MNT_DETACH);
    EXPECT_EQ(end, FolderSearch::End::Done);
    EXPECT_EQ(found, (QStringList{tree.start + "/B/C/", tree.start + "/A/", tree.start + "/"}));
    EXPECT_EQ(search.unreadableCount(), 0);
    EXPECT_EQ(inside, QStringList{tree.start + "/M/"});
}

TEST(InstallerSearch, VirtualFileSystemsAreNotWalked)
{
    EXPECT_FALSE(onVirtualFileSystem(QDir::tempPath()));
    int checked = 0;
    for (const char* folder : {"/proc", "/sys"}) {
        if (QStorageInfo(folder).rootPath() != folder)
            continue;  // not mounted here
        SCOPED_TRACE(folder);
        EXPECT_TRUE(onVirtualFileSystem(folder));
        int pumps = 0;
        QStringList found;
        FolderSearch::Hooks hooks;
        hooks.pump = [&] { ++pumps; };
        hooks.found = [&](const QString& entry) { found << entry; };
        EXPECT_EQ(FolderSearch().run(folder, "*.*", hooks), FolderSearch::End::Done);
        EXPECT_EQ(pumps, 0);
        EXPECT_TRUE(found.isEmpty());
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "neither /proc nor /sys is mounted here";
}

