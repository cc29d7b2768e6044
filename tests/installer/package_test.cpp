// The update package: fields, the file table walk, size texts and the checks made
// before anything is unpacked.
#include "installer/package.h"
#include "package_writer.h"

#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace installer;
using namespace installertest;

namespace {

// Builds a 5148-byte package: a 3000-byte header (name 30, first text 670, second text 1400, file
// table 900) followed by the 2048 and 100 content bytes of its two files.
QByteArray examplePackage()
{
    return makePackage("EXEMPLU", "Pasul 1  \r\nPasul 2", "Gata",
                       {file("EXEMPLU.EXE", pattern(2048)), file("NOTA.TXT", pattern(100, 3))});
}

}  // namespace

TEST(InstallerPackage, ExamplePackageFieldsAndEntries)
{
    const PackageBytes package(examplePackage());
    // 3000 header bytes + 2048 + 100 = 5148.
    ASSERT_EQ(package.size(), 5148);
    const QString name = packageName(package);
    // The name field is read at its full 30 bytes, so "EXEMPLU" keeps its 23 padding blanks; the
    // caption and program name below use it trimmed.
    EXPECT_EQ(name, QStringLiteral("EXEMPLU") + QString(23, u' '));
    EXPECT_EQ(windowCaption(name), "UPDATE-EXEMPLU");
    EXPECT_EQ(programFileName(name), "EXEMPLU.exe");
    // The text keeps its CR LF and its inner trailing blanks, and its padding.
    EXPECT_TRUE(firstInstructionText(package).startsWith("Pasul 1  \r\nPasul 2   "));
    // The padded field is read whole: 670 characters, the field's length.
    EXPECT_EQ(firstInstructionText(package).size(), 670);
    EXPECT_EQ(secondInstructionText(package).size(), 1400);

    const auto entries = walkFileTable(package);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "EXEMPLU.EXE");
    EXPECT_EQ(entries[0].sizeText, "2048");
    EXPECT_EQ(entries[0].byteCount, 2048);
    // Content positions count from 1: 3000 header bytes put the first file at 3001, and the second
    // at 3001 + 2048 = 5049.
    EXPECT_EQ(entries[0].contentFirst, 3001);
    EXPECT_EQ(entries[1].name, "NOTA.TXT");
    EXPECT_EQ(entries[1].contentFirst, 5049);
    EXPECT_EQ(package.contents(entries[1].contentFirst, 100), pattern(100, 3));
}

TEST(InstallerPackage, NamesKeepBlanksAndZerosZerosLeftOutOfTexts)
{
    QByteArray bytes = makePackage("  LEAD", QByteArray("ab\0cd", 5), "", {file("A", "x")});
    // Offset 6 is the first padding blank after the six bytes of "  LEAD".
    bytes.replace(6, 1, QByteArray(1, '\0'));  // a zero byte padding the name
    const PackageBytes package(bytes);
    EXPECT_EQ(packageName(package).left(7), QString::fromLatin1("  LEAD\0", 7));
    // The caption shows none of the zero bytes that the name keeps.
    EXPECT_EQ(windowCaption(packageName(package)), "UPDATE-LEAD");
    // Zero bytes leave no gap: the text goes on after them.
    EXPECT_TRUE(firstInstructionText(package).startsWith("abcd "));
    // "ab\0cd" padded to 670 bytes loses its one zero byte, leaving 669 characters.
    EXPECT_EQ(firstInstructionText(package).size(), 669);

    const PackageBytes blank(makePackage("", "", "", {file("A", "x")}));
    EXPECT_EQ(windowCaption(packageName(blank)), "UPDATE-");
    EXPECT_EQ(programFileName(packageName(blank)), ".exe");

    // No control character reaches the caption, wherever it stands in the name.
    const struct {
        QByteArray name;
        const char* caption;
    } captions[] = {
        {QByteArray(30, '\0'), "UPDATE-"},
        {QByteArray("EX\0EMPLU\0 \0", 12), "UPDATE-EXEMPLU"},
        {QByteArray(" \x01\tA B\r\n\x7f"), "UPDATE-A B"},
    };
    for (const auto& c : captions) {
        // Each name goes through a 30-byte field first, so the caption sees it padded with blanks
        // as a package would hold it.
        const QString caption = windowCaption(fieldText(fieldBytes(c.name, 30)));
        EXPECT_EQ(caption, c.caption);
        for (const QChar ch : caption)
            EXPECT_NE(ch.category(), QChar::Other_Control);
    }
}

TEST(InstallerPackage, MissingPackageIsCreatedEmptyAndReadsAsZeros)
{
    testsupport::TempWorkdir dir(false);
    bool ok = false;
    // With no UPDATE.MCO in the folder, the read still succeeds and creates an empty file.
    const PackageBytes package = PackageBytes::readFrom(dir.path(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(dir.exists("UPDATE.MCO"));
    EXPECT_EQ(QFileInfo(dir.file("UPDATE.MCO")).size(), 0);
    // An empty file yields a name of 30 zero characters and an empty first text.
    EXPECT_EQ(packageName(package), QString(30, QChar(0)));
    EXPECT_EQ(firstInstructionText(package), "");
    // The package is found whatever the case of its name.
    dir.remove("UPDATE.MCO");
    dir.write("update.mco", examplePackage());
    EXPECT_EQ(PackageBytes::readFrom(dir.path()).size(), 5148);
    // Reading the lower-case file creates no upper-case one beside it.
    EXPECT_FALSE(dir.exists("UPDATE.MCO"));
}

TEST(InstallerPackage, EndMarkEndsTheTableFromSlotTwoOn)
{
    // "END" in slot k (2..9) leaves k - 1 entries; none leaves nine; slot 1 is a file.
    for (int k = 1; k <= 10; ++k) {
        std::vector<PackageFile> files;
        // k files are never more than nine: for k = 10 the loop writes F1..F9 and, with nine
        // files, makePackage adds no "END".
        for (int i = 1; i < std::min(k, 10); ++i)
            files.push_back(file("F" + QByteArray::number(i), pattern(i)));
        QByteArray bytes = makePackage("P", "", "", files, k <= 9);
        // This package still gets an "END" in slot 2, so only slot 1's entry comes back.
        if (k == 1) {  // "END" as slot 1's name is the first file's name
            bytes = makePackage("P", "", "", {file("END", "abc")});
        }
        const auto entries = walkFileTable(PackageBytes(bytes));
        SCOPED_TRACE(k);
        if (k == 1) {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].name, "END");
            EXPECT_EQ(entries[0].byteCount, 3);
        } else {
            // For k = 5, F1..F4 fill slots 1-4 and "END" in slot 5 leaves 4 entries; k = 10 gives
            // min(9, 9) = 9.
            ASSERT_EQ(entries.size(), size_t(std::min(k - 1, 9)));
        }
    }
    // Only exactly "END", blanks around it allowed, ends the table.
    const struct {
        QByteArray field;
        bool ends;
    } marks[] = {{"END", true},   {"   END   ", true},   {"end", false},
                 {"End", false},  {"E N D", false},     {QByteArray("END\0", 4), false}};
    for (const auto& m : marks) {
        QByteArray bytes = makePackage("P", "", "", {file("A", "1"), file("B", "2"), file("C", "3")});
        // Slot 2's name field: 3000 - 900 = 2100 starts the table, and each slot is 30 name bytes
        // plus 70 size bytes, so slot 2 starts at 2200.
        bytes.replace(2200, 30, fieldBytes(m.field, 30));
        SCOPED_TRACE(m.field.toStdString());
        EXPECT_EQ(walkFileTable(PackageBytes(bytes)).size(), m.ends ? 1u : 3u);
    }
}

TEST(InstallerPackage, NineFilesFollowEachOther)
{
    std::vector<PackageFile> files;
    for (int i = 1; i <= 9; ++i)
        files.push_back(file("F" + QByteArray::number(i), pattern(10 * i, i)));
    const PackageBytes package(makePackage("P", "", "", files));
    const auto entries = walkFileTable(package);
    ASSERT_EQ(entries.size(), 9u);
    // Contents follow one another with no gap, the first at 3001.
    qint64 at = 3001;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(entries[i].contentFirst, at);
        EXPECT_EQ(package.contents(at, entries[i].byteCount), pattern(10 * (i + 1), i + 1));
        at += entries[i].byteCount;
    }
    // The last file ends at the package's last byte, so the next free position is one past it.
    EXPECT_EQ(at, package.size() + 1);
}

TEST(InstallerPackage, SizeTexts)
{
    const struct {
        const char* text;
        qint64 count;
    } cases[] = {{"2048", 2048}, {"2 048", 2048}, {"2,048", 2},   {"2048 bytes", 2048},
                 {"10.7", 10},   {"0.5", 0},      {"-5", 0},      {"abc", 0},
                 {"", 0},        {"\t1\n2", 12},  {"99999999999999999999999", 9223372036854775807LL}};
    for (const auto& c : cases)
        EXPECT_EQ(byteCountOf(QString::fromLatin1(c.text)), c.count) << c.text;

    // A zero-length entry takes no bytes: the next one starts where it would have.
    const PackageBytes package(makePackage("P", "", "", {file("EMPTY", ""), file("NEXT", pattern(100))}));
    const auto entries = walkFileTable(package);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].byteCount, 0);
    // EMPTY also starts at 3001, so NEXT begins at the same position.
    EXPECT_EQ(entries[1].contentFirst, 3001);
}

TEST(InstallerPackage, CheckRefusesMalformedAndEscapingPackages)
{
    testsupport::TempWorkdir dir(false);
    QDir(dir.path()).mkdir("SUB");
    const QByteArray good = examplePackage();
    QByteArray longSize = good;
    // Slot 1's size field sits at 2100 + 30; with 2049, the first file spans 3001..5049, and the
    // second then needs 5050..5149, one past the 5148 bytes held.
    longSize.replace(2130, 70, fieldBytes("2049", 70));  // one byte more than the package holds
    const struct {
        const char* what;
        QByteArray bytes;
        PackageFault fault;
    } cases[] = {
        {"well formed", good, PackageFault::None},
        {"subfolder", makePackage("P", "", "", {file("SUB\\A.TXT", "a")}), PackageFault::None},
        {"empty name passed over", makePackage("P", "", "", {file("", "abc"), file("B", "b")}), PackageFault::None},
        {"empty file", QByteArray(), PackageFault::Truncated},
        {"short header", good.left(2999), PackageFault::Truncated},
        {"contents cut", good.left(5147), PackageFault::Truncated},
        {"size past end", longSize, PackageFault::Truncated},
        {"huge size", makePackage("P", "", "", {{"A", "99999999999999999999999", "x"}}), PackageFault::Truncated},
        {"absolute", makePackage("P", "", "", {file("/tmp/A", "a")}), PackageFault::UnsafeName},
        {"backslash root", makePackage("P", "", "", {file("\\A", "a")}), PackageFault::UnsafeName},
        {"drive letter", makePackage("P", "", "", {file("C:A.TXT", "a")}), PackageFault::UnsafeName},
        {"parent", makePackage("P", "", "", {file("..\\A", "a")}), PackageFault::UnsafeName},
        {"parent inside", makePackage("P", "", "", {file("SUB/../../A", "a")}), PackageFault::UnsafeName},
        {"the folder itself", makePackage("P", "", "", {file(".", "a")}), PackageFault::UnsafeName},
        {"missing subfolder", makePackage("P", "", "", {file("NONE\\A", "a")}), PackageFault::UnsafeName},
        {"zero byte", makePackage("P", "", "", {file(QByteArray("A\0B", 3), "a")}), PackageFault::UnsafeName},
        {"control byte", makePackage("P", "", "", {file("A\x01" "B", "a")}), PackageFault::UnsafeName},
        {"line break", makePackage("P", "", "", {file("A\nB", "a")}), PackageFault::UnsafeName},
        {"carriage return", makePackage("P", "", "", {file("NOTA.TXT\r", "a")}), PackageFault::UnsafeName},
        {"tab", makePackage("P", "", "", {file("A\tB", "a")}), PackageFault::UnsafeName},
        {"last entry", makePackage("P", "", "", {file("OK", "a"), file("\x1f" "B", "b")}), PackageFault::UnsafeName},
        {"second entry escapes", makePackage("P", "", "", {file("OK", "a"), file("../B", "b")}), PackageFault::UnsafeName},
    };
    // Each package is checked against the folder that holds SUB.
    for (const auto& c : cases)
        EXPECT_EQ(checkPackage(PackageBytes(c.bytes), dir.path()).fault, c.fault) << c.what;
}

TEST(InstallerPackage, EntryNamesAsWrittenHere)
{
    // Programs carry ".exe" in packages and none here; an existing file of the same name
    // in another case is the one replaced.
    testsupport::TempWorkdir dir(false);
    QDir(dir.path()).mkdir("SUB");
    dir.write("exemplu", "old");
    dir.write("SUB/nota.txt", "old");
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"EXEMPLU.EXE", "exemplu"}, {"update.exe", "update"},   {"NOTA.TXT", "NOTA.TXT"},
        {"SUB\\NOTA.TXT", "SUB/nota.txt"}, {"A.exe.txt", "A.exe.txt"}, {".exe", ".exe"},
        {"..exe", nullptr},         {"SUB\\.exe", "SUB/.exe"},
    };
    for (const auto& c : cases) {
        const QString path = entryPath(dir.path(), QString::fromLatin1(c.name));
        // A case with no written name expects an empty path.
        EXPECT_EQ(path, c.written ? dir.path() + "/" + c.written : QString()) << c.name;
    }
}

TEST(InstallerPackage, CheckRefusesALinkOutOfTheFolder)
{
    testsupport::TempWorkdir dir(false);
    testsupport::TempWorkdir outside(false);
    // LINK is a folder link out; X and prog link to files in the outside folder.
    ASSERT_TRUE(QFile::link(outside.path(), dir.file("LINK")));
    ASSERT_TRUE(QFile::link(outside.file("X"), dir.file("X")));
    ASSERT_TRUE(QFile::link(outside.file("P"), dir.file("prog")));
    // The last name reached through the ".exe" mapping and another case is a link too.
    for (const char* name : {"LINK/A", "X", "x", "PROG.EXE"}) {
        const PackageBytes package(makePackage("P", "", "", {file(name, "a")}));
        // Each of the four names must be refused, whether the link is a folder on the way or the
        // last name itself.
        EXPECT_EQ(checkPackage(package, dir.path()).fault, PackageFault::UnsafeName) << name;
    }
}
