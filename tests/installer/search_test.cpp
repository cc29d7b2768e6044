// The program folder search: matching names, the walk order over a small tree, the stop,
// and the drive of a folder.
#include "installer/search.h"
#include "package_writer.h"

#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
