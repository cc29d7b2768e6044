// File helpers and the message interface.
#include "platform/files.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
