// The enterprise-management updates: copy modes of both windows, the progress of the
// first window's tables, and the fill of missing sales agents.
#include "fixtures.h"

#include "common/migrate.h"
#include "common/schema_products.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "updater/accounting/update_run.h"
#include "updater/enterprise/enterprise_profiles.h"
#include "updater/enterprise/form5.h"
#include "updater/enterprise/sale_agents.h"

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace updatertest;

const char* const kLong55 = "Furnizorul cu un nume foarte lung de cincizeci si cinci";

void makeEnterprise(const QString& path, std::initializer_list<const char*> more = {})
{
    makeDatabase(common::EnterpriseSchema(), path,
                 {"INSERT INTO BANCA (DAC, CHITANTA, FUR, DEBIT, SOLD) VALUES "
                  "('2026-01-02', NULL, 'Furnizorul cu un nume foarte lung de cincizeci si cinci', "
                  "NULL, 4)",
                  "INSERT INTO CASA (CHITANTA, FUR) VALUES "
                  "('C1', 'Furnizorul cu un nume foarte lung de cincizeci si cinci')",
                  "INSERT INTO CLIENT (CLIENT, DATE_SUPLIMENTARE, CODAGENT) VALUES ('CL', NULL, 'K9')",
                  "INSERT INTO \"BANCA-AN\" VALUES ('BT', '2026-01-01', 12.5, '5121')",
                  "INSERT INTO AGENT (AGENT, BI_SERIA, DATE_SUPLIMENTARE) VALUES ('Pop', NULL, NULL)",
                  "INSERT INTO MARFA_DET VALUES ('M', NULL, 'c')",
                  "INSERT INTO RAPOARTE (TEXT1) VALUES ('scratch')"});
    exec(path, more);
}

TEST(EnterpriseUpdateTest, FirstWindowTurnsNullsIntoBlanksExceptDirectFields)
{
    testsupport::TempWorkdir dir(false);
    installTemplate(dir, "TIRBALONE.MCO");
    const QString live = dir.file("TIRBALONE.MDB");
    makeEnterprise(live, {"DROP TABLE DEVIZ_COMP", "DELETE FROM STOC_MIN"});
    QStringList progress;
    const auto profile =
        updater::EnterpriseUpdaterProfile([&](const QString& t) { progress << t; });
    EXPECT_EQ(profile.migration.tables.size(), 44);
    ASSERT_EQ(common::RunMigration(dir.path(), profile.migration), common::MigrationOutcome::Replaced);

    // A null text becomes a blank; a null number keeps the new row's default; FUR of CASA
    // is cut to 40 characters, FUR of BANCA is not.
    EXPECT_EQ(rows(live, "BANCA", "CHITANTA, FUR, DEBIT, SOLD"),
              QStringList{QStringLiteral(" |%1|~|4.0").arg(kLong55)});
    EXPECT_EQ(rows(live, "CASA", "FUR"), QStringList{QString(kLong55).left(40)});
    // CODAGENT, outside the first window's list, is carried as it stands.
    EXPECT_EQ(rows(live, "CLIENT", "CLIENT, DATE_SUPLIMENTARE, CODAGENT"), QStringList{"CL|~|K9"});
    EXPECT_EQ(rows(live, "BANCA-AN", "\"SOLD INITIAL\""), QStringList{"12.5"});
    EXPECT_EQ(rows(live, "AGENT", "AGENT, BI_SERIA, DATE_SUPLIMENTARE"), QStringList{"Pop| |~"});
    EXPECT_EQ(rows(live, "MARFA_DET", "DENUMIRE_DET"), QStringList{" "});
    EXPECT_EQ(rows(live, "RAPOARTE", "TEXT1"), QStringList{"scratch"});

    // Only the tables whose rows were copied are reported, in copy order.
    EXPECT_EQ(progress, (QStringList{"BANCA", "BANCA-AN", "CASA", "CLIENT", "AGENT", "MARFA_DET"}));
    EXPECT_EQ(updater::TableProgressCaption("  CASA-AN "), "CASA-AN-OK");
    EXPECT_EQ(updater::TableProgressCaption(""), "-OK");
}

TEST(EnterpriseUpdateTest, LastServiceTableReportsEvenWhenItsCopyEndsEarly)
{
    struct Case {
        const char* name;
        std::vector<const char*> live;  // changes to the live database
        QStringList lastReports;                  // the last progress reports, in order
    };
    const Case cases[] = {
        {"copied", {}, {"AGENT", "STOC_MIN", "MARFA_DET"}},
        {"empty in the live database", {"DELETE FROM MARFA_DET"}, {"AGENT", "STOC_MIN", "MARFA_DET"}},
        // The work copy was last opened on STOC_MIN, so that table is reported once more.
        {"missing in the live database", {"DROP TABLE MARFA_DET"}, {"AGENT", "STOC_MIN", "STOC_MIN"}},
        // STOC_MIN opened but was empty: no report of its own, yet MARFA_DET names it.
        {"missing after an empty table",
         {"DROP TABLE MARFA_DET", "DELETE FROM STOC_MIN"},
         {"CLIENT", "AGENT", "STOC_MIN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir(false);
        installTemplate(dir, "TIRBALONE.MCO");
        makeEnterprise(dir.file("TIRBALONE.MDB"),
                       {"INSERT INTO STOC_MIN VALUES ('M', 2)", "DROP TABLE DEVIZ_COMP"});
        const auto changeLive = [&] {
            for (const char* statement : c.live)
                exec(dir.file("TIRBALONE.MDB"), {statement});
        };
        changeLive();
        QStringList progress;
        const auto profile =
            updater::EnterpriseUpdaterProfile([&](const QString& t) { progress << t; });
        // Run twice: the second run starts afresh.
        for (int run = 0; run < 2; ++run) {
            progress.clear();
            ASSERT_EQ(common::RunMigration(dir.path(), profile.migration),
                      common::MigrationOutcome::Replaced);
            changeLive();
            EXPECT_EQ(progress.mid(progress.size() - 3), c.lastReports);
        }
    }
}

TEST(EnterpriseUpdateTest, SecondWindowCopiesDirectlyAndCutsBothBooks)
{
    testsupport::TempWorkdir dir(false);
    installTemplate(dir, "TIRBALONE.MCO");
    const QString live = dir.file("TIRBALONE.MDB");
    // A supplier name that begins with U+FEFF is cut to 40 characters, U+FEFF the first.
    makeEnterprise(live, {"INSERT INTO DATORII (NRFAC, FUR) VALUES ('1', "
                          "'Furnizorul cu un nume foarte lung de cincizeci si cinci')",
                          "INSERT INTO BANCA (DAC, FUR) VALUES ('2026-01-03', CAST(x'efbbbf' AS TEXT) || "
                          "'Furnizorul cu un nume foarte lung de cincizeci si cinci')"});
    const auto& profile = updater::SecondEnterpriseUpdaterProfile();
    EXPECT_EQ(profile.migration.tables.size(), 39);
    QVector<common::RefusedValues> refused, cutTexts;
    ASSERT_EQ(common::RunMigration(dir.path(), profile.migration, &refused, &cutTexts),
              common::MigrationOutcome::Replaced);
    EXPECT_EQ(common::MigrationDoneText(cutTexts),
              "**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea campului:\nBANCA.FUR: 2\nCASA.FUR: 1");
    const QString cut = QString(kLong55).left(40);
    EXPECT_EQ(rows(live, "BANCA", "CHITANTA, FUR").value(0), "~|" + cut);
    EXPECT_EQ(rows(live, "BANCA", "typeof(FUR), hex(FUR)").value(1),
              "text|" + QString::fromLatin1(("\xEF\xBB\xBF" + QByteArray(kLong55).left(39)).toHex().toUpper()));
    EXPECT_EQ(rows(live, "CASA", "FUR"), QStringList{cut});
    EXPECT_EQ(rows(live, "DATORII", "FUR"), QStringList{kLong55});
    EXPECT_EQ(rows(live, "CLIENT", "CODAGENT"), QStringList{"K9"});
    // A service table the second list leaves out: carried as it stands.
    EXPECT_EQ(rows(live, "AGENT", "AGENT, BI_SERIA"), QStringList{"Pop|~"});
}

struct FillCase {
    const char* name;
    std::vector<const char*> sales;        // (NRINIE, AGENT)
    std::vector<const char*> receivables;  // (NRNIR, AGENT)
    QStringList expected;                  // AGENT of every sale line
};

TEST(SaleAgentsTest, FillsEveryLineOnlyWhenTheFirstCarriesTheMarker)
{
    const FillCase cases[] = {
        {"marker: every marked line filled, an agent a line holds kept",
         {"1,'\\/'", "1,'Vechi'", "NULL,'Pop'", "2,'\\/'", "3,'\\/'", "3,NULL"},
         {"1,'Ana'", "1,'Dan'", "3,''"},
         {"Ana", "Vechi", "Pop", "NECUNOSCUT", "", "~"}},
        {"marker with a blank", {"1,'\\/ '", "2,'\\/'"}, {"1,'Ana'"}, {"\\/ ", "\\/"}},
        {"a slash alone", {"1,'/'", "2,'\\/'"}, {"1,'Ana'"}, {"/", "\\/"}},
        {"null first agent", {"1,NULL", "2,'\\/'"}, {"1,'Ana'"}, {"~", "\\/"}},
        {"a line without a document stops the fill",
         {"1,'\\/'", "2,'\\/'", "NULL,'\\/'", "1,'\\/'"},
         {"1,'Ana'", "2,'Dan'"},
         {"Ana", "Dan", "\\/", "\\/"}},
        {"no sale lines", {}, {"1,'Ana'"}, {}},
        // An agent moves as it is stored, U+FEFF first; only the marker itself is a marker.
        {"agents with U+FEFF", {"1,'\\/'", "2,CAST(x'efbbbf5c2f' AS TEXT)"},
         {"1,CAST(x'efbbbf416e61' AS TEXT)"},
         {QChar(0xFEFF) + QStringLiteral("Ana"), QChar(0xFEFF) + QStringLiteral("\\/")}},
        // A document number led by U+FEFF (another program's text) is the number it spells,
        // on a line and on a receivable alike: its line gets the agent and the fill goes on.
        {"document numbers led by U+FEFF",
         {"1,'\\/'", "CAST(x'efbbbf32' AS TEXT),'\\/'", "3,'\\/'", "CAST(x'efbbbf34' AS TEXT),'\\/'"},
         {"2,'ION'", "CAST(x'efbbbf33' AS TEXT),'Dan'", "CAST(x'efbbbf34' AS TEXT),'Ana'"},
         {"NECUNOSCUT", "ION", "Dan", "Ana"}},
        // Blanks and U+FEFF around a document number, in either order, on a line or on a
        // receivable: still the number it spells, as the debt check reads it.
        {"document numbers with blanks and U+FEFF",
         {"CAST(x'20efbbbf32' AS TEXT),'\\/'", "CAST(x'efbbbf203320' AS TEXT),'\\/'", "4,'\\/'"},
         {"2,'ION'", "3,'Dan'", "CAST(x'2020efbbbf34' AS TEXT),'Ana'"},
         {"ION", "Dan", "Ana"}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkdir dir(false);
        const QString live = dir.file("TIRBALONE.MDB");
        common::CreateDatabaseFile(common::EnterpriseSchema(), live);
        {
            auto db = platform::Database::open(live);
            for (const char* v : c.sales)
                db->exec(QStringLiteral("INSERT INTO IESIRI (NRINIE, AGENT) VALUES (%1)").arg(v));
            for (const char* v : c.receivables)
                db->exec(QStringLiteral("INSERT INTO INCASARI (NRNIR, AGENT) VALUES (%1)").arg(v));
        }
        updater::FillSaleAgents(dir.path());
        EXPECT_EQ(rows(live, "IESIRI", "AGENT"), c.expected);
    }
}

// An older enterprise database whose sale lines have no AGENT field: line 5 has a
// receivable by "Ion", line 6 none. Returns the live database.
QString makeSalesWithoutAgents(const testsupport::TempWorkdir& dir)
{
    installTemplate(dir, "TIRBALONE.MCO");
    const QString live = dir.file("TIRBALONE.MDB");
    makeEnterprise(live, {"DROP TABLE IESIRI", "CREATE TABLE IESIRI (NRINIE LONG, CANT DOUBLE)",
                          "INSERT INTO IESIRI VALUES (5, 1), (6, 2)",
                          "INSERT INTO INCASARI (NRNIR, AGENT) VALUES (5, 'Ion')"});
    return live;
}

TEST(SaleAgentsTest, MigratedLinesWithoutAnAgentAreFilledAfterTheSecondWindowsUpdate)
{
    testsupport::TempWorkdir dir(false);
    const QString live = makeSalesWithoutAgents(dir);
    RecordingState s;
    s.state.updateNeeded = 1;
    platform::ScriptedMessages messages;
    EXPECT_EQ(updater::ExecuteUpdate(dir.path(), updater::SecondEnterpriseUpdaterProfile(), s.state),
              updater::UpdateResult::Completed);
    // The fixture's supplier names longer than their columns are counted.
    EXPECT_EQ(messages.texts(), (QStringList{"**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea "
                                             "campului:\nBANCA.FUR: 1\nCASA.FUR: 1",
                                             "Totul este OK . "}));
    EXPECT_EQ(messages.shown()[1].title, "GESTIUNE DE INTREPRINDERE");
    EXPECT_EQ(rows(live, "IESIRI", "NRINIE, AGENT"), (QStringList{"5|Ion", "6|NECUNOSCUT"}));
    // The lines were filled in the work copy before it replaced the database.
    EXPECT_EQ(rows(dir.file("TIRBALONE.TMP"), "IESIRI", "AGENT"), (QStringList{"Ion", "NECUNOSCUT"}));
}

// A fill that cannot be made (a line the sale table refuses to change) fails the update:
// nothing is installed and the update stays needed, never "Totul este OK" over lines that
// kept their marker. Once the fault is gone the update, run again, fills them.
TEST(SaleAgentsTest, FillThatCannotBeMadeLeavesTheUpdateToBeRunAgain)
{
    testsupport::TempWorkdir dir(false);
    const QString live = makeSalesWithoutAgents(dir);
    exec(dir.file("TIRBALONE.MCO"), {"CREATE TRIGGER refuse BEFORE UPDATE OF AGENT ON IESIRI "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    const QByteArray before = dir.read("TIRBALONE.MDB");
    RecordingState s;
    s.state.updateNeeded = 1;
    {
        platform::ScriptedMessages messages;
        EXPECT_EQ(updater::ExecuteUpdate(dir.path(), updater::SecondEnterpriseUpdaterProfile(), s.state),
                  updater::UpdateResult::Abandoned);
        EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"});
        EXPECT_EQ(messages.shown()[0].title, "VERIFICARE");
    }
    EXPECT_EQ(s.state.updateNeeded, 1);
    EXPECT_EQ(dir.read("TIRBALONE.MDB"), before);

    exec(dir.file("TIRBALONE.MCO"), {"DROP TRIGGER refuse"});
    platform::ScriptedMessages messages;
    EXPECT_EQ(updater::ExecuteUpdate(dir.path(), updater::SecondEnterpriseUpdaterProfile(), s.state),
              updater::UpdateResult::Completed);
    EXPECT_EQ(messages.texts(), (QStringList{"**OPERATIUNE EXECUTATA**\nTexte scurtate la latimea "
                                             "campului:\nBANCA.FUR: 1\nCASA.FUR: 1",
                                             "Totul este OK . "}));
    EXPECT_EQ(rows(live, "IESIRI", "NRINIE, AGENT"), (QStringList{"5|Ion", "6|NECUNOSCUT"}));
}

// Killed right after the live database was replaced: the fill is part of what replaced it,
// so no line keeps the marker and the window's test finds nothing more to do.
TEST(SaleAgentsTest, AKillRightAfterTheReplacementFindsTheLinesFilled)
{
    testsupport::TempWorkdir dir(false);
    const QString live = makeSalesWithoutAgents(dir);
    const updater::UpdaterProfile& profile = updater::SecondEnterpriseUpdaterProfile();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool replaced = common::RunMigration(dir.path(), profile.migration) ==
                              common::MigrationOutcome::Replaced;
        if (replaced)
            ::raise(SIGKILL);  // the moment the replacement is done
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the migration did not replace";
    EXPECT_EQ(rows(live, "IESIRI", "NRINIE, AGENT"), (QStringList{"5|Ion", "6|NECUNOSCUT"}));

    RecordingState s;
    platform::ScriptedMessages messages;
    updater::TestUpdateNeeded(dir.path(), profile, s.state);
    EXPECT_EQ(s.state.updateNeeded, 0);
}

// A first line that is marked but carries no document is one the fill never changes: the
// test does not ask for an update that could not change it.
TEST(SaleAgentsTest, MarkedLinesTheFillCannotChangeAskForNoUpdate)
{
    testsupport::TempWorkdir dir(false);
    const QString live = dir.file("TIRBALONE.MDB");
    common::CreateDatabaseFile(common::EnterpriseSchema(), live);
    exec(live, {"INSERT INTO IESIRI (NRINIE, AGENT) VALUES (NULL, '\\/'), (2, '\\/')"});
    RecordingState s;
    platform::ScriptedMessages messages;
    updater::TestUpdateNeeded(dir.path(), updater::SecondEnterpriseUpdaterProfile(), s.state);
    EXPECT_EQ(s.state.updateNeeded, 0);
}

}  // namespace
