// The debt-check buttons of the two updater windows, pressed offscreen.
#include "../fixtures.h"

#include "common/database_failure.h"
#include "common/schema_products.h"
#include "common/viewer.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "updater/commercial/form61.h"
#include "updater/debtcheck/debt_check_window.h"
#include "updater/enterprise/form51.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

void press(QWidget& window, const char* name)
{
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

QString text2(QWidget& window)
{
    return window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))->toPlainText();
}

// ZUMP.MDB in `dir` with one purchase document, F-102 of 1234.50, and its debt row partly
// paid (1000.00): the check reports it. Returns the database's path.
QString commercialBookPartlyPaid(const testsupport::TempWorkdir& dir)
{
    const QString path = dir.file("ZUMP.MDB");
    common::CreateDatabaseFile(common::CommercialSchema(), path);
    updatertest::exec(path, {"INSERT INTO NIR (NNIR, DAT, FUR, NFAC, CANT, PACHI, TVA) VALUES "
                             "(57, '2007-03-05', 'ALFA SRL', 'F-102', 1, 1234.5, 0)",
                             "INSERT INTO DATORII (NRFAC, NRNIR, TOTPL, REST, PLATIT) VALUES "
                             "('F-102', 57, 1234.5, 234.5, 1000)"});
    return path;
}

TEST(DebtCheckWindow, CommercialCheckReportAndCorrection)
{
    testsupport::TempWorkdir dir(false);
    const QString path = commercialBookPartlyPaid(dir);
    updatertest::RecordingState s;
    updater::Form61 form(dir.path(), s.state);
    platform::ScriptedMessages messages;

    // No test yet: refused, nothing written.
    press(form, "Command4");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, updater::kVerifyRefused);
    EXPECT_EQ(messages.shown()[0].title, "GESTIUNE COMERCIALA");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
    EXPECT_FALSE(dir.exists("TIPAR.TXT"));
    EXPECT_EQ(text2(form), "");

    // A test that found the database current (made in any window) lets the check run.
    s.state.updateNeeded = 0;
    s.state.testDone = 1;
    messages.clear();
    press(form, "Command4");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(form.mismatchFound(), 1);
    const QByteArray report = dir.read("TIPAR.TXT");
    EXPECT_TRUE(report.contains("|ALFA SRL                 |F-102     |05-03-2007|1234.50      |57        |\r\n"));
    EXPECT_EQ(text2(form), QString::fromUtf8(report).replace("\r\n", "\n"));

    // The correction rebuilds the debt row; then the check finds nothing and leaves the file.
    press(form, "Command5");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, updater::kCorrectDone);
    EXPECT_EQ(form.mismatchFound(), 0);
    EXPECT_EQ(updatertest::rows(path, "DATORII", "NRFAC, TOTPL, REST, PLATIT"),
              QStringList{"F-102|1234.5|1234.5|0.0"});
    press(form, "Command4");
    EXPECT_EQ(text2(form), updater::kNothingFound);
    EXPECT_EQ(form.mismatchFound(), 0);
    EXPECT_EQ(dir.read("TIPAR.TXT"), report);

    // A second correction is refused and changes nothing.
    messages.clear();
    press(form, "Command5");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, updater::kCorrectRefused);
    EXPECT_EQ(messages.shown()[0].title, "GESTIUNE COMERCIALA");
}

// Invoices are told apart by their characters, whatever encoding stores them: a document of
// invoice "FĂ3" in Windows-1250 is not paid by the row of invoice "FÂ3" (whose payment the
// correction leaves alone), and it is paid by its own row stored in UTF-8 (nothing to
// report, no second row). The report shows the invoice's characters.
TEST(DebtCheckWindow, InvoicesAreMatchedByTheirCharactersInEitherEncoding)
{
    const struct {
        const char* label;
        const char* debtRow;  // DATORII (NRFAC, NRNIR, TOTPL, REST, PLATIT)
        bool reported;
        QStringList debtsAfter;  // hex(NRFAC), TOTPL, REST, PLATIT
    } cases[] = {
        {"another invoice's paid row", "CAST(x'46C233' AS TEXT), 3, 50, 30, 20", true,
         {"46C233|50.0|30.0|20.0", "46C333|50.0|50.0|0.0"}},
        {"its own row in UTF-8", "CAST(x'46C48233' AS TEXT), 3, 50, 50, 0", false,
         {"46C48233|50.0|50.0|0.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempWorkdir dir(false);
        const QString path = dir.file("TIRBALONE.MDB");
        common::CreateDatabaseFile(common::EnterpriseSchema(), path);
        const QByteArray debt =
            QByteArray("INSERT INTO DATORII (NRFAC, NRNIR, TOTPL, REST, PLATIT) VALUES (") + c.debtRow + ")";
        updatertest::exec(path, {"INSERT INTO INTRARI (NRINIE, DAT, FUR, NFAC, CANT, PACHI, TVA) VALUES "
                                 "(3, '2007-01-01', 'ALFA', CAST(x'46C333' AS TEXT), 1, 50, 0)",
                                 debt.constData()});
        updatertest::RecordingState s;
        s.state.updateNeeded = 0;
        s.state.testDone = 1;
        updater::Form51 form(dir.path(), s.state);
        platform::ScriptedMessages messages;

        press(form, "Command4");  // VERIFICA
        EXPECT_EQ(form.mismatchFound(), c.reported ? 1 : 0);
        if (c.reported)
            EXPECT_TRUE(text2(form).contains(QStringLiteral("|ALFA                     |FĂ3       |01-01-2007|50.00        |3         |")))
                << text2(form).toStdString();
        else
            EXPECT_EQ(text2(form), updater::kNothingFound);
        press(form, "Command5");  // CORECTEAZA
        EXPECT_EQ(messages.texts(), QStringList{c.reported ? updater::kCorrectDone : updater::kCorrectRefused});
        EXPECT_EQ(updatertest::rows(path, "DATORII", "hex(NRFAC), TOTPL, REST, PLATIT"), c.debtsAfter);
    }
}

// Every column of a debt table as stored, storage class and bytes, with the row's rowid.
QStringList storedDebtRows(const QString& path, const QString& table, bool agent)
{
    QStringList columns{QStringLiteral("rowid")};
    for (const char* c : {"DA", "NRFAC", "NRNIR", "TOTPL", "REST", "PLATIT", "TPLAT", "CHITV"})
        columns << QStringLiteral("typeof(%1) || ':' || hex(%1)").arg(QLatin1String(c));
    const QString party = table == QLatin1String("DATORII") ? QStringLiteral("FUR") : QStringLiteral("CLIENT");
    columns << QStringLiteral("typeof(%1) || ':' || hex(%1)").arg(party);
    if (agent)
        columns << QStringLiteral("typeof(AGENT) || ':' || hex(AGENT)");
    return updatertest::rows(path, table, columns.join(", "));
}

// A document and its debt row are one document when they read as one: the document number
// as the number it spells, the invoice by its characters as a stored text is read (a blob
// alike), letter case folded, the cedilla letters ş ţ the comma-below ș ț, no invoice (null,
// empty or blanks) one and the same on either side; for both, the outer blanks and a leading
// U+FEFF left out in whichever order they stand, whatever side stores them. A debt row owing
// the whole total then leaves nothing to report (and DATORII or INCASARI as stored); one
// partly paid is replaced by the correction, which takes exactly the rows the check read as
// the document's, so the document is owed once: the next check finds nothing and a second
// correction changes no byte. No row of another document changes: a document owed in full
// and the payment of a document without lines. Purchases and sales of both product
// databases alike.
TEST(DebtCheckWindow, DocumentsAreMatchedByTheOneReadingOfTheirNumberAndInvoice)
{
    const struct {
        const char* label;
        const char* lineNumber;   // the document number of the document line
        const char* lineInvoice;  // NFAC of the document line
        const char* debtNumber;   // NRNIR of the debt row
        const char* debtInvoice;  // NRFAC of the debt row
        bool oneDocument;
    } cases[] = {
        {"number led by U+FEFF on the line", "CAST(x'EFBBBF33' AS TEXT)", "'F1'", "3", "'F1'", true},
        {"number led by U+FEFF on the debt row", "3", "'F1'", "CAST(x'EFBBBF33' AS TEXT)", "'F1'", true},
        {"number led by U+FEFF on both", "CAST(x'EFBBBF33' AS TEXT)", "'F1'", "CAST(x'EFBBBF33' AS TEXT)", "'F1'", true},
        {"number: a blank, U+FEFF on the debt row", "3", "'F1'", "CAST(x'20EFBBBF33' AS TEXT)", "'F1'", true},
        {"number: a blank, U+FEFF on the line", "CAST(x'20EFBBBF33' AS TEXT)", "'F1'", "3", "'F1'", true},
        {"number: U+FEFF, blanks around on the debt row", "3", "'F1'", "CAST(x'EFBBBF203320' AS TEXT)", "'F1'", true},
        {"number: blanks and U+FEFF on both", "CAST(x'EFBBBF2033' AS TEXT)", "'F1'", "CAST(x'2020EFBBBF3320' AS TEXT)", "'F1'", true},
        {"Windows-1250 blob invoice on both", "3", "x'46C333'", "3", "x'46C333'", true},
        {"Windows-1250 blob invoice, UTF-8 text on the debt row", "3", "x'46C333'", "3", "CAST(x'46C48233' AS TEXT)", true},
        {"UTF-8 blob invoice, Windows-1250 text on the debt row", "3", "x'46C48233'", "3", "CAST(x'46C333' AS TEXT)", true},
        {"Windows-1250 invoice in blanks, UTF-8 after U+FEFF on the debt row", "3", "CAST(x'2046C33320' AS TEXT)", "3", "CAST(x'EFBBBF46C48233' AS TEXT)", true},
        {"invoice led by U+FEFF on the line", "5", "CAST(x'EFBBBF4635' AS TEXT)", "5", "'F5'", true},
        {"invoice led by U+FEFF on the debt row", "5", "'F5'", "5", "CAST(x'EFBBBF4635' AS TEXT)", true},
        {"invoice: blanks, U+FEFF, a blank on the line", "5", "CAST(x'2020EFBBBF463520' AS TEXT)", "5", "'F5'", true},
        {"invoice: blanks, U+FEFF, a blank on the debt row", "5", "'F5'", "5", "CAST(x'2020EFBBBF463520' AS TEXT)", true},
        {"invoice: blanks, U+FEFF, a blank on both", "5", "CAST(x'2020EFBBBF463520' AS TEXT)", "5", "CAST(x'2020EFBBBF463520' AS TEXT)", true},
        {"invoice: U+FEFF, then blanks on the line", "5", "CAST(x'EFBBBF20204635' AS TEXT)", "5", "CAST(x'204635' AS TEXT)", true},
        {"invoice: a blob of blanks, U+FEFF on the line", "5", "x'20EFBBBF463520'", "5", "'F5'", true},
        {"invoice in another case", "5", "'f5'", "5", "CAST(x'20EFBBBF4635' AS TEXT)", true},
        {"cedilla Ş on the line, comma-below Ș on the debt row", "3", "CAST(x'46C59E33' AS TEXT)", "3", "CAST(x'46C89833' AS TEXT)", true},
        {"comma-below ș on the line, Windows-1250 ş on the debt row", "3", "CAST(x'66C89933' AS TEXT)", "3", "CAST(x'46BA33' AS TEXT)", true},
        {"cedilla ţ on the line, comma-below Ț on the debt row", "3", "CAST(x'46C5A333' AS TEXT)", "3", "CAST(x'46C89A33' AS TEXT)", true},
        {"another invoice: S is no Ș", "3", "CAST(x'46C89833' AS TEXT)", "3", "'FS3'", false},
        {"another invoice: U+FEFF inside is a character", "5", "CAST(x'46EFBBBF35' AS TEXT)", "5", "'F5'", false},
        {"another document number", "3", "'F1'", "CAST(x'EFBBBF34' AS TEXT)", "'F1'", false},
        {"no invoice: null on both", "3", "NULL", "3", "NULL", true},
        {"no invoice: null on the line, empty on the debt row", "3", "NULL", "3", "''", true},
        {"no invoice: empty on the line, null on the debt row", "3", "''", "3", "NULL", true},
        {"no invoice: null on the line, blanks on the debt row", "3", "NULL", "3", "'  '", true},
        {"no invoice: empty on the line, U+FEFF in blanks on the debt row", "3", "''", "3", "CAST(x'20EFBBBF20' AS TEXT)", true},
        {"another invoice: no invoice is no F1", "3", "NULL", "3", "'F1'", false},
        {"no invoice on both, another document number", "3", "NULL", "4", "NULL", false},
    };
    struct Kind {
        const char* lines;
        const char* party;
        const char* price;
        const char* debts;
        bool agent;            // a rebuilt row carries AGENT "_"
        bool skipsNoInvoice;   // a document line without an invoice is no document to check
    };
    const struct {
        const char* database;
        const char* number;  // the document number field of the lines
        Kind kinds[2];
    } forms[] = {
        {"TIRBALONE.MDB", "NRINIE",
         {{"INTRARI", "FUR", "PACHI", "DATORII", false, false},
          {"IESIRI", "CLIENT", "PVANZ", "INCASARI", true, false}}},
        {"ZUMP.MDB", "NNIR",
         {{"NIR", "FUR", "PACHI", "DATORII", false, true},
          {"NIRIES", "CLIENT", "PVINZ", "INCASARI", false, false}}},
    };
    testsupport::TempWorkdir templates(false);
    common::CreateDatabaseFile(common::EnterpriseSchema(), templates.file("TIRBALONE.MDB"));
    common::CreateDatabaseFile(common::CommercialSchema(), templates.file("ZUMP.MDB"));
    for (const auto& f : forms)
        for (const Kind& k : f.kinds)
            for (const auto& c : cases)
                for (const bool paid : {false, true}) {
                    SCOPED_TRACE(std::string(f.database) + ", " + k.debts + ", " + c.label +
                                 (paid ? ", partly paid" : ", unpaid"));
                    testsupport::TempWorkdir dir(false);
                    const QString database = QString::fromLatin1(f.database);
                    const QString path = dir.file(database);
                    ASSERT_TRUE(QFile::copy(templates.file(database), path));
                    auto line = [&](const QString& number, const QString& invoice, const char* price) {
                        return QStringLiteral("INSERT INTO %1 (%2, DAT, %3, NFAC, CANT, %4, TVA) VALUES "
                                              "(%5, '2007-01-01', 'ALFA', %6, 1, %7, 0)")
                            .arg(QString::fromUtf8(k.lines), QString::fromUtf8(f.number), QString::fromUtf8(k.party),
                                 QString::fromUtf8(k.price), number, invoice, QString::fromUtf8(price))
                            .toUtf8();
                    };
                    auto debt = [&](const QString& number, const QString& invoice, const char* total,
                                    const char* rest, const char* paidSum) {
                        return QStringLiteral("INSERT INTO %1 (DA, NRFAC, NRNIR, %2, TOTPL, REST, PLATIT) VALUES "
                                              "('2007-01-01', %3, %4, 'ALFA', %5, %6, %7)")
                            .arg(QString::fromUtf8(k.debts), QString::fromUtf8(k.party), invoice, number,
                                 QString::fromUtf8(total), QString::fromUtf8(rest), QString::fromUtf8(paidSum))
                            .toUtf8();
                    };
                    // Another document owed in full (rowid 1), the payment of a document
                    // without lines (rowid 2), then the case's document and its debt row.
                    updatertest::exec(path, {line("9", "'G9'", "70").constData(),
                                             debt("9", "'G9'", "70", "70", "0").constData(),
                                             debt("8", "'H8'", "40", "10", "30").constData(),
                                             line(QString::fromUtf8(c.lineNumber), QString::fromUtf8(c.lineInvoice), "50").constData(),
                                             debt(QString::fromUtf8(c.debtNumber), QString::fromUtf8(c.debtInvoice), "50",
                                                  paid ? "30" : "50", paid ? "20" : "0").constData()});
                    const QString debts = QString::fromUtf8(k.debts);
                    const QStringList before = storedDebtRows(path, debts, k.agent);
                    ASSERT_EQ(before.size(), 3);
                    updatertest::RecordingState s;
                    s.state.updateNeeded = 0;
                    s.state.testDone = 1;
                    std::unique_ptr<QWidget> form;
                    if (database == QLatin1String("ZUMP.MDB"))
                        form = std::make_unique<updater::Form61>(dir.path(), s.state);
                    else
                        form = std::make_unique<updater::Form51>(dir.path(), s.state);
                    platform::ScriptedMessages messages;

                    press(*form, "Command4");  // VERIFICA
                    const bool noInvoice = QByteArray(c.lineInvoice) == "NULL";
                    const bool checked = !(k.skipsNoInvoice && noInvoice);
                    const bool listed = checked && (paid || !c.oneDocument);
                    EXPECT_EQ(text2(*form) == updater::kNothingFound, !listed);
                    press(*form, "Command5");  // CORECTEAZA
                    EXPECT_EQ(messages.texts(), QStringList{listed ? updater::kCorrectDone : updater::kCorrectRefused});
                    const QStringList after = storedDebtRows(path, debts, k.agent);
                    // The other documents' rows stand as stored.
                    ASSERT_GE(after.size(), 2);
                    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
                    if (!listed) {
                        EXPECT_EQ(after, before);
                        continue;
                    }
                    // The document's rows replaced by one owing the whole total, its date,
                    // party, number and invoice as the line stores them (the invoice without
                    // its outer blanks); another document's row stays.
                    const QStringList rebuilt = testsupport::queryRows(
                        path, QStringLiteral("SELECT typeof(NRFAC) || ':' || hex(NRFAC), typeof(NRNIR) || ':' || hex(NRNIR), "
                                             "TOTPL, REST, PLATIT, %1 FROM %2 WHERE rowid > 2 ORDER BY rowid")
                                  .arg(k.agent ? QStringLiteral("AGENT") : QStringLiteral("'-'"), debts));
                    const QStringList lineStored = testsupport::queryRows(
                        path, QStringLiteral("SELECT typeof(NFAC) || ':' || hex(trim(NFAC, ' ')), "
                                             "typeof(%1) || ':' || hex(%1) FROM %2 WHERE rowid = 2")
                                  .arg(QString::fromUtf8(f.number), QString::fromUtf8(k.lines)));
                    ASSERT_EQ(lineStored.size(), 1);
                    const QString owed = lineStored[0] + QStringLiteral("|50.0|50.0|0.0|") +
                                         QLatin1String(k.agent ? "_" : "-");
                    if (c.oneDocument) {
                        EXPECT_EQ(rebuilt, QStringList{owed});
                    } else {
                        ASSERT_EQ(after.size(), 4);
                        EXPECT_EQ(after[2], before[2]);
                        EXPECT_EQ(rebuilt.value(1), owed);
                    }
                    // The next check finds the document owed once, and a second correction
                    // then leaves the debt table as stored.
                    const QStringList corrected = storedDebtRows(path, debts, k.agent);
                    messages.clear();
                    press(*form, "Command4");
                    EXPECT_EQ(text2(*form), updater::kNothingFound);
                    press(*form, "Command5");
                    EXPECT_EQ(messages.texts(), QStringList{updater::kCorrectRefused});
                    EXPECT_EQ(storedDebtRows(path, debts, k.agent), corrected);
                }
}

TEST(DebtCheckWindow, EnterpriseRefusalClearsFlagAndLargeReportOpensViewer)
{
    testsupport::TempWorkdir dir(false);
    const QString path = dir.file("TIRBALONE.MDB");
    common::CreateDatabaseFile(common::EnterpriseSchema(), path);
    {
        auto db = platform::Database::open(path);
        platform::Transaction tx(*db);
        auto st = db->prepare("INSERT INTO INTRARI (NRINIE, DAT, FUR, NFAC, CANT, PACHI, TVA) "
                              "VALUES (?, '2007-01-01', 'F', 'N', 1, 1, 0)");
        for (int n = 1; n <= 194; ++n) {
            st.reset();
            st.bind(1, n).run();
        }
        tx.commit();
    }
    updatertest::RecordingState s;
    s.state.updateNeeded = 0;
    s.state.testDone = 1;
    updater::Form51 form(dir.path(), s.state);
    platform::ScriptedMessages messages;

    press(form, "Command4");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, updater::kLargeReport);
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(dir.read("TIPAR.TXT").size(), 544 + 194 * 152);
    EXPECT_TRUE(text2(form).startsWith(" In urma verificarii"));
    EXPECT_EQ(form.mismatchFound(), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<common::Form500*>(w))
            w->close();

    // A test that found the update needed: refused, and the refusal withdraws the correction.
    s.state.updateNeeded = 1;
    messages.clear();
    press(form, "Command4");
    press(form, "Command5");
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text, updater::kVerifyRefused);
    EXPECT_EQ(messages.shown()[0].title, "GESTIUNE DE INTREPRINDERE");
    EXPECT_EQ(messages.shown()[1].text, updater::kCorrectRefused);
    EXPECT_EQ(updatertest::rows(path, "RAPOARTE", "TEXT3").size(), 194);
}

}  // namespace

namespace {

TEST(DebtCheckWindow, MissingDatabaseOrScratchTableIsReportedAsAFailure)
{
    testsupport::TempWorkdir dir(false);
    updatertest::RecordingState s;
    s.state.updateNeeded = 0;
    s.state.testDone = 1;
    updater::Form61 form(dir.path(), s.state);
    platform::ScriptedMessages messages;
    press(form, "Command4");  // no ZUMP.MDB
    common::CreateDatabaseFile(common::CommercialSchema(), dir.file("ZUMP.MDB"));
    updatertest::exec(dir.file("ZUMP.MDB"), {"DROP TABLE RAPOARTE"});
    press(form, "Command4");
    EXPECT_EQ(messages.texts(), (QStringList{"OPERATIUNE ESUATA", "OPERATIUNE ESUATA"}));
    EXPECT_EQ(form.mismatchFound(), 0);
    EXPECT_EQ(text2(form), "");
    EXPECT_FALSE(dir.exists("TIPAR.TXT"));
}

}  // namespace

namespace {

// VERIFICA and CORECTEAZA beside another program holding the product database say that the
// database is in use, as every window does, and change nothing; the next press, once the
// other program lets go, works. Both kinds of hold.
TEST(DebtCheckWindow, ADatabaseHeldByAnotherProgramIsSaidToBeInUse)
{
    testsupport::ShortBusyTimeout shortWait;
    for (const testsupport::BusyHold hold : testsupport::kBusyHolds) {
        SCOPED_TRACE(testsupport::busyHoldName(hold));
        testsupport::TempWorkdir dir(false);
        const QString path = commercialBookPartlyPaid(dir);
        updatertest::RecordingState s;
        s.state.updateNeeded = 0;
        s.state.testDone = 1;
        updater::Form61 form(dir.path(), s.state);
        platform::ScriptedMessages messages;
        const QStringList inUse{QString::fromLatin1(common::kNotExclusiveText)};

        const QByteArray unchecked = dir.read("ZUMP.MDB");
        {
            testsupport::HeldByAnotherProgram held(path, hold);
            ASSERT_TRUE(held.held());
            press(form, "Command4");  // VERIFICA
        }
        EXPECT_EQ(messages.texts(), inUse);
        EXPECT_EQ(messages.shown().value(0).title, "GESTIUNE COMERCIALA");
        EXPECT_EQ(form.mismatchFound(), 0);
        EXPECT_EQ(text2(form), "");
        EXPECT_FALSE(dir.exists("TIPAR.TXT"));
        EXPECT_EQ(dir.read("ZUMP.MDB"), unchecked);

        messages.clear();
        press(form, "Command4");
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(form.mismatchFound(), 1);
        const QByteArray checked = dir.read("ZUMP.MDB");
        {
            testsupport::HeldByAnotherProgram held(path, hold);
            ASSERT_TRUE(held.held());
            press(form, "Command5");  // CORECTEAZA
        }
        EXPECT_EQ(messages.texts(), inUse);
        EXPECT_EQ(form.mismatchFound(), 1);
        EXPECT_EQ(dir.read("ZUMP.MDB"), checked);

        messages.clear();
        press(form, "Command5");
        EXPECT_EQ(messages.texts(), QStringList{updater::kCorrectDone});
        EXPECT_EQ(updatertest::rows(path, "DATORII", "NRFAC, TOTPL, REST, PLATIT"),
                  QStringList{"F-102|1234.5|1234.5|0.0"});
    }
}

}  // namespace
