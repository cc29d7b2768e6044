#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <utility>

#include "accounting/reports/fisacont_window.h"
#include "common/database_failure.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "support/faults.h"
#include "support/stored_amounts.h"
#include "test_account_sheet_fixture.h"
#include "support/month_box.h"
#include "test_report_support.h"

using sheettest::ArchiveFolder;

namespace {

class FisacontWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.marchBook();
        window = std::make_unique<talmer::FISACONT>(folder.dir.path());
        window->show();
        window->activateWindow();
        testsupport::pumpEvents();
    }

    template <class T>
    T* control(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The window made anew, as it is opened from the menu.
    void reopen()
    {
        window = std::make_unique<talmer::FISACONT>(folder.dir.path());
        window->show();
        window->activateWindow();
        testsupport::pumpEvents();
    }

    void focus(QWidget* w)
    {
        w->setFocus();
        testsupport::pumpEvents();
    }

    void pressEnter(QWidget* w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &press);
        testsupport::pumpEvents();
    }

    QStringList entries()
    {
        QStringList list;
        auto* combo = control<QComboBox>("Combo1");
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    // Types the dates as a person does, from Text2 on, each box left with Enter.
    void typePeriod(const QString& start, const QString& end)
    {
        focus(control<QLineEdit>("Text2"));
        for (auto [name, text] : {std::pair{"Text2", QStringLiteral("15-04-2004")},
                                  std::pair{"Text6", start}, std::pair{"Text7", end}}) {
            auto* box = control<QLineEdit>(name);
            EXPECT_TRUE(box->hasFocus()) << name;
            box->setText(text);
            pressEnter(box);
        }
    }

    ArchiveFolder folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<talmer::FISACONT> window;
};

// The sheets of a text page as a person reads them: each sheet's "SIMBOL CONT:" line, then
// its rows (the brought-forward line first) as "date|document|corresponding account|debit|
// credit|side|balance", then "TOTAL|debit|credit", every field without its padding.
QStringList sheetRows(const QByteArray& page)
{
    static const QRegularExpression date(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}$"));
    QStringList rows;
    for (const QString& line : QString::fromUtf8(page).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QStringLiteral("SIMBOL CONT:"))) {
            rows << line.trimmed();
            continue;
        }
        QStringList fields = line.split(u'|');
        for (QString& field : fields)
            field = field.trimmed();
        if (fields.size() == 10 && date.match(fields[1]).hasMatch())
            rows << QStringList{fields[1], fields[2], fields[4], fields[5], fields[6], fields[7], fields[8]}.join(u'|');
        else if (fields.size() == 7 && fields[1].startsWith(QStringLiteral("T O T A L")))
            rows << QStringList{QStringLiteral("TOTAL"), fields[2], fields[3]}.join(u'|');
    }
    return rows;
}

}  // namespace

// An account held in the archive in both encodings (4111.Ş typed in this suite, and the same
// account as an older archive migrated into the book stored it, in Windows-1250), and the
// end month's archived memo holding accounts of both encodings, as the archive writes a
// balance whose accounts are so stored: the account box offers each account once, and each
// sheet, of one account or of TOATE CONTURILE, holds every note of its account worked back
// from the closing balance of the account's own memo record (401.ă: 750.00 D to 600.00 D).
TEST_F(FisacontWindow, AnAccountInBothEncodingsIsOneAccountWithEveryNote)
{
    folder.db->exec("DELETE FROM arhiva");
    folder.db->exec("DELETE FROM balanta");
    folder.bothEncodingsBook();
    reopen();
    typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(entries().join(u'|').toStdString(), "401.ă|4111.Ş|TOATE CONTURILE");
    // The extract holds the memo's bytes as stored.
    EXPECT_EQ(folder.dir.read("BALANTAF.TMP").toHex(),
              testsupport::ArchivedStoredBalanceMemo({{QStringLiteral("401.ă").toUtf8(), 1000, 200, 300, 500},
                                                      {QByteArray("4111.\xAA "), 500, 0, 250, 100}})
                  .toHex());
    // Each row of the work table holds its account as its characters read once, when the
    // table is filled: in UTF-8, whichever encoding the note stores it in, so that every read
    // of the sheet compares it as it stands. The corresponding account stays as stored.
    const auto hex = [](const QByteArray& bytes) { return QString::fromLatin1("text:" + bytes.toHex().toUpper()); };
    const QByteArray supplierBytes = QStringLiteral("401.ă").toUtf8();
    const QByteArray clientBytes = QStringLiteral("4111.Ş").toUtf8();
    EXPECT_EQ(testsupport::queryRows(folder.dir.file("TALMER.MDB"),
                                     "SELECT typeof(CONT) || ':' || hex(CONT), typeof(CCORESP) || ':' || hex(CCORESP) "
                                     "FROM fcontului ORDER BY rowid"),
              (QStringList{hex(supplierBytes) + "|" + hex(clientBytes), hex(clientBytes) + "|" + hex(supplierBytes),
                           hex(clientBytes + " ") + "|" + hex(supplierBytes),
                           hex(supplierBytes) + "|" + hex(QByteArray("4111.\xAA "))}));

    const QStringList supplier{
        QStringLiteral("SIMBOL CONT: 401.ă"),
        QStringLiteral("01-03-2004|********|******|0.00|0.00|D|750.00"),
        QStringLiteral("05-03-2004|F1|4111.Ş|100.00|0.00|D|850.00"),
        QStringLiteral("10-03-2004|C2|4111.Ş|0.00|250.00|D|600.00"),
        QStringLiteral("TOTAL|100.00|250.00")};
    const QStringList client{
        QStringLiteral("SIMBOL CONT: 4111.Ş"),
        QStringLiteral("01-03-2004|********|******|0.00|0.00|D|500.00"),
        QStringLiteral("05-03-2004|F1|401.ă|0.00|100.00|D|400.00"),
        QStringLiteral("10-03-2004|C2|401.ă|250.00|0.00|D|650.00"),
        QStringLiteral("TOTAL|250.00|100.00")};
    const struct {
        int entry;  // chosen from the account box's list
        QStringList rows;
    } cases[] = {{0, supplier}, {1, client}, {2, supplier + client}};
    for (const auto& c : cases) {
        auto* combo = control<QComboBox>("Combo1");
        SCOPED_TRACE(combo->itemText(c.entry).toStdString());
        combo->setCurrentIndex(c.entry);
        control<QPushButton>("Command2")->click();
        testsupport::pumpEvents();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(sheetRows(folder.dir.read("TIPAR.TXT")).join(u'\n').toStdString(), c.rows.join(u'\n').toStdString());
    }
}

TEST_F(FisacontWindow, PeriodExtractionSheetAndBrowserPage)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("FISA CONTULUI"));
    EXPECT_TRUE(control<QLineEdit>("Text2")->hasFocus());

    typePeriod(QStringLiteral("1.3.2004"), QStringLiteral("31-3-04"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(control<QLineEdit>("Text6")->text(), QStringLiteral("01-03-2004"));
    EXPECT_EQ(control<QLineEdit>("Text7")->text(), QStringLiteral("31-03-2004"));
    EXPECT_TRUE(control<QComboBox>("Combo1")->hasFocus());
    EXPECT_EQ(entries(), (QStringList{"401", "411", "531", "TOATE CONTURILE"}));
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), QString());
    EXPECT_TRUE(control<QLabel>("Text5")->isVisible());
    EXPECT_EQ(control<QTimer>("Timer1")->interval(), 5000);
    EXPECT_EQ(control<QLabel>("Text5")->text(), talmer::FISACONT::noticeText());

    // Every visit to the account box repeats the extraction.
    folder.db->exec("DELETE FROM fcontului");
    focus(control<QPushButton>("Command4"));
    focus(control<QComboBox>("Combo1"));
    EXPECT_EQ(entries().size(), 4);
    EXPECT_EQ(folder.db->count("fcontului"), 4);

    // Passing over the sheet button shows the notice for a second.
    control<QLabel>("Text5")->hide();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(control<QPushButton>("Command2"), &enter);
    EXPECT_TRUE(control<QLabel>("Text5")->isVisible());
    EXPECT_EQ(control<QTimer>("Timer1")->interval(), 1000);

    // No account chosen yet.
    control<QPushButton>("Command2")->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Perioada nedefinita sau cont neselectat."));
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("ATENTIE"));
    messages.clear();

    control<QComboBox>("Combo1")->setEditText(QStringLiteral("531"));
    control<QPushButton>("Command2")->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(folder.dir.read("TIPAR.TXT"), QByteArray(sheettest::kSheet531));
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText().toStdString(),
              QString::fromUtf8(sheettest::kSheet531).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                  .toStdString());

    reporttest::ShellRecorder shell;
    control<QPushButton>("Command1")->click();
    EXPECT_EQ(shell.opened, QStringList{"open " + folder.dir.file("TIPAR.HTM")});
    EXPECT_TRUE(folder.dir.read("TIPAR.HTM").contains("Plata &lt;furnizor&gt; &amp; co"));
}

// The sheet is for the account typed: the start of an account of the list is no other
// account, whether the sheet button is pressed or the box is left first.
TEST_F(FisacontWindow, SheetIsForTheAccountAsTyped)
{
    typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
    auto* combo = control<QComboBox>("Combo1");
    ASSERT_TRUE(combo->hasFocus());
    for (const QString& typed : {QStringLiteral("53"), QStringLiteral("4"), QStringLiteral("41")}) {
        EXPECT_EQ(testsupport::typeIntoMonthBox(combo, typed), typed);
        control<QPushButton>("Command2")->click();
        testsupport::pumpEvents();
        EXPECT_EQ(combo->currentText(), typed);
        const QString sheet = QString::fromUtf8(folder.dir.read("TIPAR.TXT"));
        EXPECT_TRUE(sheet.contains(QStringLiteral("SIMBOL CONT: ") + QString(15, u' ')))
            << typed.toStdString() << "\n" << sheet.toStdString();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(FisacontWindow, DateChecksAndMissingBalance)
{
    auto* text2 = control<QLineEdit>("Text2");
    text2->setText(QStringLiteral("31-02-2004"));
    pressEnter(text2);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("DATA INTRODUSA PROST. ATENTIE!!!Preiau data systemului"));
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("VERIFICARE"));
    EXPECT_EQ(text2->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_TRUE(text2->hasFocus());
    messages.clear();

    typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-07-2004"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("NU EXISTA BALANTA IN ULTIMA PERIOADA IN ARHIVA ** OPERATIUNE ESUATA"));
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("ATENTIE"));
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(folder.db->count("fcontului"), 0);

    // Back into a period box: the account list is emptied until the next extraction.
    typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
    EXPECT_EQ(entries().size(), 4);
    focus(control<QLineEdit>("Text7"));
    EXPECT_TRUE(entries().isEmpty());
}

// A chart that cannot be read whole (a record cut by a quote inside its name) would leave
// the sheets without the account's symbol and name: the sheet and the browser page are
// refused, the earlier pages stay.
TEST_F(FisacontWindow, ChartThatCannotBeReadWholeRefusesTheSheets)
{
    folder.dir.write("CONTURI.MCO", "\"531            \",\"CASA \"LEI\"                             \"\r\n");
    window = std::make_unique<talmer::FISACONT>(folder.dir.path());
    window->show();
    window->activateWindow();
    testsupport::pumpEvents();
    typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    folder.dir.write("TIPAR.TXT", "earlier");
    folder.dir.write("TIPAR.HTM", "earlier");
    control<QComboBox>("Combo1")->setEditText(QStringLiteral("531"));
    reporttest::ShellRecorder shell;
    for (const char* button : {"Command2", "Command1"}) {
        messages.clear();
        control<QPushButton>(button)->click();
        testsupport::pumpEvents();
        EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE ESUATA"}) << button;
    }
    EXPECT_EQ(folder.dir.read("TIPAR.TXT"), QByteArray("earlier"));
    EXPECT_EQ(folder.dir.read("TIPAR.HTM"), QByteArray("earlier"));
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(FisacontWindow, PrintsThePrintFileLandscapeAtColumnFive)
{
    folder.dir.write("TIPAR.TXT", "first line\r\nsecond line\r\n");
    reporttest::RecordingPrinterScope printer;
    const reporttest::PrintLog& log = printer.log;
    control<QPushButton>("Command3")->click();
    testsupport::pumpEvents();

    ASSERT_TRUE(log.begun);
    EXPECT_TRUE(log.ended);
    EXPECT_DOUBLE_EQ(log.setup.fontSize, 9.0);  // offset -0.5 plus 9.5
    EXPECT_EQ(log.setup.fontFamily, QStringLiteral("Courier New"));
    EXPECT_EQ(log.setup.orientation, platform::Orientation::Landscape);
    EXPECT_TRUE(log.setup.bold);
    const QVector<std::pair<int, QString>> expected{{5, "first line"}, {5, "second line"}};
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(control<QLineEdit>("Text2")->hasFocus());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A printer failure drops the print job and ends the step silently, without moving the
// focus; so does a missing print file, which prints nothing at all.
TEST_F(FisacontWindow, FailedPrintAbortsTheJobSilently)
{
    folder.dir.write("TIPAR.TXT", "first line\r\nsecond line\r\n");
    reporttest::RecordingPrinterScope printer;
    printer.log.failAtLine = 2;
    typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
    ASSERT_TRUE(control<QComboBox>("Combo1")->hasFocus());
    control<QPushButton>("Command3")->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(printer.log.begun);
    EXPECT_TRUE(printer.log.aborted);
    EXPECT_FALSE(printer.log.ended);
    EXPECT_EQ(printer.log.lines.size(), 1);
    EXPECT_TRUE(control<QComboBox>("Combo1")->hasFocus());
    EXPECT_TRUE(messages.texts().isEmpty());

    printer.log = reporttest::PrintLog();
    QFile::remove(folder.dir.file("TIPAR.TXT"));
    control<QPushButton>("Command3")->click();
    testsupport::pumpEvents();
    EXPECT_FALSE(printer.log.begun);
    EXPECT_TRUE(control<QComboBox>("Combo1")->hasFocus());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The way back through the date boxes stays open from the keyboard: Shift+Tab from a box
// holding a good date reaches the box before it, Tab still moves on to the next one.
TEST_F(FisacontWindow, ShiftTabGoesBackThroughTheDateBoxes)
{
    auto* text2 = control<QLineEdit>("Text2");
    auto* text6 = control<QLineEdit>("Text6");
    auto* text7 = control<QLineEdit>("Text7");
    auto press = [](QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(w, &event);
        testsupport::pumpEvents();
    };
    focus(text2);
    text2->setText(QStringLiteral("15-04-2004"));
    press(text2, Qt::Key_Tab, Qt::NoModifier);
    ASSERT_TRUE(text6->hasFocus());
    text6->setText(QStringLiteral("01-03-2004"));
    press(text6, Qt::Key_Tab, Qt::NoModifier);
    ASSERT_TRUE(text7->hasFocus());
    text7->setText(QStringLiteral("31-03-2004"));
    press(text7, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(text6->hasFocus());
    press(text6, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(text2->hasFocus());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(text7->text(), QStringLiteral("31-03-2004"));
}

namespace {

// An April of 2004 on top of the March book: notes between the bank account 5121 and the
// supplier 401, and the archived balance of April.
struct LimitCase {
    const char* label;
    QString memo;  // the April balance
    QVector<std::pair<bool, double>> notes;  // 5121 debited (true) or credited, the amount
    QString one;  // refusal of 5121's sheet; empty: shown
    QString all;  // refusal of every account's sheets
};

using reporttest::pastLimit;

class FisacontAtTheAmountLimit : public FisacontWindow, public ::testing::WithParamInterface<LimitCase> {};

}  // namespace

// A sheet that would show a balance, a total or an amount past the amount limit is refused
// whole, naming it: neither TIPAR.TXT nor TIPAR.HTM is written and nothing is shown or
// opened; at the limit the sheet shows it to the cent.
TEST_P(FisacontAtTheAmountLimit, ASumPastTheLimitIsRefusedAndOneAtItIsShown)
{
    const LimitCase& c = GetParam();
    folder.balance("2004-04-01", c.memo);
    for (const auto& [debited, amount] : c.notes)
        folder.note("2004-04-10", "OP", "Banca", debited ? "5121" : "401", debited ? "401" : "5121",
                    amount);
    typePeriod(QStringLiteral("01-04-2004"), QStringLiteral("30-04-2004"));
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    reporttest::ShellRecorder shell;
    reporttest::RecordingPrinterScope printer;
    for (const auto& [account, refusal] : {std::pair{"5121", c.one}, std::pair{"TOATE CONTURILE", c.all}}) {
        SCOPED_TRACE(account);
        folder.dir.write("TIPAR.TXT", "earlier");
        folder.dir.write("TIPAR.HTM", "earlier");
        control<QPlainTextEdit>("Text1")->setPlainText(QStringLiteral("earlier"));
        shell.opened.clear();
        messages.clear();
        control<QComboBox>("Combo1")->setEditText(QString::fromLatin1(account));
        control<QPushButton>("Command2")->click();
        control<QPushButton>("Command1")->click();
        testsupport::pumpEvents();
        EXPECT_FALSE(printer.log.begun);
        if (refusal.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
            EXPECT_TRUE(control<QPlainTextEdit>("Text1")->toPlainText().contains("|9999999999999.99"));
            EXPECT_TRUE(folder.dir.read("TIPAR.TXT").contains("|9999999999999.99"));
            EXPECT_TRUE(folder.dir.read("TIPAR.HTM").contains(">9999999999999.99<"));
            EXPECT_EQ(shell.opened.size(), 1);
            continue;
        }
        reporttest::expectBothPagesRefused(messages, refusal);
        EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText().toStdString(), "earlier");
        EXPECT_EQ(folder.dir.read("TIPAR.TXT").toStdString(), "earlier");
        EXPECT_EQ(folder.dir.read("TIPAR.HTM").toStdString(), "earlier");
        EXPECT_TRUE(shell.opened.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, FisacontAtTheAmountLimit,
    ::testing::Values(
        LimitCase{"a debit balance", ArchiveFolder::line("5121", 9999999999999.99, 0, 0, 0),
                  {{true, 5e12}, {false, 5e12}},
                  pastLimit("Suma 14,999,999,999,999.99 a contului 5121 (SOLD DEBITOR)"),
                  pastLimit("Suma 14,999,999,999,999.99 a contului 5121 (SOLD DEBITOR)")},
        LimitCase{"a credit balance", ArchiveFolder::line("5121", 0, 9999999999999.99, 0, 0),
                  {{false, 5e12}, {true, 5e12}},
                  pastLimit("Suma 14,999,999,999,999.99 a contului 5121 (SOLD CREDITOR)"),
                  pastLimit("Suma 14,999,999,999,999.99 a contului 5121 (SOLD CREDITOR)")},
        // Every balance stays within the limit; the totals of both accounts pass it, and
        // 401 has the first sheet of all.
        LimitCase{"the totals", ArchiveFolder::line("5121", 0, 0, 0, 0),
                  {{true, 5e12}, {false, 5e12}, {true, 5e12}, {false, 5e12}},
                  pastLimit("Suma 10,000,000,000,000.00 a contului 5121 (TOTAL DEBIT)"),
                  pastLimit("Suma 10,000,000,000,000.00 a contului 401 (TOTAL DEBIT)")},
        LimitCase{"a stored amount", ArchiveFolder::line("5121", 0, 0, 0, 0),
                  {{true, 12345678901234.56}},
                  pastLimit("Suma 12345678901234.56 a contului 5121 (DEBIT), in nota din 10-04-2004 "
                            "cu documentul OP,"),
                  pastLimit("Suma 12345678901234.56 a contului 5121 (DEBIT), in nota din 10-04-2004 "
                            "cu documentul OP,")},
        LimitCase{"at the limit", ArchiveFolder::line("5121", 9999999999999.99, 0, 0, 0),
                  {{true, 4999999999999.99}, {true, 5e12}}, QString(), QString()}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
        QString name = QString::fromLatin1(info.param.label);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

// A note whose SUME is no amount (a text, even one spelling a number, a blob, a number that
// is not finite or past the amount limit) refuses the sheets that show it, text page and
// browser page alike, naming the note as the sheet shows it: nothing is written, shown or
// opened. A sheet without the note is shown.
TEST_F(FisacontWindow, ANoteWhoseAmountIsNoAmountRefusesTheSheetsThatShowIt)
{
    std::vector<testsupport::NoNumberAmount> amounts(std::begin(testsupport::kNoNumberAmounts),
                                                     std::end(testsupport::kNoNumberAmounts));
    amounts.push_back({"a decimal comma", "'4,5'", "text", false});
    amounts.push_back({"positive infinity", "9e999", "real", false});
    amounts.push_back({"1e300", "1e300", "real", false});
    const QString note = QStringLiteral(", in nota din 10-03-2004 cu documentul C2, ");
    for (const testsupport::NoNumberAmount& amount : amounts) {
        SCOPED_TRACE(amount.label);
        // The note C2: 401 debited, 531 credited.
        if (amount.untypedColumns)
            testsupport::RemakeTable(*folder.db, QStringLiteral("arhiva"),
                                     "DAT, DOC TEXT(10), EXPLIC TEXT(40), CONTD TEXT(15), CONTC TEXT(15), SUME",
                                     "DAT, DOC, EXPLIC, CONTD, CONTC, SUME");
        folder.db->exec(QStringLiteral("UPDATE arhiva SET SUME = %1 WHERE DOC = 'C2'").arg(amount.sql));
        platform::Statement check = folder.db->prepare("SELECT typeof(SUME) FROM arhiva WHERE DOC = 'C2'");
        ASSERT_TRUE(check.step());
        ASSERT_EQ(check.text(0), QLatin1String(amount.storage));
        check = platform::Statement();
        const bool pastLimit = QByteArray(amount.storage) == "real";
        reopen();
        // A text or a blob goes into the sheet's work table as a blob of its bytes led by its
        // storage class (the number columns keep it as it stands there), and is named as the
        // note stores it: '12abc', X'3132'.
        const QByteArray sql(amount.sql);
        const bool blob = sql.startsWith("x'");
        const auto refusal = [&](const char* account, const char* column) {
            const QString where = QStringLiteral("a contului %1 (%2)").arg(account, column) + note;
            if (!pastLimit)
                return "Suma " + QString::fromLatin1(blob ? "X" + sql.mid(1) : sql) + " " + where +
                       "nu este stocata ca numar. Raportul nu a fost afisat.";
            const QString figure = amount.sql == QByteArray("9e999") ? "inf" : "1" + QString(300, '0');
            return reporttest::pastLimit("Suma " + figure + " " + where.chopped(1));
        };
        typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
        ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        check = folder.db->prepare("SELECT typeof(SUMED) || ' ' || hex(SUMED), typeof(SUMEC) || ' ' || "
                                   "hex(SUMEC) FROM fcontului WHERE DOC = 'C2' ORDER BY rowid");
        ASSERT_TRUE(check.step());
        if (!pastLimit) {
            const QByteArray bytes = blob ? QByteArray::fromHex(sql.mid(2).chopped(1)) : sql.mid(1).chopped(1);
            const QString carried = "blob " + QString::fromLatin1(((blob ? "B" : "T") + bytes).toHex().toUpper());
            EXPECT_EQ(check.text(0).toStdString(), carried.toStdString());
            ASSERT_TRUE(check.step());
            EXPECT_EQ(check.text(1).toStdString(), carried.toStdString());
        }
        check = platform::Statement();
        reporttest::ShellRecorder shell;
        for (const auto& [account, expected] :
             {std::pair{"531", refusal("531", "CREDIT")}, std::pair{"TOATE CONTURILE", refusal("401", "DEBIT")},
              std::pair{"411", QString()}}) {
            SCOPED_TRACE(account);
            folder.dir.write("TIPAR.TXT", "earlier");
            folder.dir.write("TIPAR.HTM", "earlier");
            control<QPlainTextEdit>("Text1")->setPlainText(QStringLiteral("earlier"));
            shell.opened.clear();
            messages.clear();
            control<QComboBox>("Combo1")->setEditText(QString::fromLatin1(account));
            control<QPushButton>("Command2")->click();
            control<QPushButton>("Command1")->click();
            testsupport::pumpEvents();
            if (expected.isEmpty()) {
                EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
                EXPECT_TRUE(folder.dir.read("TIPAR.TXT").contains("SIMBOL CONT: 411"));
                EXPECT_EQ(shell.opened.size(), 1);
                continue;
            }
            reporttest::expectBothPagesRefused(messages, expected);
            EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText().toStdString(), "earlier");
            EXPECT_EQ(folder.dir.read("TIPAR.TXT").toStdString(), "earlier");
            EXPECT_EQ(folder.dir.read("TIPAR.HTM").toStdString(), "earlier");
            EXPECT_TRUE(shell.opened.isEmpty());
        }
        folder.db->exec("UPDATE arhiva SET SUME = 250 WHERE DOC = 'C2'");
    }
}

// Beside another program that holds TALMER.MDB (a second connection's BEGIN EXCLUSIVE, a
// program outside the suite whose write transaction reached the file), the extraction, the
// sheet and the browser page say the database is in use, each after one wait, and write
// nothing; once the other program lets go, the window's next steps work again.
TEST_F(FisacontWindow, ABookAnotherProgramHoldsIsInUse)
{
    const int timeoutMs = 1000;
    testsupport::ShortBusyTimeout shortWait(timeoutMs);
    reopen();
    const QStringList inUse{QString::fromLatin1(common::kNotExclusiveText)};
    typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    control<QComboBox>("Combo1")->setEditText(QStringLiteral("531"));
    folder.db.reset();
    reporttest::ShellRecorder shell;
    for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
        SCOPED_TRACE(testsupport::busyHoldName(kind));
        folder.dir.write("TIPAR.TXT", "earlier");
        folder.dir.write("TIPAR.HTM", "earlier");
        const QByteArray before = folder.dir.read("TALMER.MDB");
        {
            testsupport::HeldByAnotherProgram hold(folder.dir.file("TALMER.MDB"), kind);
            ASSERT_TRUE(hold.held());
            for (const char* button : {"Command2", "Command1"}) {
                SCOPED_TRACE(button);
                messages.clear();
                testsupport::WaitsRunOut waits;
                control<QPushButton>(button)->click();
                testsupport::pumpEvents();
                // One wait of the busy timeout, not one a step.
                EXPECT_LE(waits.count(), 1);
                EXPECT_EQ(messages.texts(), inUse);
            }
            // The extraction when the account box is entered again.
            messages.clear();
            focus(control<QPushButton>("Command4"));
            testsupport::WaitsRunOut waits;
            focus(control<QComboBox>("Combo1"));
            EXPECT_LE(waits.count(), 1);
            EXPECT_EQ(messages.texts(), inUse);
            control<QComboBox>("Combo1")->setEditText(QStringLiteral("531"));
        }
        EXPECT_TRUE(shell.opened.isEmpty());
        EXPECT_EQ(folder.dir.read("TIPAR.TXT"), QByteArray("earlier"));
        EXPECT_EQ(folder.dir.read("TIPAR.HTM"), QByteArray("earlier"));
        EXPECT_TRUE(folder.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";
        // Once the hold is gone, the window's next extraction and sheet work again.
        messages.clear();
        window->activateWindow();
        testsupport::pumpEvents();
        focus(control<QPushButton>("Command4"));
        focus(control<QComboBox>("Combo1"));
        control<QComboBox>("Combo1")->setEditText(QStringLiteral("531"));
        control<QPushButton>("Command2")->click();
        testsupport::pumpEvents();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(folder.dir.read("TIPAR.TXT"), QByteArray(sheettest::kSheet531));
    }
}

// The window opened while another program holds TALMER.MDB (both kinds of hold): it shows at
// once, without waiting for the book, which its first step opens; the period extraction, the
// sheet and the browser page each wait once, say the database is in use and write nothing
// while the hold stands; once the other program has let go, the same window's next steps
// open the database again: the work table, the sheet and the browser page are written.
TEST_F(FisacontWindow, AWindowOpenedWhileTheBookIsHeldWorksOnceItIsLetGo)
{
    testsupport::ShortBusyTimeout shortWait(100);
    const QStringList inUse{QString::fromLatin1(common::kNotExclusiveText)};
    const QString mdb = folder.dir.file("TALMER.MDB");
    const auto workTable = [&] {
        return testsupport::queryRows(
            mdb, "SELECT CONT, CCORESP, typeof(SUMED), quote(SUMED), typeof(SUMEC), quote(SUMEC) "
                 "FROM fcontului ORDER BY rowid");
    };
    folder.db.reset();
    reporttest::ShellRecorder shell;
    for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
        SCOPED_TRACE(testsupport::busyHoldName(kind));
        {
            auto db = platform::Database::open(mdb);
            db->exec("DELETE FROM fcontului");
        }
        folder.dir.write("TIPAR.TXT", "earlier");
        folder.dir.write("TIPAR.HTM", "earlier");
        shell.opened.clear();
        const QByteArray before = folder.dir.read("TALMER.MDB");
        auto hold = std::make_unique<testsupport::HeldByAnotherProgram>(mdb, kind);
        ASSERT_TRUE(hold->held());
        messages.clear();
        testsupport::WaitsRunOut opening;
        reopen();
        EXPECT_EQ(opening.count(), 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        testsupport::WaitsRunOut extraction;
        typePeriod(QStringLiteral("01-03-2004"), QStringLiteral("31-03-2004"));
        EXPECT_EQ(extraction.count(), 1);
        EXPECT_EQ(messages.texts(), inUse);
        EXPECT_TRUE(entries().isEmpty());
        for (const char* button : {"Command2", "Command1"}) {
            SCOPED_TRACE(button);
            messages.clear();
            control<QComboBox>("Combo1")->setEditText(QStringLiteral("531"));
            testsupport::WaitsRunOut press;
            control<QPushButton>(button)->click();
            testsupport::pumpEvents();
            EXPECT_EQ(press.count(), 1);
            EXPECT_EQ(messages.texts(), inUse);
        }
        hold.reset();
        EXPECT_EQ(folder.dir.read("TIPAR.TXT"), QByteArray("earlier"));
        EXPECT_EQ(folder.dir.read("TIPAR.HTM"), QByteArray("earlier"));
        EXPECT_TRUE(shell.opened.isEmpty());
        EXPECT_TRUE(folder.dir.read("TALMER.MDB") == before) << "TALMER.MDB changed";

        // Let go: the account box entered again extracts the period.
        messages.clear();
        focus(control<QPushButton>("Command4"));
        focus(control<QComboBox>("Combo1"));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(entries(), (QStringList{"401", "411", "531", "TOATE CONTURILE"}));
        // Two rows a note, the side a row does not set stored as the real 0.
        EXPECT_EQ(workTable(), (QStringList{"531|411|real|100.0|real|0.0", "411|531|real|0.0|real|100.0",
                                            "401|531|real|250.0|real|0.0", "531|401|real|0.0|real|250.0"}));
        control<QComboBox>("Combo1")->setEditText(QStringLiteral("531"));
        control<QPushButton>("Command2")->click();
        control<QPushButton>("Command1")->click();
        testsupport::pumpEvents();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(folder.dir.read("TIPAR.TXT"), QByteArray(sheettest::kSheet531));
        EXPECT_TRUE(folder.dir.read("TIPAR.HTM").contains("531"));
        EXPECT_EQ(shell.opened.size(), 1);
    }
}
