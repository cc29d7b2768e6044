// File helpers and the message interface.
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/file_replacement.h"
#include "platform/filelock.h"
#include "platform/messages.h"
#include "platform/text_decoding.h"
#include "support/faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Files, AtomicWriteReplacesOrLeavesOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/TIPAR.TXT";
    ASSERT_TRUE(writeFileAtomic(path, "old\r\n"));
    ASSERT_TRUE(writeTextAtomic(path, QStringLiteral("nou ş\r\n")));
    EXPECT_EQ(readAll(path), QStringLiteral("nou ş\r\n").toUtf8());

    // A target whose parent is a regular file cannot be written, not even by root.
    const QString blocker = dir.path() + "/FILE";
    ASSERT_TRUE(writeFileAtomic(blocker, "keep"));
    EXPECT_FALSE(writeFileAtomic(blocker + "/x.txt", "new"));
    EXPECT_FALSE(copyFileAtomic(path, blocker + "/copy.txt"));
    // Replacing a folder by a file fails and leaves the folder in place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("SUB"));
    EXPECT_FALSE(writeFileAtomic(dir.path() + "/SUB", "x"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/SUB").isDir());
    EXPECT_EQ(readAll(blocker), "keep");
    // Nothing stray is left beside the files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    EXPECT_TRUE(copyFileAtomic(path, dir.path() + "/COPY.TXT"));
    EXPECT_EQ(readAll(dir.path() + "/COPY.TXT"), readAll(path));
    EXPECT_FALSE(copyFileAtomic(dir.path() + "/MISSING", dir.path() + "/COPY.TXT"));
    EXPECT_EQ(readAll(dir.path() + "/COPY.TXT"), readAll(path));
}

// A full disk: the write or copy runs in a child whose files cannot grow past a limit
// that ends inside the first, a middle or the last chunk of the data, or inside the
// buffer of a small file; also a set of files replaced together. Every time it fails and
// the old files stay byte for byte.
TEST(Files, AtomicWritesOnAFullDiskFailAndKeepTheOldFile)
{
    const qint64 chunk = 1 << 20;
    const auto data = [](qint64 size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char('A' + i % 23);
        return bytes;
    };
    enum class Op { Write, Copy, Replace };
    const struct {
        const char* name;
        Op op;
        qint64 size;   // bytes meant
        qint64 limit;  // largest file the child may write
    } cases[] = {
        {"small file, nothing fits", Op::Write, 300, 0},
        {"small file cut inside the buffer", Op::Write, 5000, 4096},
        {"small file one byte short", Op::Write, 5000, 4999},
        {"large write cut in its first chunk", Op::Write, 3 * chunk + 7, chunk / 2},
        {"copy of a small file", Op::Copy, 5000, 4096},
        {"copy cut in the first chunk", Op::Copy, 3 * chunk + 7, 1000},
        {"copy cut in a middle chunk", Op::Copy, 3 * chunk + 7, chunk + chunk / 2},
        {"copy cut in the last chunk", Op::Copy, 3 * chunk + 7, 3 * chunk + 3},
        {"set of files, a small one cut", Op::Replace, 5000, 4096},
        {"set of files, a large one cut in a middle chunk", Op::Replace, 3 * chunk + 7,
         chunk + chunk / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.path() + "/TALMER.MDB";
        const QString source = dir.path() + "/TALMER.MCO";
        const QString other = dir.path() + "/CONTURI.MCO";  // replaced with the target
        const QByteArray old = "old contents that must survive\r\n";
        const QByteArray meant = data(c.size);
        ASSERT_TRUE(writeFileAtomic(target, old));
        if (c.op == Op::Copy)
            ASSERT_TRUE(writeFileAtomic(source, meant));
        if (c.op == Op::Replace)
            ASSERT_TRUE(writeFileAtomic(other, old));
        const auto run = [&] {
            switch (c.op) {
            case Op::Write:
                return writeFileAtomic(target, meant);
            case Op::Copy:
                return copyFileAtomic(source, target);
            case Op::Replace:
                break;
            }
            return replaceFilesTogether({{other, "new\r\n"}, {target, meant}}).ok();
        };
        EXPECT_FALSE(testsupport::runWithFileSizeLimit(c.limit, run));
        EXPECT_EQ(readAll(target), old);
        if (c.op == Op::Replace)
            EXPECT_EQ(readAll(other), old);
        // No temporary file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  c.op == Op::Write ? 1 : 2);
        // With room enough the same operation succeeds: the limit is what failed it.
        EXPECT_TRUE(testsupport::runWithFileSizeLimit(c.size, run));
        EXPECT_EQ(readAll(target), meant);
    }
}

// The list a replacement keeps beside its files is read back only as it is written: a
// list naming a file outside its folder, one reached through a link (to another folder or
// back into this one), or a kept name that is not the file's own, is refused whole and
// nothing is renamed or removed; the list stays.
TEST(Files, ReplacementListNamingAnythingElseIsRefused)
{
    const struct {
        const char* name;
        QByteArray list;
    } cases[] = {
        {"a file outside the folder", "REPLACING\n../OUT\t\n"},
        {"an absolute file", "REPLACING\n/tmp/OUT\t\n"},
        {"a kept name of another file", "REPLACING\nA\tB.~1-2\n"},
        {"a kept name outside the folder", "REPLACING\nA\t../A.~1-2\n"},
        {"a kept name not of our form", "REPLACING\nA\tA.bak\n"},
        {"no state line", "A\tA.~1-2\n"},
        {"cut short", "REPLACING\nA\tA.~1-2"},
        {"a new file through a link", "REPLACING\nh/TALMER.MDB\t\n"},
        {"a kept file through a link", "REPLACING\nh/conf.txt\th/conf.txt.~1-2\n"},
        {"a finished one through a link", "DONE\nh/conf.txt\th/conf.txt.~1-2\n"},
        {"a link back into the folder", "REPLACING\nself/A\t\n"},
        {"a link after a file of the folder", "REPLACING\nA\tA.~1-2\nh/TALMER.MDB\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString folder = root.path() + "/PROGRAM";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeFileAtomic(root.path() + "/OUT", "outside"));
        ASSERT_TRUE(writeFileAtomic(folder + "/A", "old"));
        ASSERT_TRUE(writeFileAtomic(folder + "/A.~1-2", "kept"));
        ASSERT_TRUE(writeFileAtomic(folder + "/B.~1-2", "other"));
        // Another folder, reached from this one through a link, and a link back into it.
        const QString other = root.path() + "/OTHER";
        ASSERT_TRUE(QDir().mkpath(other));
        ASSERT_TRUE(writeFileAtomic(other + "/TALMER.MDB", "other book"));
        ASSERT_TRUE(writeFileAtomic(other + "/conf.txt", "other conf"));
        ASSERT_TRUE(writeFileAtomic(other + "/conf.txt.~1-2", "other kept"));
        ASSERT_TRUE(QFile::link(other, folder + "/h"));
        ASSERT_TRUE(QFile::link(folder, folder + "/self"));
        const QString list = folder + "/LIST";
        ASSERT_TRUE(writeFileAtomic(list, c.list));
        EXPECT_EQ(recoverFileReplacement(list), RecoveryResult::Failed);
        EXPECT_EQ(readAll(root.path() + "/OUT"), "outside");
        EXPECT_EQ(readAll(folder + "/A"), "old");
        EXPECT_EQ(readAll(folder + "/A.~1-2"), "kept");
        EXPECT_EQ(readAll(folder + "/B.~1-2"), "other");
        EXPECT_EQ(readAll(other + "/TALMER.MDB"), "other book");
        EXPECT_EQ(readAll(other + "/conf.txt"), "other conf");
        EXPECT_EQ(readAll(other + "/conf.txt.~1-2"), "other kept");
        EXPECT_EQ(readAll(list), c.list);
        // A replacement into the folder is refused while the list cannot be dealt with.
        EXPECT_EQ(replaceFilesTogether({{folder + "/A", "new"}}, list).stage,
                  ReplacementOutcome::Stage::Write);
        EXPECT_EQ(readAll(folder + "/A"), "old");
    }
}

// A set with a file reached through a link, with the list itself under any case of its
// name, or with a file named as the list's temporary, is refused before anything is
// written: the recovery after a kill would otherwise act through the link, read the set's
// own file as the list, or remove it as a leftover of the list.
TEST(Files, AListedReplacementThroughALinkOrOverItsListIsRefused)
{
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"through a link to another folder", "h/conf.txt"},
        {"through a link back into the folder", "self/A"},
        {"the list", "INSTALARE.LST"},
        {"the list in another case", "instalare.lst"},
        {"the list's temporary", "INSTALARE.LST.~12-0.new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString folder = root.path() + "/PROGRAM";
        const QString other = root.path() + "/OTHER";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(other));
        ASSERT_TRUE(writeFileAtomic(folder + "/A", "old"));
        ASSERT_TRUE(writeFileAtomic(other + "/conf.txt", "other conf"));
        ASSERT_TRUE(QFile::link(other, folder + "/h"));
        ASSERT_TRUE(QFile::link(folder, folder + "/self"));
        const QString list = folder + "/INSTALARE.LST";
        const ReplacementOutcome outcome =
            replaceFilesTogether({{folder + "/B", "b"}, {folder + "/" + c.file, "new"}}, list);
        EXPECT_EQ(outcome.stage, ReplacementOutcome::Stage::Write);
        EXPECT_EQ(outcome.failedIndex, 1);
        EXPECT_EQ(readAll(folder + "/A"), "old");
        EXPECT_EQ(readAll(other + "/conf.txt"), "other conf");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList({"A", "h", "self"}));
        EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::Hidden), QStringList{"conf.txt"});
    }
}

// A replacement running into a folder holds the folder: another program neither undoes
// its list nor starts a replacement of its own there.
TEST(Files, AReplacementUnderWayIsLeftAlone)
{
    QTemporaryDir dir;
    const QString list = dir.path() + "/LIST";
    ASSERT_TRUE(writeFileAtomic(dir.path() + "/A", "new"));
    ASSERT_TRUE(writeFileAtomic(dir.path() + "/A.~1-2", "old"));
    ASSERT_TRUE(writeFileAtomic(list, "REPLACING\nA\tA.~1-2\n"));
    {
        FileLock running(dir.path(), FileLock::Kind::Exclusive);
        ASSERT_TRUE(running.held());
        EXPECT_EQ(recoverFileReplacement(list), RecoveryResult::Busy);
        EXPECT_EQ(replaceFilesTogether({{dir.path() + "/B", "b"}}, list).stage,
                  ReplacementOutcome::Stage::Write);
        EXPECT_EQ(readAll(dir.path() + "/A"), "new");
        EXPECT_FALSE(QFile::exists(dir.path() + "/B"));
    }
    // Once it is gone, its list is undone: the old file back, nothing kept, no list.
    EXPECT_EQ(recoverFileReplacement(list), RecoveryResult::Recovered);
    EXPECT_EQ(readAll(dir.path() + "/A"), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"A"});
}

TEST(Files, DecodesUtf8OrWindows1250)
{
    // "Încasări şi ţinere" in Windows-1250 (legacy cedilla letters).
    const QByteArray cp1250("\xCE" "ncas\xE3" "ri \xBA" "i \xFE" "inere \xAA\xDE\xC3\xC2");
    EXPECT_EQ(decodeText(cp1250), QStringLiteral("Încasări şi ţinere ŞŢĂÂ"));
    const QString romanian = QStringLiteral("Încasări și ținere ŞŢ €");
    EXPECT_EQ(decodeText(romanian.toUtf8()), romanian);
    EXPECT_EQ(decodeText("\xEF\xBB\xBF" "abc"), "abc");  // BOM dropped
    EXPECT_EQ(decodeText(QByteArray()), "");

    QTemporaryDir dir;
    bool ok = true;
    EXPECT_EQ(readTextFile(dir.path() + "/none.txt", &ok), "");
    EXPECT_FALSE(ok);
    ASSERT_TRUE(writeFileAtomic(dir.path() + "/a.txt", cp1250));
    EXPECT_EQ(readTextFile(dir.path() + "/a.txt", &ok), decodeText(cp1250));
    EXPECT_TRUE(ok);
}

// A text file larger than the blocks it is decoded in reads as its bytes decoded whole:
// characters of two, three and four bytes at every place against the blocks' ends, lines
// ended by CR LF, LF and CR, a byte order mark dropped only at the start (one after a line
// end that ends a block is a character), a line longer than a block, and a file that turns
// out not to be UTF-8 only near its end read as Windows-1250.
TEST(Files, ReadTextFileIsItsBytesDecodedWhole)
{
    QTemporaryDir dir;
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray letters = QStringLiteral("a\u0103\u20AC\U0001F600").toUtf8();  // 1+2+3+4 bytes
    QVector<QByteArray> files;
    for (int shift = 0; shift < 10; ++shift) {
        QByteArray bytes = bom + QByteArray(shift, 'x');
        for (int i = 0; bytes.size() < 300000; ++i)
            bytes += letters + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
        files << bytes;
    }
    files << QByteArray(65535, 'x') + "\n" + bom + "y\n";   // the mark begins the second block
    files << QByteArray(200000, 'z') + letters + "\r\n" + letters;  // one line over three blocks
    files << files[3] + "\xCE" "ncas\xE3" "ri\r\n";            // not UTF-8 at its end
    files << QByteArray() << bom << QByteArray("\r\n\r\n");
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = dir.path() + QStringLiteral("/t%1.txt").arg(i);
        ASSERT_TRUE(writeFileAtomic(path, files[i]));
        bool ok = false;
        EXPECT_EQ(readTextFile(path, &ok), decodeText(files[i])) << i;
        EXPECT_TRUE(ok) << i;
    }
    EXPECT_EQ(readTextFile(dir.path() + "/t10.txt").mid(65535, 3), QStringLiteral("\n\uFEFFy"));
    EXPECT_TRUE(readTextFile(dir.path() + "/t12.txt").endsWith(QStringLiteral("Încasări\r\n")));
}

TEST(Files, SplitLines)
{
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(Files, FindsNamesWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFileAtomic(dir.path() + "/Conturi.mco", "x"));
    EXPECT_EQ(findCaseInsensitive(dir.path(), "CONTURI.MCO"), "Conturi.mco");
    EXPECT_EQ(findCaseInsensitive(dir.path(), "Conturi.mco"), "Conturi.mco");
    EXPECT_EQ(findCaseInsensitive(dir.path(), "DOS.MCO"), "DOS.MCO");
    EXPECT_EQ(pathIn(dir.path(), "conturi.MCO"), dir.path() + "/Conturi.mco");
}

TEST(Messages, ScriptedAnswersInOrder)
{
    ScriptedMessages script;
    script.answer(MessageAnswer::Yes);
    script.answer(MessageAnswer::Cancel);
    // An OK-only box does not take an answer meant for a question.
    EXPECT_EQ(showMessage("Info", "T"), MessageAnswer::Ok);
    EXPECT_EQ(showMessage("Sigur?", "Q", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::Yes);
    EXPECT_EQ(showMessage("Salvez?", "Q", MessageIcon::Question, MessageButtons::YesNoCancel),
              MessageAnswer::Cancel);
    // With the script used up: the default answer (No for yes/no boxes).
    EXPECT_EQ(showMessage("Din nou?", "Q", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);
    EXPECT_EQ(showMessage("Continui?", "Q", MessageIcon::None, MessageButtons::OkCancel),
              MessageAnswer::Ok);
    EXPECT_EQ(script.texts(), QStringList({"Info", "Sigur?", "Salvez?", "Din nou?", "Continui?"}));
    EXPECT_EQ(script.shown()[1].title, "Q");
    EXPECT_EQ(script.shown()[1].icon, MessageIcon::Question);
    EXPECT_EQ(script.shown()[1].defaultAnswer, MessageAnswer::No);
    {
        ScriptedMessages inner;  // nests: restores the outer script when done
        showMessage("inner", "T");
        EXPECT_EQ(inner.texts(), QStringList({"inner"}));
    }
    showMessage("after", "T");
    EXPECT_EQ(script.texts().last(), "after");
}

// A script answers only by the buttons a box offers: Cancel queued for a Yes/No question
// (the answer its dismissal would give, had it one) ends the test program.
TEST(Messages, AScriptCannotDismissAYesNoQuestion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ScriptedMessages script;
            script.answer(MessageAnswer::Cancel);
            showMessage("Sigur?", "Q", MessageIcon::Question, MessageButtons::YesNo);
        },
        "does not offer");
}

}  // namespace

// A replacement killed while it writes its list or its temporaries (here by the file-size
// signal, whose default action ends the process in the middle of a write) leaves nothing
// that the next recovery does not remove: the temporaries are listed before the first is
// made, and the list's own temporary bears a name the recovery knows. The folder is then
// as it was, old files and all, with no temporary, kept file or list, on a file system
// without unnamed temporary files too (FAT drives, network shares).
TEST(Files, AReplacementKilledWhileWritingLeavesNoTemporaryAfterTheRecovery)
{
    const QByteArray big(64 * 1024, 'x');
    const struct {
        const char* killedWhile;
        rlim_t sizeLimit;
        QByteArray a, b;
    } cases[] = {
        {"writing the list", 64, "new a", "new b"},  // the list is longer than 64 bytes
        {"writing file A", 16 * 1024, big, big},
        {"writing file B", 16 * 1024, "new a", big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("killed while ") + c.killedWhile);
        QTemporaryDir dir;
        const QString folder = dir.path();
        ASSERT_TRUE(writeFileAtomic(folder + "/A", "old a"));
        ASSERT_TRUE(writeFileAtomic(folder + "/B", "old b"));
        const QString list = folder + "/INSTALARE.LST";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!testsupport::withoutUnnamedTemporaryFiles())
                ::_exit(2);
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{c.sizeLimit, c.sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            replaceFilesTogether({{folder + "/A", c.a}, {folder + "/B", c.b}, {folder + "/C", "new c"}}, list);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

        EXPECT_EQ(recoverFileReplacement(list), RecoveryResult::Recovered);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList({"A", "B"}));
        EXPECT_EQ(readAll(folder + "/A"), "old a");
        EXPECT_EQ(readAll(folder + "/B"), "old b");
    }
}
