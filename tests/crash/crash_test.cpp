// Kills a program at random moments while it repeats one rewrite, then checks what the
// next start finds (after its own recovery, or the user's next run, for a rewrite that has
// one, which must succeed): a database that passes its integrity check, every rewritten
// table or file wholly in one of its two states, and a folder the next start can work in.
//
// CRASH_KILLS sets the kills per rewrite (40 by default, fewer for the slower rewrites that
// say so), CRASH_SEED repeats a run.
#include "accounting/startup/instance.h"
#include "crash/rewrites.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "support/workdir.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The states a rewrite leaves when it runs whole: 0 and 1.
std::array<QStringList, 2> legitimateStates(const crashtest::Rewrite& rewrite)
{
    std::array<QStringList, 2> states;
    for (int state = 0; state < 2; ++state) {
        testsupport::TempWorkdir folder;
        rewrite.prepare(folder.path());
        EXPECT_TRUE(rewrite.apply(folder.path(), state)) << rewrite.name << " state " << state;
        states[state] = rewrite.observe(folder.path());
    }
    return states;
}

QString integrityOf(const QString& database)
{
    // Opened for writing: a rollback journal left by the kill is rolled back first.
    auto db = platform::Database::open(database);
    auto check = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (check.step())
        lines.append(check.text(0));
    return lines.join(u'\n');
}

class KillDuringRewrite : public testing::TestWithParam<const char*> {};

TEST_P(KillDuringRewrite, LeavesOneOfTheTwoStatesAndAFolderThatStarts)
{
    const crashtest::Rewrite* rewrite = crashtest::findRewrite(QString::fromLatin1(GetParam()));
    ASSERT_NE(rewrite, nullptr);
    platform::ScriptedMessages messages;
    const std::array<QStringList, 2> states = legitimateStates(*rewrite);
    ASSERT_EQ(states[0].size(), states[1].size());

    testsupport::TempWorkdir work;
    rewrite->prepare(work.path());
    ASSERT_TRUE(rewrite->apply(work.path(), 0));
    ASSERT_EQ(rewrite->observe(work.path()), states[0]);

    const int kills = envNumber("CRASH_KILLS", rewrite->kills > 0 ? rewrite->kills : 40);
    const unsigned seed = unsigned(envNumber("CRASH_SEED", int(std::random_device{}() & 0x7fffffff)));
    SCOPED_TRACE("CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    int seen[2] = {0, 0};  // kills that found the folder in state 0 and in state 1

    // Past the set number, the kills go on (up to three times as many) until both states
    // have been met: on a loaded machine the moments can all fall before the first rewrite
    // is done, and a run that never met one state has not judged the rewrite in it.
    const bool twoStates = states[0] != states[1] && kills >= 10;
    for (int kill = 1; kill <= kills || (twoStates && kill <= 3 * kills && (seen[0] == 0 || seen[1] == 0));
         ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        QProcess driver;
        driver.start(QStringLiteral(CRASH_DRIVER), {QString::fromLatin1(rewrite->name), work.path()});
        ASSERT_TRUE(driver.waitForStarted(10000));
        QByteArray ready;
        while (!ready.contains('\n') && driver.waitForReadyRead(20000))
            ready += driver.readAllStandardOutput();
        ASSERT_TRUE(ready.startsWith("ready ")) << driver.readAllStandardError().toStdString();
        // A moment anywhere in the next few rewrites.
        const long long perRewrite = std::max(1LL, ready.mid(6).trimmed().toLongLong());
        std::uniform_int_distribution<long long> moment(0, 3 * perRewrite);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid_t(driver.processId()), SIGKILL);
        ASSERT_TRUE(driver.waitForFinished(10000));
        ASSERT_EQ(driver.exitStatus(), QProcess::CrashExit)
            << "the driver stopped by itself: " << driver.readAllStandardError().toStdString();

        if (rewrite->nextStart)
            EXPECT_TRUE(rewrite->nextStart(work.path())) << "the next start failed";
        const QString checkedDatabase = work.file(rewrite->database);
        EXPECT_EQ(integrityOf(checkedDatabase), QStringLiteral("ok"));
        const QStringList found = rewrite->observe(work.path());
        ASSERT_EQ(found.size(), states[0].size());
        for (int i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i] == states[0][i] || found[i] == states[1][i])
                << "neither state: " << found[i].left(300).toStdString();
        if (found == states[0])
            ++seen[0];
        else if (found == states[1])
            ++seen[1];

        // The next start: the instance mark is one whole byte, the busy mark the killed
        // program left does not lock the folder, and the database takes a write
        // transaction (no lock survives the killed program).
        const QByteArray mark = work.read(QStringLiteral("TASK.MCO"));
        EXPECT_TRUE(mark == QByteArray(1, char(talmer::kInstanceFree)) ||
                    mark == QByteArray(1, char(talmer::kInstanceBusy)))
            << mark.toHex().toStdString();
        EXPECT_TRUE(talmer::takeInstanceLock(work.path()));
        {
            auto db = platform::Database::open(checkedDatabase);
            EXPECT_NO_THROW(db->exec(QStringLiteral("BEGIN IMMEDIATE; COMMIT")));
        }
        talmer::releaseInstanceLock(work.path());
        if (testing::Test::HasFailure())
            break;
    }
    // The kills landed in the loop, not all before or after it: both states were met.
    if (twoStates && !testing::Test::HasFailure()) {
        EXPECT_GT(seen[0], 0);
        EXPECT_GT(seen[1], 0);
    }
}

std::vector<const char*> rewriteNames()
{
    std::vector<const char*> names;
    for (const crashtest::Rewrite& rewrite : crashtest::rewrites())
        names.push_back(rewrite.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Crash, KillDuringRewrite, testing::ValuesIn(rewriteNames()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
