// PRE over values as another program may leave them in the book: a note whose amount is no
// amount (a text, a blob, a number that is not finite or past the amount limit) is named
// with its note; an account the chart and the balance cannot hold as it is stored (a text
// of another code page, a blob) refuses the run by name before anything is written; any
// other account goes into the chart and the balance as the book holds it.
#include "accounting/processing/pre_window.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "support/stored_amounts.h"
#include "test_processing_fixture.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace talmer;
using talmer::testing::ProcessingBook;

namespace {

const char* const kSaved = "Balanta a fost salvata. Notele contabile au fost transcrise in jurnal.";
const char* const kNotCarried =
    "nu este scris ca text UTF-8, iar PLANUL DE CONTURI si balanta nu il pot pastra asa cum "
    "este scris.";

// One visit of PRE from a menu: MARTIE chosen and left, then CLOSE. The messages of the
// visit, in order.
QStringList visit(const ProcessingBook& book)
{
    platform::ScriptedMessages messages;
    QWidget menu;
    menu.show();
    QPointer<QWidget> window = platform::openFromMenu(&menu, new PRE(book.dir.path()));
    window->activateWindow();
    testsupport::pumpEvents();
    auto* month = window->findChild<QComboBox*>(QStringLiteral("Combo2"));
    month->setFocus();
    month->setEditText(QStringLiteral("MARTIE"));
    testsupport::pumpEvents();
    window->findChild<QTableView*>(QStringLiteral("Grid1"))->setFocus();
    testsupport::pumpEvents();
    if (window)
        window->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(window.isNull());
    return messages.texts();
}

// MARTIE_BAL as "hex(CONT)|typeof(CONT)|IND|INC|RUD|RUC".
QStringList storedMarch(const ProcessingBook& book)
{
    return book.rows(QStringLiteral("MARTIE_BAL"),
                     QStringLiteral("hex(CONT), typeof(CONT), printf('%.2f|%.2f|%.2f|%.2f', IND, INC, RUD, RUC)"));
}

}  // namespace

// A note whose SUME is no amount is named with its month, number, accounts and amount as
// stored, never taken for a missing journal; nothing is stored and the book stays byte for
// byte.
TEST(ProcessingStoredValues, ANoteWhoseAmountIsNoAmountIsNamed)
{
    struct Case {
        testsupport::NoNumberAmount amount;
        const char* named;  // the note's amount as the message names it
        bool pastLimit;
    };
    std::vector<Case> cases;
    for (const testsupport::NoNumberAmount& amount : testsupport::kNoNumberAmounts)
        cases.push_back({amount, nullptr, false});
    cases.push_back({{"positive infinity", "9e999", "real", false}, "inf", true});
    cases.push_back({{"negative infinity", "-9e999", "real", false}, "-inf", true});
    cases.push_back({{"1e300", "1e300", "real", false}, nullptr, true});
    cases.push_back({{"the limit", "1e13", "real", false}, "10000000000000", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.label);
        ProcessingBook book;
        book.addBalance("FEBRUARIE_BAL", {{"401", 100, 30, 20, 40}});
        book.addJournal("MARTIE_JUR", {{"601", "401", 7}, {" 411", "701", 200}});
        book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
        ASSERT_TRUE(testsupport::StoreNoNumberNoteAmount(book.dir.file("TALMER.MDB"), "MARTIE_JUR",
                                                         c.amount));
        const QByteArray before = book.dir.read("TALMER.MDB");
        const QByteArray chart = book.dir.read("CONTURI.MCO");
        const QString named = c.named ? QString::fromLatin1(c.named)
                              : c.pastLimit ? "1" + QString(300, '0')
                                            : QString::fromLatin1(c.amount.sql).replace("x'", "X'");
        const QString refusal =
            c.pastLimit
                ? QStringLiteral("Jurnalul lunii MARTIE are la nota 1 (601 / 401) suma %1, care nu "
                                 "poate fi prelucrata: o suma poate avea cel mult "
                                 "9,999,999,999,999.99. Corectati nota in jurnal si reluati "
                                 "procedura.")
                      .arg(named)
                : QStringLiteral("Jurnalul lunii MARTIE are la nota 1 (601 / 401) suma %1, care nu "
                                 "este un numar si nu poate fi prelucrata. Corectati nota in "
                                 "jurnal si reluati procedura.")
                      .arg(named);
        EXPECT_EQ(visit(book), QStringList{refusal});
        EXPECT_TRUE(book.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";
        EXPECT_EQ(book.dir.read("CONTURI.MCO"), chart);
    }
}

// An account of a note or of the previous balance that is no UTF-8 text (Windows-1250
// bytes, a blob) refuses the run naming it and where it stands, before anything is written:
// neither the chart nor the balance changes, at the first visit or the next.
TEST(ProcessingStoredValues, AnAccountTheChartCannotHoldRefusesTheRunByName)
{
    struct Case {
        const char* label;
        const char* table;  // FEBRUARIE_BAL or MARTIE_JUR
        const char* sql;    // the account as an SQL value
        QString refusal;
    };
    const QString noteStart = QStringLiteral("Jurnalul lunii MARTIE are la nota 2 ");
    const QString noteEnd = QStringLiteral(", care nu poate fi prelucrat: %1 Corectati nota in "
                                           "jurnal si reluati procedura.")
                                .arg(kNotCarried);
    const QString balanceEnd = QStringLiteral(", care nu poate fi prelucrat: %1 Corectati contul "
                                              "in balanta si reluati procedura.")
                                   .arg(kNotCarried);
    const Case cases[] = {
        {"Windows-1250 bytes in a note", "MARTIE_JUR", "CAST(X'3430312020AA' AS TEXT)",
         noteStart + QStringLiteral("(601 / '401  Ş') contul '401  Ş'") + noteEnd},
        {"a blob in a note", "MARTIE_JUR", "X'343031'",
         noteStart + QStringLiteral("(601 / X'343031') contul X'343031'") + noteEnd},
        {"Windows-1250 bytes in the previous balance", "FEBRUARIE_BAL", "CAST(X'3430312020AA' AS TEXT)",
         QStringLiteral("Balanta lunii FEBRUARIE are contul '401  Ş'") + balanceEnd},
        {"a blob in the previous balance", "FEBRUARIE_BAL", "X'343031'",
         QStringLiteral("Balanta lunii FEBRUARIE are contul X'343031'") + balanceEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProcessingBook book;
        // Accounts the chart lacks stand before the refused one, in the balance and in the
        // journal: none of them may reach the chart either.
        book.addBalance("FEBRUARIE_BAL", {{"999", 5, 0, 0, 0}, {"5121", 100, 0, 0, 0}});
        book.addJournal("MARTIE_JUR", {{"888", "5121", 7}, {"601", "5121", 9}});
        book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
        book.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = 2")
                      .arg(c.table, QString::fromLatin1(QByteArray(c.table).endsWith("_JUR") ? "CONTC" : "CONT"),
                           c.sql));
        const QByteArray before = book.dir.read("TALMER.MDB");
        const QByteArray chart = book.dir.read("CONTURI.MCO");
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            EXPECT_EQ(visit(book), QStringList{c.refusal});
            EXPECT_EQ(book.dir.read("CONTURI.MCO"), chart);
            EXPECT_TRUE(book.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";
        }
    }
}

// An account the chart and the balance can hold goes into both as the book holds it: a
// text that begins with a byte order mark keeps it (the chart gets it as an unknown account
// at the first visit, the balance at the next), letters beyond ASCII keep their bytes, and
// an account stored as a number is its decimal text, as the balance's text column holds it.
TEST(ProcessingStoredValues, AnAccountGoesIntoTheChartAndTheBalanceAsTheBookHoldsIt)
{
    struct Case {
        const char* label;
        const char* table;
        const char* sql;
        const char* hex;      // CONT as the balance stores it
        bool unknown;         // the chart lacks it: the first visit adds it, the next stores it
    };
    const Case cases[] = {
        {"a byte order mark in a note", "MARTIE_JUR", "CAST(X'EFBBBF343031' AS TEXT)", "EFBBBF343031", true},
        {"a byte order mark in the previous balance", "FEBRUARIE_BAL",
         "CAST(X'EFBBBF343031' AS TEXT)", "EFBBBF343031", true},
        {"letters beyond ASCII in a note", "MARTIE_JUR", "'ȘT 4'", "C898542034", true},
        {"a number in a note", "MARTIE_JUR", "401", "343031", false},
        {"a number in the previous balance", "FEBRUARIE_BAL", "401", "343031", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProcessingBook book;
        const bool note = QByteArray(c.table).endsWith("_JUR");
        // The account of the case stands in place of ZZZ.
        book.addBalance("FEBRUARIE_BAL", {{"5121", 100, 0, 0, 0}});
        book.addJournal("MARTIE_JUR", {{"601", "5121", 9}});
        if (note)
            book.addJournal("MARTIE_JUR", {{"601", "ZZZ", 7}});
        else
            book.addBalance("FEBRUARIE_BAL", {{"ZZZ", 3, 0, 0, 0}});
        // A number stays a number only in a column without a declared type.
        if (note)
            testsupport::RemakeTable(*book.open(), c.table,
                                     "DAT TEXT(10), DOC TEXT(10), EXPLIC TEXT(40), CONTD, CONTC, SUME",
                                     "DAT, DOC, EXPLIC, CONTD, CONTC, SUME");
        else
            testsupport::RemakeTable(*book.open(), c.table, "CONT, IND, INC, RUD, RUC",
                                     "CONT, IND, INC, RUD, RUC");
        book.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = 'ZZZ'")
                      .arg(c.table, QString::fromLatin1(note ? "CONTC" : "CONT"), c.sql));
        if (c.unknown) {
            const QStringList first = visit(book);
            ASSERT_EQ(first.size(), 2);
            EXPECT_TRUE(first[0].startsWith("NU CUNOSC DENUMIREA CONTULUI:")) << first[0].toStdString();
            EXPECT_TRUE(first[1].startsWith("Balanta NU a fost salvata")) << first[1].toStdString();
        }
        EXPECT_EQ(visit(book), QStringList{kSaved});
        const QString amounts = note ? "0.00|0.00|0.00|7.00" : "3.00|0.00|0.00|0.00";
        const QStringList stored = storedMarch(book);
        EXPECT_TRUE(stored.contains(QStringLiteral("%1|text|%2").arg(c.hex, amounts)))
            << stored.join(' ').toStdString();
    }
}
