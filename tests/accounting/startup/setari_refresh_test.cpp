// The settings menu inside the running accounting program: REFRESH and its two failure
// reports leave the menu on screen and the files as described, and closing the menu by
// either way brings the main menu back.
#include "accounting/startup/form1.h"
#include "accounting/startup/startup.h"
#include "accounting/startup/windows.h"
#include "accounting/settings/redefinitions.h"
#include "common/company.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "support/workdir.h"
#include "program_windows.h"


#include <gtest/gtest.h>
#include <memory>

namespace {

using startuptest::click;
using startuptest::settle;
using startuptest::visibleWindow;

const QString kMissing =
    QStringLiteral("A fost detectata lipsa unui fisier (sau mai multe)!!  Operatiune abandonata.");
// The missing-file message naming the live tables and columns holding data that the
// template has no place for.
QString withoutPlace(const char* lines)
{
    return kMissing + QStringLiteral("\nTabele si campuri fara loc in noua structura:\n") +
           QLatin1String(lines);
}
const QString kInUse = QStringLiteral(
    "Baza de date NU este alocata exclusiv acestui proces. Operatiune abandonata.");
const QString kDone = QStringLiteral("**OPERATIUNE EXECUTATA**");

QStringList rowsOf(const QString& path, const char* table)
{
    auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    auto st = db->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                              .arg(platform::quoteIdentifier(QLatin1String(table))));
    QStringList rows;
    while (st.step()) {
        QStringList values;
        for (int c = 0; c < st.columnCount(); ++c)
            values << st.text(c);
        rows << values.join(u'|');
    }
    return rows;
}

struct SettingsMenu : ::testing::Test {
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    talmer::QuitHook previousQuit;
    common::CompanySettings savedCompany;
    std::unique_ptr<talmer::Form1> menu;

    void SetUp() override
    {
        savedCompany = common::company();
        previousQuit = talmer::setQuitHook([] {});
        auto db = platform::Database::open(dir.file("TALMER.MDB"));
        db->exec("INSERT INTO MARTIE_JUR VALUES ('05-03-2009', 'F1', 'marfa', '371', '401', 100), "
                 "('01-03-2009', 'F0', 'chirie', '612', '401', 50.25)");
        db->exec("INSERT INTO MARTIE_BAL VALUES ('5121', 10, 0, 5, 1), ('401', 0, 20, 2, 3)");
        db->exec("INSERT INTO DENOMINARE_BAL VALUES ('401', 1, 2, 3, 4)");
        db.reset();
        menu.reset(talmer::startAccountingProgram(dir.path(), QDate(2026, 3, 7)));
        ASSERT_TRUE(menu);
    }
    void TearDown() override
    {
        menu.reset();
        startuptest::closeAllWindows();
        talmer::setQuitHook(previousQuit);
        common::setCompany(savedCompany);
    }
    QWidget* openSettings()
    {
        click(menu.get(), "Command11");
        QWidget* settings = visibleWindow(QStringLiteral("SETARI"));
        EXPECT_TRUE(settings);
        EXPECT_FALSE(menu->isVisible());
        return settings;
    }
    // One REFRESH: exactly one message, an information box titled "VERIFICARE", and the
    // settings menu still the window on screen.
    void refreshExpecting(QWidget* settings, const QString& text)
    {
        messages.clear();
        click(settings, "Command9");
        ASSERT_EQ(messages.texts(), QStringList{text}) << messages.texts().join('|').toStdString();
        EXPECT_EQ(messages.shown()[0].title, QStringLiteral("VERIFICARE"));
        EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
        EXPECT_EQ(messages.shown()[0].buttons, platform::MessageButtons::Ok);
        EXPECT_TRUE(settings->isVisible());
        EXPECT_FALSE(menu->isVisible());
    }
};

TEST_F(SettingsMenu, RefreshReportsAndRepeats)
{
    const QString mdb = dir.file("TALMER.MDB");
    QWidget* settings = openSettings();
    ASSERT_TRUE(settings);

    // Nothing in the running program holds the database while the menu is up.
    refreshExpecting(settings, kDone);
    EXPECT_EQ(rowsOf(mdb, "MARTIE_JUR").size(), 2);
    // The redenominated balance, outside the copy list, is carried as it stands.
    EXPECT_EQ(rowsOf(mdb, "DENOMINARE_BAL"), QStringList{"401|1.0|2.0|3.0|4.0"});
    EXPECT_EQ(testsupport::databaseContents(dir.file("TALMER.TMP")),
              testsupport::databaseContents(dir.file("TALMER.MDB")));

    // Template missing: the earlier migration copy and the database stay as they were,
    // and REDEFINIRI refuses the same way without leaving the menu.
    const QByteArray templ = dir.read("TALMER.MCO");
    dir.write("TALMER.TMP", "earlier copy");
    const QByteArray live = dir.read("TALMER.MDB");
    dir.remove("TALMER.MCO");
    refreshExpecting(settings, kMissing);
    EXPECT_EQ(dir.read("TALMER.TMP"), QByteArray("earlier copy"));
    EXPECT_EQ(dir.read("TALMER.MDB"), live);
    messages.clear();
    click(settings, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{kMissing});
    EXPECT_FALSE(visibleWindow(QStringLiteral("REDEFINIRI")));
    EXPECT_TRUE(settings->isVisible());
    dir.write("TALMER.MCO", templ);

    // Another program holds the database: nothing is read from it, the database is left.
    platform::Database::open(mdb)->exec("INSERT INTO DENOMINARE_BAL VALUES ('401', 1, 2, 3, 4)");
    const QByteArray held = dir.read("TALMER.MDB");
    {
        auto reports = platform::Database::open(mdb, platform::Database::Mode::ReadOnly);
        refreshExpecting(settings, kInUse);
        EXPECT_EQ(dir.read("TALMER.MDB"), held);
        EXPECT_EQ(dir.read("TALMER.TMP"), QByteArray("earlier copy"));
    }
    // Held past the busy timeout (a second connection's BEGIN EXCLUSIVE, a program outside
    // the suite writing): the same, after one busy timeout at most.
    const int timeoutMs = 1000;
    testsupport::ShortBusyTimeout shortWait(timeoutMs);
    for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
        SCOPED_TRACE(testsupport::busyHoldName(kind));
        {
            testsupport::HeldByAnotherProgram hold(mdb, kind);
            ASSERT_TRUE(hold.held());
            testsupport::WaitsRunOut waits;
            refreshExpecting(settings, kInUse);
            // One wait of the busy timeout, not one a step.
            EXPECT_LE(waits.count(), 1);
        }
        EXPECT_EQ(dir.read("TALMER.MDB"), held);
        EXPECT_EQ(dir.read("TALMER.TMP"), QByteArray("earlier copy"));
    }
    // Once the other program lets go, the same button finishes the job.
    refreshExpecting(settings, kDone);
    EXPECT_EQ(rowsOf(mdb, "DENOMINARE_BAL").size(), 2);
    EXPECT_EQ(rowsOf(mdb, "MARTIE_BAL").size(), 2);
}

// A template that would lose live data, or leave the program without a table or column it
// works on: REFRESH names what would be lost (the missing-file message, or the rows its
// tables refuse) and changes nothing; the reset judges a template by the same check. With
// the right template back, the same button refreshes.
TEST_F(SettingsMenu, RefreshAndResetRefuseATemplateThatWouldLoseData)
{
    const QString mdb = dir.file("TALMER.MDB");
    {
        auto db = platform::Database::open(mdb);
        db->exec("INSERT INTO arhiva VALUES ('2009-01-05', 'A1', 'arhivat', '401', '5121', 7), "
                 "('2009-01-06', 'A2', 'arhivat', '401', '5121', 8)");
        db->exec("INSERT INTO MARTIE_BAL VALUES ('401', 1, 1, 1, 1)");  // 401 a second time
    }
    QWidget* settings = openSettings();
    ASSERT_TRUE(settings);
    const QString templ = dir.file("TALMER.MCO");
    const QByteArray goodTemplate = dir.read("TALMER.MCO");
    const QByteArray live = dir.read("TALMER.MDB");
    auto refused = [](const char* line) {
        return QStringLiteral("Unele valori ale bazei de date nu incap in noua structura:\n%1\n"
                              "Baza de date a ramas neschimbata. Operatiune abandonata.")
            .arg(QLatin1String(line));
    };
    struct Case {
        const char* label;
        QStringList onTemplate;
        QString message;
        bool resetRefuses;  // the template lacks a table or column of the database
    };
    const Case cases[] = {
        {"no month journal", {"DROP TABLE MARTIE_JUR"}, withoutPlace("MARTIE_JUR"), true},
        // RAP holds no rows: nothing of the database is named, the template lacks a table.
        {"no RAP", {"DROP TABLE RAP"}, kMissing, true},
        {"no DENOMINARE_BAL", {"DROP TABLE DENOMINARE_BAL"}, withoutPlace("DENOMINARE_BAL"), true},
        {"journal explanations", {"ALTER TABLE MARTIE_JUR DROP COLUMN EXPLIC"},
         withoutPlace("MARTIE_JUR.EXPLIC"), true},
        {"archived explanations", {"ALTER TABLE arhiva DROP COLUMN EXPLIC"},
         withoutPlace("arhiva.EXPLIC"), true},
        {"an archive currency without a default",
         {"DROP TABLE arhiva",
          "CREATE TABLE arhiva (DAT DATETIME, DOC TEXT(10), EXPLIC TEXT(40), CONTD TEXT(15), "
          "CONTC TEXT(15), SUME DOUBLE, VALUTA TEXT(3) NOT NULL)"},
         refused("ARHIVA: 2 randuri"),
         false},
        {"one row an account", {"CREATE UNIQUE INDEX UNIC ON MARTIE_BAL (CONT)"},
         refused("MARTIE_BAL: 1 randuri"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dir.write("TALMER.MCO", goodTemplate);
        {
            auto t = platform::Database::open(templ);
            for (const QString& sql : c.onTemplate)
                t->exec(sql);
        }
        refreshExpecting(settings, c.message);
        EXPECT_EQ(dir.read("TALMER.MDB"), live);
        if (c.resetRefuses) {
            EXPECT_EQ(talmer::ResetDatabase(dir.path(), dir.file("copie.mdb")),
                      talmer::RedefinitionResult::TemplateUnusable);
            EXPECT_EQ(dir.read("TALMER.MDB"), live);
            EXPECT_FALSE(dir.exists("copie.mdb"));
        }
    }
    dir.write("TALMER.MCO", goodTemplate);
    refreshExpecting(settings, kDone);
    EXPECT_EQ(rowsOf(mdb, "arhiva").size(), 2);
    EXPECT_EQ(rowsOf(mdb, "MARTIE_BAL").size(), 3);
}

TEST_F(SettingsMenu, ClosingByButtonOrCloseBoxShowsTheMainMenu)
{
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "CLOSE" : "close box");
        QWidget* settings = openSettings();
        ASSERT_TRUE(settings);
        messages.clear();
        if (byButton)
            click(settings, "Command4");
        else {
            settings->close();
            settle();
        }
        EXPECT_FALSE(visibleWindow(QStringLiteral("SETARI")));
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

}  // namespace
