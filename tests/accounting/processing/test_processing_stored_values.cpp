// PRE over values as another program may leave them in the book: a note whose amount is no
// amount (a text, a blob, a number that is not finite or past the amount limit) is named
// with its note; an account the chart and the balance cannot hold as it is stored (a text
// of another code page, a blob) refuses the run by name before anything is written; any
// other account goes into the chart and the balance as the book holds it.
#include "accounting/processing/pre_window.h"
#include "common/fields.h"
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
            QStringLiteral("Jurnalul lunii MARTIE are la nota 1 (601 / 401) suma %1, care %2. "
                           "Corectati nota in jurnal si reluati procedura.")
                .arg(named, c.pastLimit ? "depaseste limita sumelor: o suma poate avea cel mult "
                                          "9,999,999,999,999.99"
                                        : "nu este stocata ca numar");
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

// A run refused for a note of the journal (an amount that is no amount, an amount, a debit
// or a credit account missing, an account it cannot carry), for an amount or an account of
// the previous balance, or for a sum past the amount limit (of the month's notes, each within
// it, or of the previous balance, with a journal or none) names the note, the account or the
// sum with the value as it stands, shows nothing before it, and writes nothing: the
// accounts the chart lacks reach neither the chart nor the missing list, the list of an
// earlier run stays byte for byte, and so does the book.
TEST(ProcessingStoredValues, ARefusedRunNamesItsCauseAndWritesNothing)
{
    const QString correct = QStringLiteral("Corectati nota in jurnal si reluati procedura.");
    const QString pastLimit = QStringLiteral("depaseste limita sumelor: o suma poate avea cel mult "
                                             "9,999,999,999,999.99.");
    const struct {
        const char* label;
        const char* sql;  // the UPDATE that spoils the book
        QString refusal;
        const char* stored = nullptr;  // the types of the previous balance's spoiled row
        const char* chartEnd = "";     // bytes after the chart's last record
    } cases[] = {
        {"a text amount", "UPDATE MARTIE_JUR SET SUME = '12abc' WHERE rowid = 2",
         "Jurnalul lunii MARTIE are la nota 2 (411 / 701) suma '12abc', care nu este stocata ca "
         "numar. " + correct},
        {"an amount past the limit", "UPDATE MARTIE_JUR SET SUME = 1e13 WHERE rowid = 2",
         "Jurnalul lunii MARTIE are la nota 2 (411 / 701) suma 10000000000000, care depaseste "
         "limita sumelor: o suma poate avea cel mult 9,999,999,999,999.99. " + correct},
        {"a missing amount", "UPDATE MARTIE_JUR SET SUME = NULL WHERE rowid = 2",
         "Jurnalul lunii MARTIE are nota 2 (411 / 701) fara suma: nota nu poate fi prelucrata. " + correct},
        {"a missing credit account", "UPDATE MARTIE_JUR SET CONTC = NULL WHERE rowid = 2",
         "Jurnalul lunii MARTIE are nota 2 (411 / ) fara cont creditor: nota nu poate fi prelucrata. " +
             correct},
        {"a note without anything", "UPDATE MARTIE_JUR SET CONTD = NULL, CONTC = NULL, SUME = NULL "
                                    "WHERE rowid = 2",
         "Jurnalul lunii MARTIE are nota 2 ( / ) fara cont debitor, cont creditor si suma: nota nu "
         "poate fi prelucrata. " + correct},
        {"a text amount in the previous balance", "UPDATE FEBRUARIE_BAL SET RUC = '12abc' WHERE CONT = '5121'",
         "Balanta lunii FEBRUARIE are la contul 5121 suma '12abc', care nu este stocata ca numar. "
         "Operatiune abandonata.", "real|real|real|text"},
        {"a blob in the previous balance", "UPDATE FEBRUARIE_BAL SET IND = X'3132' WHERE CONT = '5121'",
         "Balanta lunii FEBRUARIE are la contul 5121 suma X'3132', care nu este stocata ca numar. "
         "Operatiune abandonata.", "blob|real|real|real"},
        {"a missing amount in the previous balance", "UPDATE FEBRUARIE_BAL SET RUD = NULL WHERE CONT = '5121'",
         "Balanta lunii FEBRUARIE are la contul 5121 o suma nestocata, care nu poate fi prelucrata. "
         "Operatiune abandonata.", "real|real|null|real"},
        {"an amount past the limit in the previous balance",
         "UPDATE FEBRUARIE_BAL SET IND = 1e13 WHERE CONT = '5121'",
         "Balanta lunii FEBRUARIE are la contul 5121 suma 10000000000000, care " + pastLimit +
             " Operatiune abandonata.",
         "real|real|real|real"},
        {"an account of a note that is no UTF-8",
         "UPDATE MARTIE_JUR SET CONTC = CAST(X'3430312020AA' AS TEXT) WHERE rowid = 2",
         "Jurnalul lunii MARTIE are la nota 2 (411 / '401  Ş') contul '401  Ş', care nu poate "
         "fi prelucrat: " + QString::fromLatin1(kNotCarried) + " " + correct},
        {"an account of the previous balance that is no UTF-8",
         "UPDATE FEBRUARIE_BAL SET CONT = CAST(X'3430312020AA' AS TEXT) WHERE CONT = '5121'",
         "Balanta lunii FEBRUARIE are contul '401  Ş', care nu poate fi prelucrat: " +
             QString::fromLatin1(kNotCarried) + " Corectati contul in balanta si reluati procedura."},
        // Two notes of 6,000,000,000,000.00 on the debit of 411, each within the limit.
        {"a month sum past the limit", "UPDATE MARTIE_JUR SET CONTD = '411', SUME = 6000000000000",
         "Suma 12,000,000,000,000.00 a contului 411 (DEBIT RULAJE) " + pastLimit +
             " Balanta lunii MARTIE nu a fost prelucrata."},
        {"a previous balance's sum past the limit",
         "UPDATE FEBRUARIE_BAL SET IND = 6000000000000, RUD = 6000000000000 WHERE CONT = '5121'",
         "Suma 12,000,000,000,000.00 a contului 5121 (DEBIT PRECEDENT.) " + pastLimit +
             " Balanta lunii MARTIE nu a fost prelucrata."},
        {"a chart that ends inside a record", "",
         "Fisierul de conturi nu poate fi citit integral!! Operatiune abandonata.", nullptr, "\"999\""},
        {"a previous balance's sum past the limit, no journal",
         "UPDATE FEBRUARIE_BAL SET IND = 6000000000000, RUD = 6000000000000 WHERE CONT = '5121'; "
         "DELETE FROM MARTIE_JUR",
         "Suma 12,000,000,000,000.00 a contului 5121 (DEBIT PRECEDENT.) " + pastLimit +
             " Balanta lunii MARTIE nu a fost prelucrata."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ProcessingBook book;
        // 999 and 888 are not in the chart: a run that went on would add them.
        book.addBalance("FEBRUARIE_BAL", {{"999", 5, 0, 0, 0}, {"5121", 100, 0, 0, 0}});
        book.addJournal("MARTIE_JUR", {{"888", "5121", 7}, {"411", "701", 9}});
        book.addBalance("MARTIE_BAL", {{"OLD", 1, 0, 0, 0}});
        book.exec(QString::fromLatin1(c.sql));
        book.dir.write("CONTURI.MCO", book.dir.read("CONTURI.MCO") + c.chartEnd);
        // A spoiled row of the previous balance as it is stored (a NULL really NULL).
        if (c.stored) {
            EXPECT_EQ(book.rows("FEBRUARIE_BAL", "typeof(IND), typeof(INC), typeof(RUD), typeof(RUC)")[1],
                      QLatin1String(c.stored));
        }
        book.dir.write("VER_CONTURI.MCO", "\"777            \"\r\n");  // left from an earlier run
        const QByteArray before = book.dir.read("TALMER.MDB");
        const QByteArray chart = book.dir.read("CONTURI.MCO");
        EXPECT_EQ(visit(book), QStringList{c.refusal});
        EXPECT_EQ(book.dir.read("CONTURI.MCO"), chart);
        EXPECT_EQ(book.dir.read("VER_CONTURI.MCO"), "\"777            \"\r\n");
        EXPECT_TRUE(book.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";
    }
}

// A chart that reads as Windows-1250 (one byte of that code page in it) gets an account the
// run adds in Windows-1250, so that the chart stays one encoding and the next run finds the
// account and stores the balance; an account the code page cannot hold (one led by U+FEFF)
// refuses the run by name with the chart unchanged, at every visit.
TEST(ProcessingStoredValues, AnAccountAddedToAWindows1250ChartIsFoundByTheNextRun)
{
    const QByteArray account = QByteArrayLiteral("401.\xC4\x83");  // 401.ă in UTF-8
    const struct {
        const char* label;
        QByteArray stored;  // CONTC of the second note, UTF-8
    } cases[] = {
        {"letters of the code page", account},
        {"led by a byte order mark", "\xEF\xBB\xBF" + account},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ProcessingBook book;
        // The chart with one record named in Windows-1250 ("CASA ÎN LEI").
        const QByteArray chart = book.dir.read("CONTURI.MCO") + "\"5311\",\"CASA \xCEN LEI\"\r\n";
        book.dir.write("CONTURI.MCO", chart);
        book.addBalance("FEBRUARIE_BAL", {{"5121", 100, 0, 0, 0}});
        book.addJournal("MARTIE_JUR", {{"601", "5121", 9}, {"601", "ZZZ", 7}});
        book.exec(QStringLiteral("UPDATE MARTIE_JUR SET CONTC = CAST(X'%1' AS TEXT) WHERE CONTC = 'ZZZ'")
                      .arg(QString::fromLatin1(c.stored.toHex())));
        const bool holds = c.stored == account;
        const QString refusal =
            QStringLiteral("CONTUL ") + common::fitText(QChar(0xFEFF) + QString::fromUtf8(account), 15) +
            " NU POATE FI INSCRIS IN PLANUL DE CONTURI: fisierul de conturi este scris in codul "
            "Windows-1250, care nu are caracterul U+FEFF al contului. PLANUL DE CONTURI nu a fost "
            "modificat si balanta nu a fost prelucrata. Corectati contul si OBLIGATORIU reluati "
            "procedura.";
        const QByteArray added = chart + "\"401.\xE3          \",\"CONT NECUNOSCUT\"\r\n";
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            const QStringList shown = visit(book);
            if (!holds) {
                EXPECT_EQ(shown, QStringList{refusal});
                EXPECT_EQ(book.dir.read("CONTURI.MCO"), chart);
                EXPECT_FALSE(book.dir.exists("VER_CONTURI.MCO"));
                EXPECT_TRUE(storedMarch(book).isEmpty());
                continue;
            }
            EXPECT_EQ(book.dir.read("CONTURI.MCO"), added);
            if (run == 1) {
                ASSERT_EQ(shown.size(), 2);
                EXPECT_TRUE(shown[0].startsWith("NU CUNOSC DENUMIREA CONTULUI:401.ă")) << shown[0].toStdString();
                EXPECT_TRUE(storedMarch(book).isEmpty());
                continue;
            }
            EXPECT_EQ(shown, QStringList{kSaved});
            EXPECT_TRUE(storedMarch(book).contains("3430312EC483|text|0.00|0.00|0.00|7.00"))
                << storedMarch(book).join(' ').toStdString();
        }
    }
}
