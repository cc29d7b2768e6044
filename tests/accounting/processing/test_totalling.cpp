// Totalling accounts: grid editing, the import of the synthetic account list, and the
// save into TOTALIZARI (one transaction, the first of equal accounts kept).
#include "accounting/processing/form41.h"
#include "accounting/processing/totalling_list.h"
#include "common/chart.h"
#include "common/database_failure.h"
#include "common/fields.h"
#include "common/stored_cell.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "support/while_reading.h"
#include "support/workdir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using platform::Database;
using platform::ScriptedMessages;
using talmer::TotallingGrid;
using testsupport::TempWorkdir;

namespace {

void fillTable(Database& db, const QVector<QPair<QVariant, QVariant>>& rows)
{
    auto st = db.prepare("INSERT INTO TOTALIZARI (CONT, DENUMIRE) VALUES (?, ?)");
    for (const auto& r : rows) {
        st.reset(true);
        st.bind(1, r.first).bind(2, r.second).run();
    }
}

QStringList tableRows(Database& db)
{
    QStringList out;
    auto st = db.prepare("SELECT CONT, DENUMIRE FROM TOTALIZARI ORDER BY rowid");
    while (st.step())
        out << (st.isNull(0) ? "<null>" : st.text(0)) + "|" + (st.isNull(1) ? "<null>" : st.text(1));
    return out;
}

// Each row of TOTALIZARI as its values are stored: "type:HEX|type:HEX".
QStringList storedRows(const QString& folder)
{
    auto db = Database::open(folder + "/TALMER.MDB");
    auto st = db->prepare("SELECT typeof(CONT) || ':' || hex(CONT) || '|' || typeof(DENUMIRE) || ':' "
                          "|| hex(DENUMIRE) FROM TOTALIZARI ORDER BY rowid");
    QStringList out;
    while (st.step())
        out << st.text(0);
    return out;
}

// A typed text as its stored form in storedRows.
QString typedText(const char* text)
{
    return "text:" + QString::fromLatin1(QByteArray(text).toHex().toUpper());
}

common::StoredCell typed(const QString& text) { return common::StoredCell::typed(text); }

QStringList gridRows(const TotallingGrid& g)
{
    QStringList out;
    for (int r = 1; r <= g.listCount(); ++r)
        out << g.account(r) + "|" + g.name(r);
    return out;
}

}  // namespace

TEST(TotallingGrid, TypedValuesAndRowOperations)
{
    TotallingGrid g;
    EXPECT_EQ(g.gridRows(), TotallingGrid::kSpareRows);
    g.append(typed(" 401 "), typed("  FURNIZORI"));               // account stripped, name as typed
    g.append(typed("123456789012"), typed("LUNG"));                 // account cut to 10
    for (const char* a : {"5", "6", "7"})
        g.append(typed(a), typed(a));
    EXPECT_EQ(gridRows(g), (QStringList{"401|  FURNIZORI", "1234567890|LUNG", "5|5", "6|6", "7|7"}));

    g.setCurrentRow(1);
    g.insert(typed("1"), typed("NOU"));
    EXPECT_EQ(g.listCount(), 6);
    EXPECT_EQ(gridRows(g).mid(0, 3), (QStringList{"1|NOU", "401|  FURNIZORI", "1234567890|LUNG"}));

    g.setCurrentRow(7);  // after the list: STERG does nothing, MODIFIC writes but is not listed
    g.remove();
    g.modify(typed("999"), typed("AFARA"));
    EXPECT_EQ(g.listCount(), 6);
    EXPECT_EQ(g.account(7), QStringLiteral("999"));

    g.setCurrentRow(2);
    g.remove();
    EXPECT_EQ(g.listCount(), 5);
    EXPECT_EQ(g.account(2), QStringLiteral("1234567890"));
    EXPECT_EQ(g.account(5), QStringLiteral("7"));
    EXPECT_EQ(g.account(6), QStringLiteral("999"));  // the row after the list moved up

    // The grid grows with the list instead of overflowing.
    for (int i = 0; i < 40; ++i)
        g.append(typed(QString::number(1000 + i)), typed("X"));
    EXPECT_EQ(g.listCount(), 45);
    EXPECT_GT(g.gridRows(), 45);
    EXPECT_EQ(g.account(45), QStringLiteral("1039"));
}

TEST(TotallingGrid, SavePlanKeepsFirstOfEqualAccounts)
{
    TotallingGrid g;
    g.append(typed("401"), typed("FURNIZORI"));
    g.append(typed("4011"), typed("CLIENTI"));
    g.append(typed(""), typed("FARA CONT"));
    g.append(typed(" "), typed("FARA CONT 2"));
    g.append(typed("401"), typed("  A DOUA OARA "));
    g.append(typed("402"), typed(""));
    g.append(typed("403"), typed("  NUME CU BLANCURI "));  // the grid keeps the blanks, the table does not
    const TotallingGrid::SavePlan plan = g.planSave();
    EXPECT_EQ(plan.duplicates,
              QStringList{"CONTUL 401(A DOUA OARA) este DUBLAT. Acesta nu a fost salvat"});
    ASSERT_EQ(plan.rows.size(), 6);
    EXPECT_EQ(plan.rows[2].account.storage, platform::StorageClass::Null);
    EXPECT_EQ(plan.rows[3].account.storage, platform::StorageClass::Null);
    EXPECT_EQ(plan.rows[4].name.storage, platform::StorageClass::Null);

    TempWorkdir dir;
    auto db = Database::open(dir.file("TALMER.MDB"));
    fillTable(*db, {{"OLD", "VECHI"}});
    talmer::StoreTotallingRows(*db, plan.rows);
    EXPECT_EQ(tableRows(*db), (QStringList{"401|FURNIZORI", "4011|CLIENTI", "<null>|FARA CONT",
                                           "<null>|FARA CONT 2", "402|<null>",
                                           "403|NUME CU BLANCURI"}));
}

// Stored accounts are the same when they read alike, in either encoding: "40Ş" stored in
// Windows-1250 and in UTF-8 is one account, "40ş" another, whatever bytes they share.
TEST(TotallingGrid, SavePlanTakesAnAccountInEitherEncodingForOne)
{
    TempWorkdir dir;
    auto db = Database::open(dir.file("TALMER.MDB"));
    db->exec("INSERT INTO TOTALIZARI (CONT, DENUMIRE) VALUES "
             "(x'3430AA', 'CP1250'), (x'3430C59E', 'UTF8'), (x'3430BA', 'MIC')");
    TotallingGrid g;
    g.load(*db);
    const TotallingGrid::SavePlan plan = g.planSave();
    EXPECT_EQ(plan.duplicates,
              QStringList{QStringLiteral("CONTUL 40\u015E(UTF8) este DUBLAT. Acesta nu a fost salvat")});
    ASSERT_EQ(plan.rows.size(), 2);
    EXPECT_EQ(plan.rows[0].account.bytes, QByteArray("\x34\x30\xAA"));
    EXPECT_EQ(plan.rows[1].account.bytes, QByteArray("\x34\x30\xBA"));
}

TEST(TotallingGrid, FailedSaveLeavesTheTableAsItWas)
{
    TempWorkdir dir;
    auto db = Database::open(dir.file("TALMER.MDB"));
    fillTable(*db, {{"401", "FURNIZORI"}, {"411", "CLIENTI"}});
    db->exec("CREATE TRIGGER refuse BEFORE INSERT ON TOTALIZARI WHEN NEW.CONT = 'BAD' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TotallingGrid g;
    g.load(*db);
    g.append(typed("BAD"), typed("X"));
    EXPECT_THROW(talmer::StoreTotallingRows(*db, g.planSave().rows), platform::DbError);
    EXPECT_EQ(tableRows(*db), (QStringList{"401|FURNIZORI", "411|CLIENTI"}));
}

TEST(TotallingGrid, ImportTakesAtMost449RecordsCutAndStripped)
{
    TempWorkdir dir(false);
    QByteArray list = "\"  12345678901\",\"" + QByteArray(120, 'N') + "\"\r\n";
    for (int i = 0; i < 500; ++i)
        list += common::AccountLineText(QString::number(1000 + i), "  NUME").toUtf8();
    dir.write("cont_tot.mco", list);
    TotallingGrid g;
    for (int i = 0; i < 10; ++i)
        g.append(typed(QString::number(i)), typed("T"));
    ASSERT_TRUE(g.importSyntheticList(dir.path()));
    EXPECT_EQ(g.listCount(), 449);
    EXPECT_EQ(g.account(1), QStringLiteral("12345678"));  // cut to 10, then stripped
    EXPECT_EQ(g.name(1), QString(100, 'N'));
    EXPECT_EQ(g.name(2), QStringLiteral("NUME"));
    EXPECT_EQ(g.accountChoices().size(), 449);

    dir.remove("cont_tot.mco");
    EXPECT_FALSE(g.importSyntheticList(dir.path()));
    EXPECT_EQ(g.listCount(), 449);  // a missing list leaves the grid alone
}

TEST(TotallingWindow, LoadEditSaveAndLeave)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        fillTable(*db, {{"401", "FURNIZORI"}, {"411", "CLIENTI"}});
    }
    ScriptedMessages messages;
    auto* w = new talmer::Form41(dir.path());
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<talmer::Form41> alive(w);
    w->show();
    testsupport::pumpEvents();
    auto* combo = w->findChild<QComboBox*>("Combo2");
    auto* text8 = w->findChild<QLineEdit*>("Text8");
    ASSERT_TRUE(combo && text8);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Rog selectie!!"));
    EXPECT_EQ(combo->count(), 2);
    const QAbstractItemModel* model = w->findChild<QAbstractItemView*>("Grid1")->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CONT"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("DENUMIREA CONTULUI DE TOTALIZARE"));
    EXPECT_EQ(model->rowCount(), 2 + TotallingGrid::kSpareRows);
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("CLIENTI"));

    // Choosing 411 from the list marks its row.
    emit combo->activated(1);
    EXPECT_EQ(w->grid()->currentRow(), 2);
    EXPECT_TRUE(w->grid()->isMarked(2));
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_FALSE(model->index(1, 1).data(Qt::BackgroundRole).isValid());

    // An apostrophe typed as an account becomes a double quote.
    combo->lineEdit()->clear();
    combo->lineEdit()->insert("4'");
    emit combo->lineEdit()->textEdited(combo->lineEdit()->text());
    EXPECT_EQ(combo->currentText(), QStringLiteral("4\""));

    combo->setEditText(" 401 ");
    text8->setText("DIN NOU");
    w->findChild<QPushButton*>("Command10")->click();  // ADAUG: a duplicate of row 1
    combo->setEditText("5");
    text8->setText("CLASA 5");
    w->findChild<QPushButton*>("Command10")->click();
    w->findChild<QPushButton*>("Command5")->click();
    EXPECT_EQ(messages.texts(),
              (QStringList{"CONTUL 401(DIN NOU) este DUBLAT. Acesta nu a fost salvat",
                           "INREGISTRARE EXECUTATA"}));
    testsupport::pumpEvents();
    EXPECT_TRUE(alive.isNull());
    auto db = Database::open(dir.file("TALMER.MDB"));
    EXPECT_EQ(tableRows(*db), (QStringList{"401|FURNIZORI", "411|CLIENTI", "5|CLASA 5"}));
}

// An account typed key by key is added as typed: "40" is a totalling account of its own,
// not the listed "401" saved twice.
TEST(TotallingWindow, TypedAccountIsAddedAsTyped)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        fillTable(*db, {{"401", "FURNIZORI"}, {"411", "CLIENTI"}});
    }
    ScriptedMessages messages;
    auto* w = new talmer::Form41(dir.path());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->activateWindow();
    testsupport::pumpEvents();
    auto* combo = w->findChild<QComboBox*>("Combo2");
    auto* text8 = w->findChild<QLineEdit*>("Text8");
    // The start of several listed accounts, and the start of one.
    for (const QString& typed : {QStringLiteral("40"), QStringLiteral("4"), QStringLiteral("41")}) {
        EXPECT_EQ(testsupport::typeIntoMonthBox(combo, typed), typed);
        testsupport::pressTab();
        EXPECT_TRUE(text8->hasFocus());
        EXPECT_EQ(combo->currentText(), typed);
        text8->setText("GRUPA " + typed);
        w->findChild<QPushButton*>("Command10")->click();
    }
    w->findChild<QPushButton*>("Command5")->click();
    testsupport::pumpEvents();
    EXPECT_EQ(messages.texts(), QStringList{"INREGISTRARE EXECUTATA"});
    auto db = Database::open(dir.file("TALMER.MDB"));
    EXPECT_EQ(tableRows(*db), (QStringList{"401|FURNIZORI", "411|CLIENTI", "40|GRUPA 40",
                                           "4|GRUPA 4", "41|GRUPA 41"}));
}

TEST(TotallingWindow, ImportThenLeaveWithoutSavingKeepsTable)
{
    TempWorkdir dir;  // ships cont_tot.mco
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        fillTable(*db, {{"401", "FURNIZORI"}});
    }
    ScriptedMessages messages;
    talmer::Form41 w(dir.path());
    w.show();
    testsupport::pumpEvents();  // the list is read once the window is on the screen
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_GT(w.grid()->listCount(), 9);
    EXPECT_LE(w.grid()->listCount(), 449);
    EXPECT_EQ(w.grid()->account(1), QStringLiteral("1"));
    w.findChild<QPushButton*>("Command6")->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    auto db = Database::open(dir.file("TALMER.MDB"));
    EXPECT_EQ(tableRows(*db), QStringList{"401|FURNIZORI"});
}

// From the keyboard: the arrows move to a row and Enter brings it to the boxes, as a double
// click does.
TEST(TotallingWindow, EnterOnARowBringsItToTheBoxes)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        fillTable(*db, {{"401", "FURNIZORI"}, {"411", "CLIENTI"}});
    }
    ScriptedMessages messages;
    talmer::Form41 w(dir.path());
    w.show();
    QApplication::setActiveWindow(&w);
    testsupport::pumpEvents();
    auto* view = w.findChild<QAbstractItemView*>("Grid1");
    ASSERT_TRUE(view);
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->currentText().trimmed(), QStringLiteral("411"));
    EXPECT_EQ(w.findChild<QLineEdit*>("Text8")->text().trimmed(), QStringLiteral("CLIENTI"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// IESIRE CU SALVARE writes every cell the accountant did not change back as it was stored:
// a name of another code page, a leading U+FEFF, an account stored as a blob, blanks around
// a name, nulls, and two accounts that differ only in bytes that show alike. A changed cell
// holds what was typed; rows added and removed change only themselves.
TEST(TotallingWindow, UntouchedCellsGoBackAsStored)
{
    // The rows as stored, and the same as storedRows reads them.
    const char* const fill[] = {
        "('401', CAST(x'4B4241BA' AS TEXT))",                           // Windows-1250 name
        "(CAST(x'EFBBBF343131' AS TEXT), CAST(x'EFBBBF434C49454E5449' AS TEXT))",  // U+FEFF
        "(x'353132', '  BANCA  ')",                                      // blob account
        "(NULL, NULL)",
        "('', 'FARA CONT')",
        "(CAST(x'34BA31' AS TEXT), 'UNU')",  // shows as "4?1"
        "(CAST(x'34AA31' AS TEXT), 'DOI')",  // shows as "4?1" too: no duplicate
    };
    const QStringList before = {
        "text:343031|text:4B4241BA",
        "text:EFBBBF343131|text:EFBBBF434C49454E5449",
        "blob:353132|text:202042414E43412020",
        "null:|null:",
        "text:|text:4641524120434F4E54",
        "text:34BA31|text:554E55",
        "text:34AA31|text:444F49",
    };
    struct Case {
        const char* name;
        std::function<void(talmer::Form41&)> edit;
        std::function<QStringList()> after;
    };
    auto press = [](talmer::Form41& w, const char* button) {
        w.findChild<QPushButton*>(button)->click();
    };
    auto type = [](talmer::Form41& w, const QString& account, const QString& name) {
        w.findChild<QComboBox*>("Combo2")->setEditText(account);
        w.findChild<QLineEdit*>("Text8")->setText(name);
    };
    // Brings grid row `row` into the boxes, as a double click does.
    auto bring = [](talmer::Form41& w, int row) {
        auto* view = w.findChild<QAbstractItemView*>("Grid1");
        emit view->doubleClicked(view->model()->index(row - 1, 0));
    };
    const Case cases[] = {
        {"nothing typed", [](talmer::Form41&) {}, [&] { return before; }},
        {"a name changed on the blob account's row",
         [&](talmer::Form41& w) {
             bring(w, 3);
             testsupport::retypeBox(w.findChild<QLineEdit*>("Text8"), "BANCA NOUA");
             press(w, "Command9");  // MODIFIC: the account written back as it showed
         },
         [&] {
             QStringList rows = before;
             rows[2] = "blob:353132|" + typedText("BANCA NOUA");
             return rows;
         }},
        {"an account changed on the Windows-1250 row",
         [&](talmer::Form41& w) {
             bring(w, 1);
             testsupport::retypeBox(w.findChild<QComboBox*>("Combo2")->lineEdit(), "4011");
             press(w, "Command9");
         },
         [&] {
             QStringList rows = before;
             rows[0] = typedText("4011") + "|text:4B4241BA";
             return rows;
         }},
        {"a row removed, one inserted and one added",
         [&](talmer::Form41& w) {
             w.grid()->setCurrentRow(2);
             press(w, "Command8");  // STERG the U+FEFF row
             w.grid()->setCurrentRow(4);
             type(w, "5", "CLASA 5");
             press(w, "Command7");  // INSERT before the empty account's row
             type(w, "6", "CLASA 6");
             press(w, "Command10");  // ADAUG
         },
         [&] {
             return QStringList{before[0], before[2], before[3], typedText("5") + "|" + typedText("CLASA 5"),
                                before[4], before[5], before[6], typedText("6") + "|" + typedText("CLASA 6")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkdir dir;
        {
            auto db = Database::open(dir.file("TALMER.MDB"));
            for (const char* row : fill)
                db->exec(QString("INSERT INTO TOTALIZARI (CONT, DENUMIRE) VALUES ") + row);
        }
        ASSERT_EQ(storedRows(dir.path()), before);
        ScriptedMessages messages;
        talmer::Form41 w(dir.path());
        w.show();
        testsupport::pumpEvents();
        c.edit(w);
        press(w, "Command5");
        EXPECT_EQ(messages.texts(), QStringList{"INREGISTRARE EXECUTATA"});
        EXPECT_EQ(storedRows(dir.path()).join('\n').toStdString(), c.after().join('\n').toStdString());
    }
}

// A row stored in Windows-1250 shows its characters, in the grid and in the boxes a double
// click brings it into, never replacement characters.
TEST(TotallingWindow, AWindows1250RowShowsItsCharacters)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        db->exec("INSERT INTO TOTALIZARI (CONT, DENUMIRE) VALUES "
                 "(CAST(x'3430AA' AS TEXT), CAST(x'504CC35449' AS TEXT))");
    }
    ScriptedMessages messages;
    talmer::Form41 w(dir.path());
    w.show();
    testsupport::pumpEvents();
    auto* view = w.findChild<QAbstractItemView*>("Grid1");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("40Ş"));
    EXPECT_EQ(view->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("PLĂTI"));
    emit view->doubleClicked(view->model()->index(0, 0));
    EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->currentText().trimmed(), QStringLiteral("40Ş"));
    EXPECT_EQ(w.findChild<QLineEdit*>("Text8")->text().trimmed(), QStringLiteral("PLĂTI"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

namespace {
// The totalling window's reading probe: its caption box, the buttons it presses.
struct WhileTheListIsRead : testsupport::WhileTheWindowReads {
    explicit WhileTheListIsRead(QWidget* window)
        : WhileTheWindowReads(window, "Combo2", {"Command10", "Command5", "Command6"})
    {
    }
};
}  // namespace

// Opened while another program holds TALMER.MDB past the busy timeout, or on a database
// without the table, the window cannot read the list. It comes up at once, without a wait,
// and reads the list once it is on the screen: while the read waits the window paints and
// shows "IN CURS", its controls disabled, so that no press is taken; after the one wait it
// says the list could not be read and closes. The empty grid is never stored over the
// book, also not by a save pressed after the holder has gone; a window opened then reads
// the list and saves it as before.
TEST(TotallingWindow, ListThatCannotBeReadIsToldAndNeverSaved)
{
    struct Case {
        const char* name;
        std::optional<testsupport::BusyHold> hold;  // none: the table is missing
        QString text;
    };
    const Case cases[] = {
        {"BEGIN EXCLUSIVE", testsupport::BusyHold::BeginExclusive, common::kNotExclusiveText},
        {"outside writer", testsupport::BusyHold::OutsideWriter, common::kNotExclusiveText},
        {"no table", std::nullopt, common::kOperationFailedText},
    };
    constexpr int kTimeoutMs = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkdir dir;
        {
            auto db = Database::open(dir.file("TALMER.MDB"));
            fillTable(*db, {{"401", "FURNIZORI"}});
            if (!c.hold)
                db->exec("DROP TABLE TOTALIZARI");
        }
        const QByteArray bytes = dir.read("TALMER.MDB");
        const QStringList stored = c.hold ? storedRows(dir.path()) : QStringList();
        testsupport::ShortBusyTimeout shortTimeout(kTimeoutMs);
        std::unique_ptr<testsupport::HeldByAnotherProgram> hold;
        if (c.hold) {
            hold = std::make_unique<testsupport::HeldByAnotherProgram>(dir.file("TALMER.MDB"), *c.hold);
            ASSERT_TRUE(hold->held());
        }
        testsupport::MessagesWithAction messages;
        testsupport::WaitsRunOut waits;
        int waitsAtMessage = -1;
        bool shownAtMessage = false;
        auto w = std::make_unique<talmer::Form41>(dir.path());
        EXPECT_EQ(waits.count(), 0);  // the window is made without reading the book
        WhileTheListIsRead reading(w.get());
        messages.onFirst = [&] {
            // The read has ended: the window says so.
            reading.stop();
            waitsAtMessage = waits.count();
            shownAtMessage = w->isVisible();
        };
        w->show();
        EXPECT_EQ(waits.count(), 0);  // nor does it read it before it is on the screen
        testsupport::pumpEvents();
        if (c.hold) {
            // The wait of the busy timeout ran the window's events: at least one tick of the
            // test's timer in it, each finding the window on the screen, reading, its
            // controls disabled.
            EXPECT_TRUE(reading.sawItReadOnScreen());
            EXPECT_TRUE(reading.paintedWhileReading());
        }
        // One wait, then the message, with the window on the screen; then it closes.
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
        EXPECT_EQ(waitsAtMessage, c.hold ? 1 : 0);
        EXPECT_TRUE(shownAtMessage);
        EXPECT_EQ(waits.count(), waitsAtMessage);
        EXPECT_FALSE(w->isVisible());  // closed: the empty grid is not the book's list
        EXPECT_EQ(w->grid()->listCount(), 0);

        // The holder gone, a save pressed anyway stores nothing and gives the same failure.
        hold.reset();
        messages.clear();
        w->findChild<QPushButton*>("Command5")->click();
        testsupport::pumpEvents();
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        w.reset();
        EXPECT_EQ(dir.read("TALMER.MDB"), bytes);
        if (!c.hold)
            continue;

        // A window opened now reads the list and stores it as it was.
        messages.clear();
        talmer::Form41 again(dir.path());
        again.show();
        testsupport::pumpEvents();
        EXPECT_EQ(again.findChild<QComboBox*>("Combo2")->currentText(), "Rog selectie!!");
        EXPECT_TRUE(again.findChild<QPushButton*>("Command5")->isEnabled());
        EXPECT_EQ(gridRows(*again.grid()), QStringList{"401|FURNIZORI"});
        again.findChild<QPushButton*>("Command5")->click();
        EXPECT_EQ(messages.texts(), QStringList{"INREGISTRARE EXECUTATA"});
        EXPECT_EQ(storedRows(dir.path()), stored);
    }
}

// Opened while another program holds TALMER.MDB for a while within the busy timeout: the
// window waits for it on the screen, reading and taking no press, then shows the list and
// works; its save stores the list with the row added.
TEST(TotallingWindow, AListReadAfterTheHolderLetsGoIsEditedAndSaved)
{
    TempWorkdir dir;
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        fillTable(*db, {{"401", "FURNIZORI"}});
    }
    testsupport::ShortBusyTimeout longTimeout(60000);
    testsupport::ExclusiveHold hold(dir.file("TALMER.MDB"));
    ASSERT_TRUE(hold.held());
    ScriptedMessages messages;
    testsupport::WaitsRunOut waits;
    talmer::Form41 w(dir.path());
    WhileTheListIsRead reading(&w);
    // The other program lets go while the window waits, once it has been seen waiting.
    reading.afterTick = [&hold](int recorded) {
        if (recorded == 3)
            hold.release();
    };
    w.show();
    testsupport::pumpEvents();
    while (hold.held() || w.grid()->listCount() == 0) {
        // On a slow machine the read may still be in its wait: let it end.
        ASSERT_TRUE(w.isVisible());
        testsupport::pumpEvents();
    }
    reading.stop();
    EXPECT_EQ(waits.count(), 0);  // the wait ended with the hold, not with the time-out
    EXPECT_TRUE(reading.sawItReadOnScreen());
    EXPECT_TRUE(messages.texts().isEmpty());
    auto* combo = w.findChild<QComboBox*>("Combo2");
    EXPECT_EQ(combo->currentText(), "Rog selectie!!");
    EXPECT_EQ(gridRows(*w.grid()), QStringList{"401|FURNIZORI"});
    combo->setEditText("5");
    w.findChild<QLineEdit*>("Text8")->setText("CLASA 5");
    w.findChild<QPushButton*>("Command10")->click();  // ADAUG
    w.findChild<QPushButton*>("Command5")->click();   // IESIRE CU SALVARE
    EXPECT_EQ(messages.texts(), QStringList{"INREGISTRARE EXECUTATA"});
    EXPECT_EQ(storedRows(dir.path()),
              (QStringList{"text:343031|" + typedText("FURNIZORI"), "text:35|" + typedText("CLASA 5")}));
}

// A row brought into the boxes (a double click, or its account chosen from the list with
// the arrow key) and changed only in its name: MODIFIC leaves the account as it is stored,
// blanks, bytes of another code page and characters past the tenth included. An account
// the accountant retypes is stored as typed.
TEST(TotallingWindow, ModifyKeepsTheStoredAccountOfAnUntouchedBox)
{
    struct Stored {
        const char* name;
        const char* account;  // SQL
        const char* hex;      // as storedRows reads it
    };
    const Stored stored[] = {
        {"Windows-1250 with blanks", "CAST(x'3430AA2020' AS TEXT)", "text:3430AA2020"},
        {"eleven characters", "'12345678901'", "text:3132333435363738393031"},
    };
    enum class Bring { DoubleClick, ChosenFromList };
    struct Case {
        const char* name;
        Bring bring;
        const char* account;  // retyped; nullptr: left as it was brought
    };
    const Case cases[] = {
        {"name only, double click", Bring::DoubleClick, nullptr},
        {"name only, chosen from the list", Bring::ChosenFromList, nullptr},
        {"account retyped", Bring::DoubleClick, " 4011 "},
    };
    for (const Stored& s : stored) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << s.name << ", " << c.name);
            TempWorkdir dir;
            {
                auto db = Database::open(dir.file("TALMER.MDB"));
                db->exec("INSERT INTO TOTALIZARI (CONT, DENUMIRE) VALUES ('401', 'FURNIZORI')");
                db->exec(QString("INSERT INTO TOTALIZARI (CONT, DENUMIRE) VALUES (%1, 'VECHI')")
                             .arg(s.account));
            }
            const QString first = "text:343031|" + typedText("FURNIZORI");
            ASSERT_EQ(storedRows(dir.path()).join('\n').toStdString(),
                      (first + "\n" + s.hex + "|" + typedText("VECHI")).toStdString());
            ScriptedMessages messages;
            talmer::Form41 w(dir.path());
            w.show();
            testsupport::pumpEvents();
            auto* combo = w.findChild<QComboBox*>("Combo2");
            if (c.bring == Bring::DoubleClick) {
                auto* view = w.findChild<QAbstractItemView*>("Grid1");
                emit view->doubleClicked(view->model()->index(1, 0));
            } else {
                // The list's first account is current: the arrow chooses the second.
                ASSERT_EQ(combo->currentIndex(), 0);
                QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
                ASSERT_EQ(w.grid()->currentRow(), 2);
            }
            ASSERT_EQ(combo->currentText(), w.grid()->account(2));
            if (c.account)
                testsupport::retypeBox(combo->lineEdit(), c.account);
            testsupport::retypeBox(w.findChild<QLineEdit*>("Text8"), "NOU");
            w.findChild<QPushButton*>("Command9")->click();  // MODIFIC
            w.findChild<QPushButton*>("Command5")->click();  // IESIRE CU SALVARE
            EXPECT_EQ(messages.texts(), QStringList{"INREGISTRARE EXECUTATA"});
            const QString account = c.account ? typedText("4011") : QString(s.hex);
            EXPECT_EQ(storedRows(dir.path()).join('\n').toStdString(),
                      (first + "\n" + account + "|" + typedText("NOU")).toStdString());
        }
    }
}

// An account typed key by key in the account box selects its row and moves to the grid when
// the editing of the box ends, by Enter or by Tab: the first account of the list, which is
// the current item once the list is read, as any other. Saved afterwards, the table is as
// stored.
TEST(TotallingWindow, AnAccountTypedSelectsItsRowAtEnterOrTabTheFirstToo)
{
    for (const bool enter : {true, false}) {
        for (const int row : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << "row " << row << (enter ? ", Enter" : ", Tab"));
            TempWorkdir dir;
            {
                auto db = Database::open(dir.file("TALMER.MDB"));
                fillTable(*db, {{"401", "FURNIZORI"}, {"411", "CLIENTI"}});
            }
            const QStringList before = storedRows(dir.path());
            ScriptedMessages messages;
            auto* w = new talmer::Form41(dir.path());
            w->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<talmer::Form41> alive(w);
            w->show();
            w->activateWindow();
            testsupport::pumpEvents();
            auto* combo = w->findChild<QComboBox*>("Combo2");
            ASSERT_EQ(combo->currentIndex(), 0);
            const QString account = row == 1 ? QStringLiteral("401") : QStringLiteral("411");
            EXPECT_EQ(testsupport::typeIntoMonthBox(combo, account), account);
            if (enter)
                QTest::keyClick(combo, Qt::Key_Return);
            else
                testsupport::pressTab();
            testsupport::pumpEvents();
            EXPECT_EQ(w->grid()->currentRow(), row);
            EXPECT_TRUE(w->grid()->isMarked(row));
            EXPECT_TRUE(w->findChild<QAbstractItemView*>("Grid1")->hasFocus());
            w->findChild<QPushButton*>("Command5")->click();
            testsupport::pumpEvents();
            EXPECT_EQ(messages.texts(), QStringList{"INREGISTRARE EXECUTATA"});
            EXPECT_EQ(storedRows(dir.path()), before);
            if (alive)
                delete w;
        }
    }
}

// An account chosen, then the list read again from the imported synthetic accounts: the box
// left with nothing typed since chooses nothing again. Tab moves on to the name box and the
// grid keeps its row, nothing marked; leaving without saving keeps the table.
TEST(TotallingWindow, AListReadAgainChoosesNothingWhenTheBoxIsLeftWithNothingTyped)
{
    TempWorkdir dir;  // ships cont_tot.mco, which lists 411
    {
        auto db = Database::open(dir.file("TALMER.MDB"));
        fillTable(*db, {{"401", "FURNIZORI"}, {"411", "CLIENTI"}});
    }
    const QStringList before = storedRows(dir.path());
    ScriptedMessages messages;
    talmer::Form41 w(dir.path());
    w.show();
    w.activateWindow();
    testsupport::pumpEvents();
    auto* combo = w.findChild<QComboBox*>("Combo2");
    EXPECT_EQ(testsupport::typeIntoMonthBox(combo, "411"), "411");
    QTest::keyClick(combo, Qt::Key_Return);
    testsupport::pumpEvents();
    ASSERT_EQ(w.grid()->currentRow(), 2);

    w.findChild<QPushButton*>("Command1")->click();
    testsupport::pumpEvents();
    ASSERT_GT(combo->findText("411"), 0);
    const int row = w.grid()->currentRow();
    combo->setFocus();
    testsupport::pumpEvents();
    testsupport::pressTab();
    EXPECT_TRUE(w.findChild<QLineEdit*>("Text8")->hasFocus());
    EXPECT_EQ(w.grid()->currentRow(), row);
    for (int r = 1; r <= w.grid()->listCount(); ++r)
        EXPECT_FALSE(w.grid()->isMarked(r)) << r;
    EXPECT_EQ(combo->currentText(), "411");

    w.findChild<QPushButton*>("Command6")->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(storedRows(dir.path()), before);
}
