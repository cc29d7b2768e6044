// The journal window offscreen: month loading, note entry, saving and closing, the cell
// editor, templates and note-file import.
#include "accounting/journal/journal_store.h"
#include "accounting/journal/jurnal_bun.h"
#include "common/database_failure.h"
#include "common/money.h"
#include "common/months.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "support/covered.h"
#include "support/faults.h"
#include "support/month_box.h"
#include "support/while_reading.h"
#include "support/workdir.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "support/amount_limits.h"
#include "support/amount_texts.h"
#include "support/stored_amounts.h"

using namespace talmer;
using platform::MessageAnswer;

namespace {

template <typename T>
T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void press(QWidget* w, const char* name)
{
    child<QPushButton>(w, name)->click();
    testsupport::pumpEvents();
}

void key(QWidget* target, int k, const QString& text = QString(),
         Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(target, &event);
    testsupport::pumpEvents();
}

// Why a stored amount is refused, as the journal's refusals say it.
const QString kNotANumber = QStringLiteral("care nu este stocata ca numar.");
const QString kPastTheLimit =
    QStringLiteral("care depaseste limita sumelor: o suma poate avea cel mult 9,999,999,999,999.99.");

// Typing over the whole text of an edit box, as the person does (a text the program sets
// is no edit: a box filled from a note keeps the note's values until it is edited).
void typeInto(QLineEdit* box, const QString& text)
{
    box->selectAll();
    box->insert(text);
}

class JournalWindow : public testing::Test {
protected:
    // Opens the window from a stand-in menu, as the main menu does.
    JURNAL_BUN* open()
    {
        auto* w = new JURNAL_BUN(dir.path());
        platform::openFromMenu(&menu, w);
        QApplication::setActiveWindow(w);
        testsupport::pumpEvents();
        return w;
    }
    // Types a month into the month box and leaves it.
    void chooseMonth(JURNAL_BUN* w, const QString& month)
    {
        auto* combo = child<QComboBox>(w, "Combo1");
        combo->setEditText(month);
        combo->setFocus();
        testsupport::pumpEvents();
        child<QLineEdit>(w, "Text1")->setFocus();
        testsupport::pumpEvents();
    }
    void typeNote(JURNAL_BUN* w, const QStringList& values)
    {
        for (int i = 0; i < 6; ++i)
            typeInto(child<QLineEdit>(w, qPrintable(QStringLiteral("Text%1").arg(i + 1))), values[i]);
        press(w, "Command1");
    }
    QList<double> storedAmounts(const QString& table)
    {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        platform::Statement s = db->prepare(
            QStringLiteral("SELECT SUME FROM %1 ORDER BY rowid").arg(platform::quoteIdentifier(table)));
        QList<double> amounts;
        while (s.step())
            amounts << s.real(0);
        return amounts;
    }
    QStringList storedDates(const QString& table)
    {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        platform::Statement s = db->prepare(
            QStringLiteral("SELECT DAT FROM %1 ORDER BY rowid").arg(platform::quoteIdentifier(table)));
        QStringList dates;
        while (s.step())
            dates << s.text(0);
        return dates;
    }

    testsupport::TempWorkdir dir;
    testsupport::MessagesWithAction messages;
    QWidget menu;
};

TEST_F(JournalWindow, NotesEnteredAndSavedComeBackOnTheNextVisit)
{
    QPointer<JURNAL_BUN> w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("JURNALUL OPERATIUNILOR"));
    EXPECT_FALSE(menu.isVisible());
    chooseMonth(w, QStringLiteral("MARTIE"));
    EXPECT_FALSE(child<QComboBox>(w, "Combo1")->isEnabled());

    typeNote(w, {"05-03-2026", "F12", "INCASARE", "531", "411", "1250.5"});
    typeInto(child<QLineEdit>(w, "Text2"), QStringLiteral("F13"));
    press(w, "Command1");
    EXPECT_EQ(w->grid().noteCount(), 2);
    EXPECT_TRUE(w->grid().journalChanged());
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    EXPECT_FALSE(w->grid().journalChanged());
    EXPECT_EQ(storedDates(QStringLiteral("MARTIE_JUR")), QStringList({"05-03-2026", "05-03-2026"}));

    messages.clear();
    press(w, "Command4");
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(messages.texts().isEmpty());  // saved: nothing to ask
    EXPECT_TRUE(menu.isVisible());
    // The database was locked on the file itself: nothing is left beside it.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden).isEmpty());

    QPointer<JURNAL_BUN> again = open();
    chooseMonth(again, QStringLiteral("MARTIE"));
    EXPECT_EQ(again->grid().noteCount(), 2);
    EXPECT_EQ(again->grid().cell(2, ColDoc), QStringLiteral("F13"));
    EXPECT_EQ(again->grid().cell(1, ColSume), QStringLiteral("1250.50"));
    again->close();
}

TEST_F(JournalWindow, ClosingAsksBeforeDroppingUnsavedNotes)
{
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        messages.clear();
        QPointer<JURNAL_BUN> w = open();
        chooseMonth(w, QStringLiteral("APRILIE"));
        typeNote(w, {"01-04-2026", "D", "E", "531", "411", "10"});
        messages.answer(answer);
        press(w, "Command4");
        EXPECT_TRUE(w.isNull());
        ASSERT_FALSE(messages.shown().isEmpty());
        const platform::Message& q = messages.shown().first();
        EXPECT_EQ(q.text, QStringLiteral("Acest jurnal NU a fost salvat.Daca  doriti salvarea lui apasati 'Yes'"));
        EXPECT_EQ(q.title, QStringLiteral("ATENTIE"));
        EXPECT_EQ(q.defaultAnswer, MessageAnswer::Yes);
        EXPECT_EQ(storedDates(QStringLiteral("APRILIE_JUR")).size(), answer == MessageAnswer::Yes ? 1 : 0);
    }
}

TEST_F(JournalWindow, UnknownMonthIsRefusedAndClosesTheWindow)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("martie"));
    testsupport::pumpEvents();
    EXPECT_EQ(messages.texts(), QStringList({"LUNA AMBIGUA"}));
    EXPECT_EQ(messages.shown().first().title, QStringLiteral("WARNING"));
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(JournalWindow, EntryBoxesAndButtons)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    auto* text6 = child<QLineEdit>(w, "Text6");
    auto* text7 = child<QLineEdit>(w, "Text7");
    // Points without a decimal comma are decimal points, as the amount is booked: the view
    // never shows another amount than the one saved.
    const std::pair<const char*, const char*> views[] = {
        {"0.5", ".50"}, {"", ""}, {"1.234", "1.23"}, {"-2.500", "-2.50"}};
    for (const auto& [typed, shown] : views) {
        text6->setText(QString::fromLatin1(typed));
        EXPECT_EQ(text7->text(), QString::fromLatin1(shown)) << typed;
    }
    // Text7 shows the amount booked while it is typed; leaving the box rewrites it as that
    // amount's money text.
    for (const testsupport::AmountText& c : testsupport::kAmountTexts) {
        text6->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(text7->text(), QString::fromLatin1(c.grouped)) << c.text;
        text6->setFocus();
        testsupport::pumpEvents();
        child<QLineEdit>(w, "Text1")->setFocus();
        testsupport::pumpEvents();
        EXPECT_EQ(text6->text(), QString::fromLatin1(c.money)) << c.text;
    }

    // Enter moves on from a filled box and stays in an empty one.
    auto* text3 = child<QLineEdit>(w, "Text3");
    text3->clear();
    text3->setFocus();
    key(text3, Qt::Key_Return);
    EXPECT_TRUE(text3->hasFocus());
    text3->setText(QStringLiteral("X"));
    key(text3, Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>(w, "Text4")->hasFocus());

    // MODIFICA with no chosen row changes nothing.
    press(w, "Command2");
    EXPECT_EQ(w->grid().cell(1, ColExplic), QString());
    EXPECT_FALSE(w->grid().journalChanged());

    // A double click copies the row into the boxes; MODIFICA writes them back over it.
    typeNote(w, {"02-05-2026", "D", "E", "531", "411", "5"});
    w->setCurrentCell(1, 0);
    auto* grid1 = child<QTableView>(w, "Grid1");
    emit grid1->doubleClicked(grid1->currentIndex());
    EXPECT_EQ(text6->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->currentColumn(), 5);
    typeInto(child<QLineEdit>(w, "Text3"), QStringLiteral("CHANGED"));
    press(w, "Command2");
    EXPECT_EQ(w->grid().cell(1, ColExplic), QStringLiteral("CHANGED"));
    EXPECT_EQ(w->grid().noteCount(), 1);

    // The Enter chain: each filled box hands on to the next, the amount box to ADAUGA,
    // and Enter on ADAUGA adds the note.
    const QStringList values = {"03-05-2026", "F7", "CHAIN", "401", "5121", "7.5"};
    for (int i = 1; i <= 6; ++i) {
        auto* box = child<QLineEdit>(w, qPrintable(QStringLiteral("Text%1").arg(i)));
        box->setFocus();
        typeInto(box, values[i - 1]);
        key(box, Qt::Key_Return);
    }
    auto* command1 = child<QPushButton>(w, "Command1");
    EXPECT_TRUE(command1->hasFocus());
    EXPECT_EQ(text6->text(), QStringLiteral("7.50"));
    key(command1, Qt::Key_Return);
    EXPECT_EQ(w->grid().noteCount(), 2);
    EXPECT_EQ(w->grid().cell(2, ColExplic), QStringLiteral("CHAIN"));
    EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("7.50"));
    EXPECT_TRUE(child<QLineEdit>(w, "Text1")->hasFocus());

    // A full grid refuses another note with a message.
    w->grid().setCell(kLastNoteRow, ColContd, QStringLiteral("531"));
    messages.clear();
    press(w, "Command1");
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(w->grid().noteCount(), kLastNoteRow);
    messages.answer(MessageAnswer::No);
    w->close();
}

// Every typed amount text, through the amount box and ADAUGA or through the cell editor,
// is booked as the amount Text7 shows for it.
TEST_F(JournalWindow, TypedAmountsAreBookedAsTextSevenShowsThem)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    auto* text7 = child<QLineEdit>(w, "Text7");
    auto* grid1 = child<QTableView>(w, "Grid1");
    auto* editor = child<QLineEdit>(w, "txtGrid");
    const int count = int(std::size(testsupport::kAmountTexts));
    for (int i = 0; i < count; ++i) {
        const testsupport::AmountText& c = testsupport::kAmountTexts[i];
        // ADAUGA puts the amount booked into the grid.
        typeNote(w, {"01-05-2026", QStringLiteral("B%1").arg(i), "E", "531", "411", c.text});
        EXPECT_EQ(text7->text(), QString::fromLatin1(c.grouped)) << c.text;
    }
    // The same texts typed into the amount cells of the rows after them.
    for (int i = 0; i < count; ++i) {
        const testsupport::AmountText& c = testsupport::kAmountTexts[i];
        w->setCurrentCell(count + i + 1, ColSume);
        grid1->setFocus();
        key(grid1, Qt::Key_F2);
        ASSERT_TRUE(editor->isVisible());
        typeInto(editor, QString::fromLatin1(c.text));
        EXPECT_EQ(w->grid().cell(count + i + 1, ColSume), QString::fromLatin1(c.money)) << c.text;
        key(editor, Qt::Key_Return);
        for (int col : {ColDat, ColContd, ColContc})
            w->grid().setCell(count + i + 1, col, w->grid().cell(i + 1, col));
        w->grid().setCell(count + i + 1, ColDoc, QStringLiteral("C%1").arg(i));
    }
    press(w, "Command3");
    ASSERT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
    platform::Statement s = db->prepare(QStringLiteral("SELECT DOC, SUME FROM \"MAI_JUR\""));
    QMap<QString, double> stored;
    while (s.step())
        stored.insert(s.text(0).trimmed(), s.real(1));
    for (int i = 0; i < count; ++i) {
        const testsupport::AmountText& c = testsupport::kAmountTexts[i];
        for (const QString& doc : {QStringLiteral("B%1").arg(i), QStringLiteral("C%1").arg(i)}) {
            // A note of no amount is not saved.
            EXPECT_EQ(stored.contains(doc), c.meant != 0) << c.text;
            if (c.meant != 0) {
                EXPECT_EQ(common::FormatMoney(stored.value(doc)), QString::fromLatin1(c.money)) << c.text;
            }
        }
    }
    w->close();
}

// Text typed into the amount box and followed at once by a click on ADAUGA or MODIFICA
// (press and release in one batch, before the box's focus-loss rewrite runs): the grid
// gets the amount booked, as the box then shows it, never the text as typed.
TEST_F(JournalWindow, QuickClickAfterTypingPutsTheBookedAmountInTheGrid)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    auto* text6 = child<QLineEdit>(w, "Text6");
    const auto typeAmount = [&](const QString& text) {
        text6->setFocus();
        text6->clear();
        testsupport::pumpEvents();
        for (const QChar c : text) {
            const int k = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(c));
            QApplication::sendEvent(text6, &press);
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(c));
            QApplication::sendEvent(text6, &release);
        }
        ASSERT_EQ(text6->text(), text);
    };
    const QStringList typed = {"10.000", "1,234,5", "1 234,50", "1e5", "12abc", "1.234,50"};
    for (int i = 0; i < typed.size(); ++i) {
        for (int box = 1; box <= 5; ++box)
            child<QLineEdit>(w, qPrintable(QStringLiteral("Text%1").arg(box)))
                ->setText(QStringList{"01-05-2026", "F1", "E", "531", "411"}[box - 1]);
        const QString booked = common::FormatMoney(common::TypedAmountOrLeadingNumber(typed[i]));
        typeAmount(typed[i]);
        testsupport::quickClick(child<QPushButton>(w, "Command1"));
        EXPECT_EQ(w->grid().noteCount(), i + 1);
        EXPECT_EQ(w->grid().cell(i + 1, ColSume), booked) << typed[i].toStdString();
        EXPECT_EQ(text6->text(), booked) << typed[i].toStdString();

        // MODIFICA over the same row with the text typed again, one unit more.
        const QString again = QStringLiteral("1") + typed[i];
        typeAmount(again);
        testsupport::quickClick(child<QPushButton>(w, "Command2"));
        EXPECT_EQ(w->currentRow(), i + 1);
        EXPECT_EQ(w->grid().cell(i + 1, ColSume),
                  common::FormatMoney(common::TypedAmountOrLeadingNumber(again)))
            << again.toStdString();
    }
    messages.answer(MessageAnswer::No);
    w->close();
}

// Text7 shows the whole amount, however many digits it has: no digit is scrolled out of
// the box at either end.
TEST_F(JournalWindow, TextSevenShowsTheWholeAmount)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    auto* text6 = child<QLineEdit>(w, "Text6");
    auto* text7 = child<QLineEdit>(w, "Text7");
    for (const char* typed : {"5", "123456789012.34", "-123456789012.34", "1234567890123.4",
                              "9999999999999.99", "-9999999999999.99", "1.234.567.890.123,45"}) {
        text6->setText(QString::fromLatin1(typed));
        testsupport::pumpEvents();
        const QString shown =
            common::FormatMoneyGrouped(common::RoundMoney(
                common::TypedAmountOrLeadingNumber(QString::fromLatin1(typed))));
        EXPECT_EQ(text7->text(), shown) << typed;
        const int middle = text7->height() / 2;
        EXPECT_EQ(text7->cursorPositionAt(QPoint(1, middle)), 0) << typed;
        EXPECT_EQ(text7->cursorPositionAt(QPoint(text7->width() - 2, middle)), shown.size()) << typed;
        EXPECT_GE(text7->font().pixelSize(), 6) << typed;  // still readable
    }
    // A short amount keeps the window's font.
    text6->setText(QStringLiteral("12.5"));
    EXPECT_EQ(text7->font(), w->font());
    messages.answer(MessageAnswer::No);
    w->close();
}

// An amount past the limit is refused where it is typed: in the amount box (when the box
// is left and by ADAUGA and MODIFICA), and in the cell editor, whatever is pasted. What is
// accepted is saved to the cent; an amount that rounds to 0.00 is no note.
TEST_F(JournalWindow, AmountsPastTheLimitAreRefusedWhereTheyAreTyped)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    auto* text6 = child<QLineEdit>(w, "Text6");
    auto* text7 = child<QLineEdit>(w, "Text7");
    auto* grid1 = child<QTableView>(w, "Grid1");
    auto* editor = child<QLineEdit>(w, "txtGrid");
    JournalGrid& g = w->grid();
    int i = 0;
    for (const testsupport::AmountLimitCase& c : testsupport::kAmountLimitCases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const QStringList refused = c.money ? QStringList() : QStringList{common::AmountRefusedText(text)};
        messages.clear();
        // The box: left for another box, it shows the amount as money text, or keeps the
        // text and says why it is refused; Text7 shows no amount for it.
        text6->setText(text);
        EXPECT_EQ(text7->text().isEmpty(), !c.money);
        text6->setFocus();
        testsupport::pumpEvents();
        child<QLineEdit>(w, "Text1")->setFocus();
        testsupport::pumpEvents();
        EXPECT_EQ(text6->text(), c.money ? QString::fromLatin1(c.money) : text);
        EXPECT_EQ(messages.texts(), refused);

        // ADAUGA with the text typed: a refused amount adds no note.
        messages.clear();
        const int before = g.countNoteRows();
        typeNote(w, {"01-05-2026", QStringLiteral("B%1").arg(i), "E", "531", "411", text});
        EXPECT_EQ(g.countNoteRows(), before + (c.money ? 1 : 0));
        EXPECT_EQ(messages.texts(), refused);
        // MODIFICA over the row just added (or the last one) changes nothing either.
        if (!c.money && before > 0) {
            messages.clear();
            w->setCurrentCell(before, ColDat);
            const QString held = g.cell(before, ColSume);
            press(w, "Command2");
            EXPECT_EQ(g.cell(before, ColSume), held);
            EXPECT_EQ(messages.texts(), refused);
        }

        // The cell editor: the text pasted into the amount cell of a new row.
        messages.clear();
        const int row = g.countNoteRows() + 1;
        for (int col : {ColDat, ColContd, ColContc})
            g.setCell(row, col, g.cell(1, col));
        g.setCell(row, ColDoc, QStringLiteral("C%1").arg(i));
        w->setCurrentCell(row, ColSume);
        grid1->setFocus();
        key(grid1, Qt::Key_F2);
        ASSERT_TRUE(editor->isVisible());
        QApplication::clipboard()->setText(text);
        key(editor, Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(g.cell(row, ColSume), QString::fromLatin1(c.money ? c.money : "0.00"));
        EXPECT_EQ(messages.texts(), refused);
        EXPECT_EQ(editor->isVisible(), c.money != nullptr);
        if (editor->isVisible())
            key(editor, Qt::Key_Return);
        ++i;
    }
    messages.clear();
    press(w, "Command3");
    ASSERT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
    platform::Statement s = db->prepare(QStringLiteral("SELECT DOC, SUME FROM \"MAI_JUR\""));
    QMap<QString, QString> stored;
    while (s.step())
        stored.insert(s.text(0).trimmed(), common::FormatMoney(s.real(1)));
    i = 0;
    for (const testsupport::AmountLimitCase& c : testsupport::kAmountLimitCases) {
        const bool saved = c.money && QLatin1String(c.money) != QLatin1String("0.00");
        for (const QString& doc : {QStringLiteral("B%1").arg(i), QStringLiteral("C%1").arg(i)}) {
            EXPECT_EQ(stored.contains(doc), saved) << c.text << " " << doc.toStdString();
            if (saved)
                EXPECT_EQ(stored.value(doc), QLatin1String(c.money)) << c.text;
        }
        ++i;
    }
    w->close();
}

// A note stored with an amount past the limit (by an older version, or another program)
// keeps the journal from being saved over with it: the save names the row, stores nothing,
// and the closing that cannot save offers to stay.
TEST_F(JournalWindow, AStoredAmountPastTheLimitIsNotSavedAgain)
{
    {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        db->exec(QStringLiteral("INSERT INTO \"MAI_JUR\" VALUES ('01-05-2026','D','E','531','411',10)"));
        db->exec(QStringLiteral("INSERT INTO \"MAI_JUR\" VALUES ('02-05-2026','D','E','531','411',12345678901234.56)"));
    }
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    ASSERT_EQ(w->grid().noteCount(), 2);
    // The grid shows the amount as stored, every digit (its money text would read
    // 12345678901234.60); the journal's pages and its ordering refuse it, naming it.
    EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("12345678901234.56"));
    const QString pageRefused = QStringLiteral(
        "Nota de pe randul 2 are suma 12345678901234.56, care depaseste limita sumelor: o suma "
        "poate avea cel mult 9,999,999,999,999.99. Pagina jurnalului nu a fost scrisa.");
    dir.write("TIPAR.TXT", "earlier page");
    for (const char* button : {"Command7", "Command5", "Command6"})
        press(w, button);
    press(w, "Command8");
    EXPECT_EQ(messages.texts(),
              (QStringList{pageRefused, pageRefused, pageRefused,
                           "Nota de pe randul 2 are suma 12345678901234.56, care depaseste limita "
                           "sumelor: o suma poate avea cel mult 9,999,999,999,999.99. Jurnalul nu a "
                           "fost ordonat."}));
    EXPECT_EQ(dir.read("TIPAR.TXT"), QByteArray("earlier page"));
    EXPECT_EQ(storedDates(QStringLiteral("MAI_JUR")), QStringList({"01-05-2026", "02-05-2026"}));
    messages.clear();
    // F2 on that cell keeps it as it is, with no message, until it is corrected.
    auto* grid1 = child<QTableView>(w, "Grid1");
    auto* editor = child<QLineEdit>(w, "txtGrid");
    w->setCurrentCell(2, ColSume);
    grid1->setFocus();
    key(grid1, Qt::Key_F2);
    key(editor, Qt::Key_Backspace);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(editor->text(), QStringLiteral("12345678901234.5"));
    EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("12345678901234.56"));
    key(editor, Qt::Key_Return);
    // Nor is it kept as a note template, which could not be brought back.
    w->grid().setSelection(1, 2);
    press(w, "Command11");
    child<QLineEdit>(w, "Text8")->setText(QStringLiteral("MARE"));
    press(w, "Command13");
    EXPECT_EQ(messages.texts(),
              QStringList{"Nota de pe randul 2 are suma 12345678901234.56, care depaseste limita "
                          "sumelor: o suma poate avea cel mult 9,999,999,999,999.99. Nota tip nu a "
                          "fost salvata."});
    EXPECT_EQ(child<QComboBox>(w, "Combo2")->count(), 0);
    messages.clear();
    w->grid().setCell(1, ColSume, QStringLiteral("20"));
    const QString refused = QStringLiteral(
        "Nota de pe randul 2 are suma 12345678901234.56, care depaseste limita sumelor: o suma "
        "poate avea cel mult 9,999,999,999,999.99. Jurnalul nu a fost salvat.");
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{refused});
    EXPECT_EQ(storedDates(QStringLiteral("MAI_JUR")), QStringList({"01-05-2026", "02-05-2026"}));
    messages.clear();
    messages.answer(MessageAnswer::Yes);  // save
    messages.answer(MessageAnswer::No);   // do not stay
    w->grid().setJournalChanged(true);
    press(w, "Command4");
    EXPECT_TRUE(w.isNull());
    ASSERT_EQ(messages.texts().size(), 3);
    EXPECT_EQ(messages.texts()[1], refused);
    ASSERT_FALSE(storedAmounts(QStringLiteral("MAI_JUR")).isEmpty());
    EXPECT_EQ(storedAmounts(QStringLiteral("MAI_JUR")).first(), 10);

    // Corrected in the cell editor, the journal is saved.
    messages.clear();
    w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    grid1 = child<QTableView>(w, "Grid1");
    editor = child<QLineEdit>(w, "txtGrid");
    w->setCurrentCell(2, ColSume);
    grid1->setFocus();
    key(grid1, Qt::Key_F2);
    key(editor, Qt::Key_A, QString(), Qt::ControlModifier);
    key(editor, Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("7.00"));
    key(editor, Qt::Key_Return);
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
    EXPECT_EQ(storedAmounts(QStringLiteral("MAI_JUR")), (QList<double>{10, 7}));
    w->close();
}

TEST_F(JournalWindow, CellEditorAndGridKeys)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    auto* grid1 = child<QTableView>(w, "Grid1");
    auto* editor = child<QLineEdit>(w, "txtGrid");
    JournalGrid& g = w->grid();

    w->setCurrentCell(1, ColSume);
    grid1->setFocus();
    key(grid1, Qt::Key_7, QStringLiteral("7"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    EXPECT_EQ(g.cell(1, ColSume), QStringLiteral("7.00"));
    EXPECT_TRUE(g.journalChanged());
    key(editor, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(g.cell(1, ColSume), QStringLiteral("75.00"));
    key(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(w->currentRow(), 2);
    EXPECT_EQ(w->currentColumn(), 0);

    // A letter goes in as it was typed; on a filled cell it takes the place of the text.
    w->setCurrentCell(1, ColExplic);
    grid1->setFocus();
    key(grid1, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(g.cell(1, ColExplic), QStringLiteral("a"));
    key(editor, Qt::Key_Return);
    EXPECT_EQ(w->currentColumn(), ColContd);
    w->setCurrentCell(1, ColExplic);
    grid1->setFocus();
    key(grid1, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(editor->text(), QStringLiteral("b"));
    EXPECT_EQ(editor->selectedText(), QString());
    EXPECT_EQ(g.cell(1, ColExplic), QStringLiteral("b"));
    key(editor, Qt::Key_Return);
    // Shift pressed alone (its press comes with the modifiers from before it) opens the
    // editor with the cell's text selected.
    w->setCurrentCell(1, ColExplic);
    grid1->setFocus();
    key(grid1, Qt::Key_Shift);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->selectedText(), QStringLiteral("b"));
    key(editor, Qt::Key_Return);
    // A character typed with Shift goes into the editor over the cell's text.
    w->setCurrentCell(1, ColExplic);
    grid1->setFocus();
    key(grid1, Qt::Key_B, QStringLiteral("B"), Qt::ShiftModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("B"));
    EXPECT_EQ(g.cell(1, ColExplic), QStringLiteral("B"));
    key(editor, Qt::Key_Return);

    // Navigation keys move or edit as such; Tab stops at the last column.
    w->setCurrentCell(1, ColExplic);
    grid1->setFocus();
    key(grid1, Qt::Key_Down);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(w->currentRow(), 2);
    key(grid1, Qt::Key_Up);
    key(grid1, Qt::Key_Delete);
    EXPECT_EQ(g.cell(1, ColExplic), QString());
    w->setCurrentCell(1, ColSume);
    key(grid1, Qt::Key_Tab);
    EXPECT_EQ(w->currentColumn(), ColSume);
    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next and the previous control.
    for (const bool forward : {true, false}) {
        grid1->setFocus();
        testsupport::pumpEvents();
        key(grid1, forward ? Qt::Key_Tab : Qt::Key_Backtab, QString(),
            forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w->focusWidget(), forward ? static_cast<QWidget*>(child<QLineEdit>(w, "Text1"))
                                            : static_cast<QWidget*>(child<QPushButton>(w, "Command11")))
            << forward;
        EXPECT_EQ(w->currentRow(), 1);
        EXPECT_EQ(w->currentColumn(), ColSume);
    }
    grid1->setFocus();
    key(grid1, Qt::Key_F5);
    EXPECT_FALSE(editor->isVisible());

    // Down in the open editor keeps what was typed and moves on with the editor closed.
    w->setCurrentCell(2, ColExplic);
    grid1->setFocus();
    key(grid1, Qt::Key_Q, QStringLiteral("q"));
    ASSERT_TRUE(editor->hasFocus());
    key(editor, Qt::Key_Down);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(grid1->hasFocus());
    EXPECT_EQ(w->currentRow(), 3);
    EXPECT_EQ(g.cell(2, ColExplic), QStringLiteral("q"));

    // F2 opens the editor on an amount cell, which takes its money text.
    g.setCell(3, ColSume, QStringLiteral("12.5"));
    g.setJournalChanged(false);
    w->setCurrentCell(3, ColSume);
    key(grid1, Qt::Key_F2);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(g.cell(3, ColSume), QStringLiteral("12.50"));
    EXPECT_TRUE(g.journalChanged());
    messages.answer(MessageAnswer::No);
    w->close();
}

TEST_F(JournalWindow, MouseSelectionRemovalAndTemplates)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("IUNIE"));
    typeNote(w, {"01-06-2026", "F12", "CHIRIE", "612", "401", "1250.5"});
    typeNote(w, {"01-06-2026", "F13", "ENERGIE", "605", "401", "300"});
    typeNote(w, {"02-06-2026", "F14", "APA", "604", "401", "50"});

    // A drag from row 2 to row 1: rows 1 and 2 are selected.
    auto* grid1 = child<QTableView>(w, "Grid1");
    const auto center = [&](int row) { return grid1->visualRect(w->grid().index(row - 1, 2)).center(); };
    QMouseEvent down(QEvent::MouseButtonPress, center(2), grid1->viewport()->mapToGlobal(center(2)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid1->viewport(), &down);
    QMouseEvent move(QEvent::MouseMove, center(1), grid1->viewport()->mapToGlobal(center(1)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid1->viewport(), &move);
    QMouseEvent up(QEvent::MouseButtonRelease, center(1), grid1->viewport()->mapToGlobal(center(1)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid1->viewport(), &up);
    EXPECT_EQ(w->grid().selectionFirst(), 1);
    EXPECT_EQ(w->grid().selectionLast(), 2);

    // Save the selection under a name with an apostrophe.
    press(w, "Command11");
    EXPECT_TRUE(child<QGroupBox>(w, "Frame1")->isVisible());
    child<QLineEdit>(w, "Text8")->setText(QStringLiteral("  Lunare d'iunie "));
    press(w, "Command13");
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA "}));
    EXPECT_FALSE(child<QGroupBox>(w, "Frame1")->isVisible());
    auto* combo2 = child<QComboBox>(w, "Combo2");
    EXPECT_EQ(combo2->findText(QStringLiteral("Lunare d'iunie")), 0);

    // The same name in other letters asks first; No stores nothing.
    messages.clear();
    child<QLineEdit>(w, "Text8")->setText(QStringLiteral("LUNARE D'IUNIE"));
    messages.answer(MessageAnswer::No);
    press(w, "Command13");
    EXPECT_EQ(messages.texts(), QStringList({"Exista o NOTA TIP salvata sub acest nume. SUPRASCRIU ??"}));

    // Removal of the selection; the selection is then cleared and the current cell stays.
    messages.clear();
    EXPECT_EQ(w->currentRow(), 1);
    press(w, "Command20");
    EXPECT_EQ(w->currentRow(), 1);
    EXPECT_EQ(w->currentColumn(), ColExplic);
    EXPECT_TRUE(grid1->selectionModel()->selection().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    EXPECT_EQ(w->grid().noteCount(), 1);
    EXPECT_EQ(w->grid().cell(1, ColExplic).trimmed(), QStringLiteral("APA"));
    EXPECT_EQ(w->grid().selectionFirst(), 0);

    // Nothing selected: saving under the template's name is refused and the template
    // stays whole (it brings its two notes back below).
    messages.clear();
    press(w, "Command11");
    child<QLineEdit>(w, "Text8")->setText(QStringLiteral("Lunare d'iunie"));
    press(w, "Command13");
    EXPECT_EQ(messages.texts(),
              QStringList({"Nu exista note selectate. Nota tip nu a fost salvata."}));
    EXPECT_FALSE(child<QGroupBox>(w, "Frame1")->isVisible());

    // Bring the template back after the last note, then in place of the notes.
    messages.clear();
    w->grid().setJournalChanged(false);
    press(w, "Command10");
    combo2->setEditText(QStringLiteral("lunare d'iunie"));
    press(w, "Command14");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w->grid().noteCount(), 3);
    EXPECT_EQ(w->grid().cell(2, ColDoc), QStringLiteral("F12       "));
    EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("1250.50"));
    EXPECT_TRUE(w->grid().journalChanged());
    EXPECT_FALSE(child<QGroupBox>(w, "Frame2")->isVisible());
    combo2->setEditText(QStringLiteral("Lunare d'iunie"));
    press(w, "Command16");
    EXPECT_EQ(w->grid().noteCount(), 2);
    EXPECT_EQ(w->grid().cell(1, ColExplic).trimmed(), QStringLiteral("CHIRIE"));
    EXPECT_FALSE(w->grid().isUsed(3));

    const std::pair<QString, QString> refusals[] = {
        {QString(), QStringLiteral("Nu exista selectata o nota tip ")},
        {QStringLiteral("   "), QStringLiteral("Nu exista o nota tip cu aceasta denumire")},
        {QStringLiteral("x' OR '1'='1"), QStringLiteral("Nu exista o nota tip cu aceasta denumire")},
    };
    for (const auto& [name, text] : refusals) {
        messages.clear();
        combo2->setEditText(name);
        press(w, "Command14");
        EXPECT_EQ(messages.texts(), QStringList({text}));
        EXPECT_EQ(w->grid().noteCount(), 2);
    }
    messages.answer(MessageAnswer::No);
    w->close();
}

// Rows highlighted from the keyboard (a click, then the arrows, then Shift with the
// arrows) are the rows ELIMINA SELECTIA removes and SALVARE NOTE TIP saves: never the row
// clicked before.
TEST_F(JournalWindow, KeyboardHighlightedRowsAreTheOnesRemovedAndSaved)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("IULIE"));
    for (int n = 1; n <= 14; ++n)
        typeNote(w, {"01-07-2026", QStringLiteral("D400%1").arg(n, 2, 10, QLatin1Char('0')), "E",
                     "401", "5121", QString::number(n)});
    auto* grid1 = child<QTableView>(w, "Grid1");
    const QPoint at = grid1->visualRect(w->grid().index(4, ColDoc)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, grid1->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid1->viewport(), &click);
    }
    EXPECT_EQ(w->grid().selectionFirst(), 5);
    grid1->setFocus();
    for (int i = 0; i < 5; ++i)
        key(grid1, Qt::Key_Down);
    for (int i = 0; i < 2; ++i)
        key(grid1, Qt::Key_Down, QString(), Qt::ShiftModifier);
    EXPECT_EQ(w->currentRow(), 12);
    EXPECT_EQ(w->grid().selectionFirst(), 10);
    EXPECT_EQ(w->grid().selectionLast(), 12);

    const auto docs = [&] {
        QStringList out;
        for (int r = 1; r <= w->grid().noteCount(); ++r)
            out << w->grid().cell(r, ColDoc).trimmed();
        return out;
    };
    QStringList kept = docs();
    const QStringList highlighted = kept.mid(9, 3);
    ASSERT_EQ(highlighted, (QStringList{"D40010", "D40011", "D40012"}));

    press(w, "Command11");
    child<QLineEdit>(w, "Text8")->setText(QStringLiteral("TREI"));
    press(w, "Command13");
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA "}));
    {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        const std::optional<qint64> row = FindTemplate(*db, QStringLiteral("TREI"));
        ASSERT_TRUE(row);
        const NoteLinesRead read = ParseNoteLines(TemplateLinesToLoad(TemplateNotes(*db, *row)));
        QStringList saved;
        for (const Note& note : read.notes)
            saved << note.doc.trimmed();
        EXPECT_EQ(saved, highlighted);
    }

    messages.clear();
    press(w, "Command20");
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
    for (const QString& doc : highlighted)
        kept.removeOne(doc);
    EXPECT_EQ(docs(), kept);
    EXPECT_TRUE(kept.contains(QStringLiteral("D40005")));
    messages.answer(MessageAnswer::No);
    w->close();
}

// An amount the cell editor refuses (typed key by key, its last key taking it past the
// amount limit, or pasted whole) leaves the cell with what it held before the editing:
// never the amount of the keys typed before the refused one. SALVEAZA JURNAL then stores
// that amount.
TEST_F(JournalWindow, ARefusedAmountInTheCellEditorLeavesTheCellAsItWas)
{
    struct Case {
        const char* text;
        bool pasted;
        const char* cell;  // after the editing; nullptr: refused, the cell holds 250.00
    };
    const Case cases[] = {
        {"12345678901234", false, nullptr},  // a forgotten decimal point
        {"12345678901234", true, nullptr},
        {"-10000000000000", false, nullptr},
        {"9999999999999.99", false, "9999999999999.99"},
        {"12.5", true, "12.50"},
    };
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    for (size_t i = 0; i < std::size(cases); ++i)
        typeNote(w, {"01-05-2026", QStringLiteral("D%1").arg(i), "E", "531", "411", "250"});
    auto* grid1 = child<QTableView>(w, "Grid1");
    auto* editor = child<QLineEdit>(w, "txtGrid");
    QList<double> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.text) + (c.pasted ? " pasted" : " typed"));
        const int row = int(i) + 1;
        messages.clear();
        // The cell opened, its text selected and deleted, then the amount typed.
        w->setCurrentCell(row, ColSume);
        grid1->setFocus();
        key(grid1, Qt::Key_F2);
        ASSERT_TRUE(editor->isVisible());
        key(editor, Qt::Key_A, QString(), Qt::ControlModifier);
        key(editor, Qt::Key_Delete);
        if (c.pasted) {
            QApplication::clipboard()->setText(QLatin1String(c.text));
            key(editor, Qt::Key_V, QString(), Qt::ControlModifier);
        } else {
            for (const QChar ch : QLatin1String(c.text)) {
                if (!editor->isVisible())
                    break;  // refused: the keys after it reach the grid, not the editor
                QTest::keyClick(editor, ch.toLatin1());
                testsupport::pumpEvents();
            }
        }
        if (c.cell) {
            EXPECT_TRUE(messages.texts().isEmpty());
            key(editor, Qt::Key_Return);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{common::AmountRefusedText(QLatin1String(c.text))});
            EXPECT_FALSE(editor->isVisible());
        }
        EXPECT_EQ(w->grid().cell(row, ColSume), QLatin1String(c.cell ? c.cell : "250.00"));
        expected << (c.cell ? QString::fromLatin1(c.cell).toDouble() : 250.0);
    }
    messages.clear();
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
    EXPECT_EQ(storedAmounts(QStringLiteral("MAI_JUR")), expected);
    w->close();
}

// The grid highlights one run of rows: a Ctrl+click, which picks single rows elsewhere,
// changes nothing, so that ELIMINA SELECTIA never removes the notes between two clicks.
TEST_F(JournalWindow, ACtrlClickNeverHighlightsTheRowsBetweenTwoClicks)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("IUNIE"));
    for (const char* doc : {"F1", "F2", "F3", "F4"})
        typeNote(w, {"01-06-2026", doc, "E", "612", "401", "10"});
    auto* grid1 = child<QTableView>(w, "Grid1");
    const auto clickRow = [&](int row, Qt::KeyboardModifiers mods) {
        const QPoint at = grid1->visualRect(w->grid().index(row - 1, ColDoc)).center();
        QTest::mouseClick(grid1->viewport(), Qt::LeftButton, mods, at);
        testsupport::pumpEvents();
    };
    clickRow(1, Qt::NoModifier);
    ASSERT_EQ(w->grid().selectionFirst(), 1);
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                             Qt::ControlModifier | Qt::ShiftModifier}) {
        clickRow(3, mods);
        EXPECT_EQ(w->grid().selectionFirst(), 1);
        EXPECT_EQ(w->grid().selectionLast(), 1);
        EXPECT_EQ(w->currentRow(), 1);
    }
    press(w, "Command20");
    QStringList docs;
    for (int r = 1; r <= w->grid().noteCount(); ++r)
        docs << w->grid().cell(r, ColDoc).trimmed();
    EXPECT_EQ(docs, (QStringList{"F2", "F3", "F4"}));
    messages.answer(MessageAnswer::No);
    w->close();
}

// The drive list of the import panel reads out its value (the drive); what it is, is said
// by its label, the first that names it for assistive technology.
TEST_F(JournalWindow, TheDriveListIsLabelledUnitate)
{
    QPointer<JURNAL_BUN> w = open();
    auto* drive = child<QComboBox>(w, "Drive1");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(drive);
    ASSERT_TRUE(face);
    const auto labels = face->relations(QAccessible::Label);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("UNITATE"));
    EXPECT_EQ(drive->accessibleName(), QStringLiteral("UNITATE"));
    w->close();
}

TEST_F(JournalWindow, ImportOfNoteFiles)
{
    QDir(dir.path()).mkdir(QStringLiteral("extern"));
    dir.write(QStringLiteral("extern/LUNA.mc0"),
              "\"03-07-2026\",\"F1\",\"IMPORT UNU\",\"531\",\"411\",100\r\n"
              "\"04-07-2026\",\"F2\",\"IMPORT DOI\",401,\"5121\",20.5\r\n");
    dir.write(QStringLiteral("extern/RAU.mc0"),
              "\"03-07-2026\",\"F1\",\"BUN\",\"531\",\"411\",100\r\n"
              "\"04-07-2026\",\"F2\",\"RAU\",\"401\",\"5121\"\r\n");
    dir.write(QStringLiteral("extern/altceva.txt"), "x");

    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("IULIE"));
    typeNote(w, {"01-07-2026", "F0", "EXISTENT", "531", "411", "1"});
    w->grid().setJournalChanged(false);

    press(w, "Command9");
    auto* frame3 = child<QGroupBox>(w, "Frame3");
    EXPECT_TRUE(frame3->isVisible());
    auto* file1 = child<QListWidget>(w, "File1");
    // Nothing chosen yet: refused, and the frame closes.
    press(w, "Command19");
    EXPECT_EQ(messages.texts(), QStringList({"Nu exista fisier selectat "}));
    EXPECT_FALSE(frame3->isVisible());

    w->showFolder(dir.file(QStringLiteral("extern")));
    ASSERT_EQ(file1->count(), 2);
    EXPECT_EQ(file1->item(0)->text(), QStringLiteral("LUNA.mc0"));

    // A malformed file is refused with its line; the grid stays as it was.
    messages.clear();
    file1->setCurrentRow(1);
    press(w, "Command19");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("linia 2")));
    EXPECT_EQ(w->grid().noteCount(), 1);
    EXPECT_FALSE(w->grid().journalChanged());

    messages.clear();
    file1->setCurrentRow(0);
    press(w, "Command19");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w->grid().noteCount(), 3);
    EXPECT_EQ(w->grid().cell(3, ColContd), QStringLiteral("401"));
    EXPECT_EQ(w->grid().cell(3, ColContc), QStringLiteral("5121           "));
    EXPECT_EQ(w->grid().cell(3, ColSume), QStringLiteral("20.50"));
    EXPECT_TRUE(w->grid().journalChanged());

    press(w, "Command17");
    EXPECT_EQ(w->grid().noteCount(), 2);
    EXPECT_EQ(w->grid().cell(1, ColExplic).trimmed(), QStringLiteral("IMPORT UNU"));
    EXPECT_FALSE(w->grid().isUsed(3));
    messages.answer(MessageAnswer::No);
    w->close();
}

TEST_F(JournalWindow, ImportFrameListsTheFilesOfItsFolderAsTheyAreWhenShown)
{
    QDir(dir.path()).mkdir(QStringLiteral("extern"));
    dir.write(QStringLiteral("extern/VECHI.mc0"), "");
    QPointer<JURNAL_BUN> w = open();
    press(w, "Command9");
    w->showFolder(dir.file(QStringLiteral("extern")));
    auto* file1 = child<QListWidget>(w, "File1");
    auto* dir1 = child<QListWidget>(w, "Dir1");
    press(w, "Command18");
    // Files and folders made while the frame was hidden, and a file removed meanwhile.
    dir.write(QStringLiteral("extern/NOU.mc0"), "");
    QDir(dir.file(QStringLiteral("extern"))).mkdir(QStringLiteral("LUNI"));
    dir.remove(QStringLiteral("extern/VECHI.mc0"));
    press(w, "Command9");
    EXPECT_TRUE(child<QGroupBox>(w, "Frame3")->isVisible());
    ASSERT_EQ(file1->count(), 1);
    EXPECT_EQ(file1->item(0)->text(), QStringLiteral("NOU.mc0"));
    EXPECT_FALSE(dir1->findItems(QStringLiteral("LUNI"), Qt::MatchEndsWith).isEmpty());
    w->close();
}

TEST_F(JournalWindow, ViewPrintAndBrowserButtonsUseTheGridAsItIs)
{
    QStringList opened;
    const platform::ShellHook previousShell = platform::setShellHook(
        [&](const QString& action, const QString& target) {
            opened << action + QLatin1Char(' ') + target;
            return true;
        });
    const QString pdf = dir.file(QStringLiteral("print.pdf"));
    const platform::PrinterFactory previousPrinter =
        platform::setPrinterFactory([&] { return platform::makePdfPrinter(pdf); });

    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("AUGUST"));
    typeNote(w, {"03-08-2026", "F1", "NESALVAT", "531", "411", "12.5"});

    press(w, "Command7");
    EXPECT_TRUE(dir.read(QStringLiteral("TIPAR.TXT")).contains("|NESALVAT"));
    QWidget* viewer = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("Form500") && top->isVisible())
            viewer = top;
    ASSERT_NE(viewer, nullptr);
    viewer->close();

    dir.remove(QStringLiteral("TIPAR.TXT"));
    press(w, "Command6");
    EXPECT_TRUE(dir.read(QStringLiteral("TIPAR.TXT")).contains("|NESALVAT"));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);

    press(w, "Command5");
    EXPECT_TRUE(dir.read(QStringLiteral("TIPAR.HTM")).contains("NESALVAT"));
    EXPECT_EQ(opened, QStringList({QStringLiteral("open ") + dir.file(QStringLiteral("TIPAR.HTM"))}));
    EXPECT_TRUE(messages.texts().isEmpty());

    platform::setShellHook(previousShell);
    platform::setPrinterFactory(previousPrinter);
    messages.answer(MessageAnswer::No);
    w->close();
}

TEST_F(JournalWindow, MonthLargerThanTheGridIsShownButNeverSavedShort)
{
    {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3005) "
            "INSERT INTO \"OCTOMBRIE_JUR\" SELECT '01-10-2026', 'D', 'E', '531', '411', i FROM n"));
    }
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("OCTOMBRIE"));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(w->grid().noteCount(), kLastNoteRow);
    EXPECT_EQ(w->grid().cell(kLastNoteRow, ColSume), QStringLiteral("2999.00"));

    messages.clear();
    press(w, "Command3");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_NE(messages.texts().first(), QStringLiteral("OPERATIUNE EXECUTATA"));
    EXPECT_EQ(storedDates(QStringLiteral("OCTOMBRIE_JUR")).size(), 3005);
    messages.answer(MessageAnswer::No);
    w->close();
}

TEST_F(JournalWindow, DatabaseFailuresAreReportedAndChangeNothing)
{
    struct Case {
        const char* button;
        const char* month;
        const char* table;  // dropped behind the window's back
    };
    const Case cases[] = {{"Command3", "SEPTEMBRIE", "SEPTEMBRIE_JUR"},
                          {"Command8", "NOIEMBRIE", "ORDONARE"}};
    for (const auto& [button, month, table] : cases) {
        messages.clear();
        QPointer<JURNAL_BUN> w = open();
        chooseMonth(w, QString::fromLatin1(month));
        typeNote(w, {"01-09-2025", "D", "E", "531", "411", "10"});
        {
            auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
            db->exec(QStringLiteral("DROP TABLE ") + platform::quoteIdentifier(QString::fromLatin1(table)));
        }
        press(w, button);
        EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE ESUATA"})) << button;
        EXPECT_TRUE(w->grid().journalChanged()) << button;
        EXPECT_EQ(w->grid().cell(1, ColDat), QStringLiteral("01-09-2025")) << button;
        messages.answer(MessageAnswer::No);
        w->close();
        testsupport::pumpEvents();
    }
}

TEST_F(JournalWindow, MonthThatCannotBeReadIsNeverSavedOver)
{
    // A month table the window cannot read in table order (it keeps no row order).
    {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        db->exec(QStringLiteral(
            "DROP TABLE \"MAI_JUR\"; CREATE TABLE \"MAI_JUR\" (DAT TEXT, DOC TEXT, EXPLIC TEXT, "
            "CONTD TEXT, CONTC TEXT, SUME DOUBLE, PRIMARY KEY (DAT, DOC)) WITHOUT ROWID; "
            "INSERT INTO \"MAI_JUR\" VALUES ('02-05-2026', 'D', 'STORED', '531', '411', 10)"));
    }
    const auto stored = [&] {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        platform::Statement s = db->prepare(QStringLiteral("SELECT EXPLIC FROM \"MAI_JUR\""));
        QStringList texts;
        while (s.step())
            texts << s.text(0);
        return texts;
    };
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MAI"));
    EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE ESUATA"}));
    typeNote(w, {"03-05-2026", "D", "NEW", "531", "411", "5"});

    // The refusal to save says why.
    const QString unread = QStringLiteral(
        "Jurnalul lunii MAI nu a putut fi citit din baza de date. Notele din fereastra nu pot fi "
        "salvate peste el, ca sa nu se piarda notele salvate. Alegeti din nou luna in caseta "
        "SELECTIE LUNA: jurnalul ei este citit in fereastra, in locul notelor nesalvate.");
    const QString keepQuestion = QStringLiteral(
        "Notele NU au fost salvate. Ramaneti in aceasta fereastra ? (No: fereastra se inchide si "
        "notele nesalvate se pierd)");
    messages.clear();
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList({unread}));
    EXPECT_EQ(stored(), QStringList({"STORED"}));

    // Yes at closing cannot store the notes: the user is offered to stay with them.
    messages.clear();
    messages.answer(MessageAnswer::Yes);
    messages.answer(MessageAnswer::Yes);
    w->close();
    testsupport::pumpEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(messages.texts(), QStringList({"Acest jurnal NU a fost salvat.Daca  doriti salvarea "
                                             "lui apasati 'Yes'",
                                             unread, keepQuestion}));
    EXPECT_EQ(w->grid().cell(1, ColExplic), QStringLiteral("NEW"));

    // Yes again, then leaving: the window closes at once, without asking once more.
    messages.clear();
    messages.answer(MessageAnswer::Yes);
    messages.answer(MessageAnswer::No);
    w->close();
    testsupport::pumpEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(messages.texts().size(), 3);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(stored(), QStringList({"STORED"}));
}

}  // namespace

// The template list that cannot be read when the window is shown (the database held by
// another program) is a failure, never a list without templates.
TEST_F(JournalWindow, TemplateListThatCannotBeReadIsAFailure)
{
    {
        auto db = platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
        db->exec(QStringLiteral("INSERT INTO \"NOTE TIP\" (DENUMIRE, NOTATIP) VALUES ('CHIRIE', '')"));
    }
    testsupport::ShortBusyTimeout shortWait(100);
    QPointer<JURNAL_BUN> w = new JURNAL_BUN(dir.path());
    {
        testsupport::ExclusiveHold hold(dir.file(QStringLiteral("TALMER.MDB")));
        platform::openFromMenu(&menu, w);
        QApplication::setActiveWindow(w);
        testsupport::pumpEvents();
    }
    EXPECT_EQ(messages.texts(), QStringList({common::kNotExclusiveText}));
    EXPECT_EQ(child<QComboBox>(w, "Combo2")->count(), 0);
    w->close();
    testsupport::pumpEvents();
}

// The three panels (save a template, bring one back, import a note file) stand over the
// same part of the grid: opened from the keyboard one after another, only the last shows,
// Tab never stops on a control it covers, and a panel opened again keeps what was typed.
TEST_F(JournalWindow, OnePanelAtATimeAndNoCoveredControlTakesTheFocus)
{
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    struct Opener {
        const char* button;
        const char* panel;
    };
    const Opener openers[] = {{"Command11", "Frame1"}, {"Command10", "Frame2"}, {"Command9", "Frame3"}};
    child<QLineEdit>(w, "Text8")->setText(QStringLiteral("LUNARE"));
    for (const Opener& first : openers) {
        for (const Opener& second : openers) {
            if (&first == &second)
                continue;
            SCOPED_TRACE(std::string(first.panel) + " then " + second.panel);
            for (const Opener& o : {first, second}) {
                auto* button = child<QPushButton>(w, o.button);
                button->setFocus(Qt::TabFocusReason);
                QTest::keyClick(button, Qt::Key_Return);
                testsupport::pumpEvents();
            }
            for (const Opener& o : openers)
                EXPECT_EQ(child<QGroupBox>(w, o.panel)->isVisible(), &o == &second) << o.panel;
            const QStringList covered = testsupport::coveredControls(w);
            EXPECT_TRUE(covered.isEmpty()) << covered.join(QStringLiteral(", ")).toStdString();
            // A round of Tab from the panel shown meets no covered or hidden control.
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* on = QApplication::focusWidget();
                ASSERT_TRUE(on);
                EXPECT_TRUE(on->isVisible()) << on->objectName().toStdString();
                for (const QString& covered : testsupport::coveredControls(w))
                    EXPECT_FALSE(covered.startsWith(on->objectName() + QLatin1Char(' '))) << covered.toStdString();
            }
        }
    }
    EXPECT_EQ(child<QLineEdit>(w, "Text8")->text(), QStringLiteral("LUNARE"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// ---- what the journal writes back: only what the person changed

namespace {

// The cells of a month journal table, row by row in table order, each as its storage class
// and its bytes ("text:506CBA7469"), joined by "|".
std::vector<std::string> storedCells(const QString& database, const QString& table)
{
    auto db = platform::Database::open(database, platform::Database::Mode::ReadOnly);
    QString columns;
    for (const char* c : {"DAT", "DOC", "EXPLIC", "CONTD", "CONTC", "SUME"})
        columns += QStringLiteral("%1typeof(%2) || ':' || hex(%2)").arg(columns.isEmpty() ? "" : " || '|' || ", c);
    platform::Statement s = db->prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, platform::quoteIdentifier(table)));
    std::vector<std::string> rows;
    while (s.step())
        rows.push_back(s.text(0).toStdString());
    return rows;
}

// Stores the rows `values` (an SQL VALUES list) as the whole MARTIE journal and gives its
// cells as storedCells does.
std::vector<std::string> storeMarch(const QString& database, const QString& values)
{
    {
        auto db = platform::Database::open(database);
        db->exec(QStringLiteral("DELETE FROM \"MARTIE_JUR\""));
        db->exec(QStringLiteral("INSERT INTO \"MARTIE_JUR\" VALUES ") + values);
    }
    return storedCells(database, QStringLiteral("MARTIE_JUR"));
}

// SALVEAZA JURNAL, which succeeds: `table` then holds `expected`, cell by cell.
void expectSavedAs(JURNAL_BUN* w, platform::ScriptedMessages& messages, const QString& database,
                   const QString& table, const std::vector<std::string>& expected)
{
    messages.clear();
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
    EXPECT_EQ(storedCells(database, table), expected);
}

std::string typedText(const char* text) { return "text:" + QByteArray(text).toHex().toUpper().toStdString(); }
// A real as SQLite writes it ("8.25", "7.0").
std::string typedReal(const char* text) { return "real:" + QByteArray(text).toHex().toUpper().toStdString(); }

// A row as storedCells gives it, with some of its cells replaced.
std::string withCells(const std::string& row, std::initializer_list<std::pair<int, std::string>> cells)
{
    QStringList parts = QString::fromStdString(row).split(u'|');
    for (const auto& [column, cell] : cells)
        parts[column] = QString::fromStdString(cell);
    return parts.join(u'|').toStdString();
}

std::string typedRow(std::initializer_list<const char*> texts, const char* amount)
{
    std::string row;
    for (const char* text : texts)
        row += typedText(text) + "|";
    return row + typedReal(amount);
}

}  // namespace

// A loaded note keeps each value as it is stored, its storage class and bytes, until the
// person changes it: SALVEAZA JURNAL with nothing typed stores the table again as it was
// (a Windows-1250 text, a text beginning with U+FEFF, a blob, a NULL, an integer amount, an
// amount with three decimals, a note without a credit account, texts longer than their
// columns), and after each path that saves through the grid or moves its rows (typed
// changes and a new note, ORDONARE, ELIMINA SELECTIA of another row, SALVARE NOTE TIP, a
// template or a note file brought in, the closing's Yes, an amount the cell editor refuses)
// only the cells changed or added are stored anew, as typed: an untouched text is neither
// trimmed nor cut.
TEST_F(JournalWindow, AnUntouchedValueIsSavedAsItIsStored)
{
    const QString year = QString::number(QDate::currentDate().year());
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    const auto storeBook = [&] {
        auto db = platform::Database::open(database);
        db->exec(QStringLiteral("DELETE FROM \"MARTIE_JUR\""));
        // Amounts kept by storage class, as another program may leave them.
        testsupport::RemakeTable(*db, QStringLiteral("MARTIE_JUR"),
                                 "DAT TEXT(10), DOC TEXT(10), EXPLIC TEXT(40), CONTD TEXT(15), CONTC TEXT(15), SUME",
                                 "DAT, DOC, EXPLIC, CONTD, CONTC, SUME");
        db->exec(QStringLiteral(
                     "INSERT INTO \"MARTIE_JUR\" VALUES "
                     "('01-03-%1', CAST(x'506CBA7469' AS TEXT), CAST(x'506CBA7469' AS TEXT), '401', '5121', 10), "
                     "('02-03-%1', NULL, CAST(x'EFBBBF464143' AS TEXT), '411', '701', 12.345), "
                     "('03-03-%1', 'F3', x'414243', '601', '401', 7.5), "
                     "('04-03-%1', 'F4', 'FARA CREDIT', '531', '   ', 3), "
                     "('05-03-%1', 'F5', 'DE SCHIMBAT', '5121', '411', 100), "
                     // Texts longer than their columns: a DOC of 12 characters, an EXPLIC of 63.
                     "('06-03-%1', 'DOC123456789', '%2', '401', '5121', 20)")
                     .arg(year, QString(63, u'L')));
    };
    QDir(dir.path()).mkdir(QStringLiteral("extern"));
    const Note brought{"07-03-" + year, "T1", "TIP", "401", "5121", 2.5};
    dir.write(QStringLiteral("extern/NOTE.mc0"), NoteLineText(brought).toUtf8());
    {
        auto db = platform::Database::open(database);
        platform::Statement insert =
            db->prepare(QStringLiteral("INSERT INTO \"NOTE TIP\" (DENUMIRE, NOTATIP) VALUES ('LUNAR', ?1)"));
        insert.bind(1, NoteLineText(brought));
        insert.run();
    }
    storeBook();
    const std::vector<std::string> stored = storedCells(database, QStringLiteral("MARTIE_JUR"));
    ASSERT_EQ(stored.size(), 6u);
    ASSERT_EQ(stored[0].substr(stored[0].find('|') + 1, 26), "text:506CBA7469|text:506CB");
    const std::string broughtRow =
        typedRow({qPrintable("07-03-" + year), "T1", "TIP", "401", "5121"}, "2.5");
    const std::string row5Changed = withCells(stored[4], {{ColDoc, typedText("NOU")}});

    const auto typeInCell = [&](JURNAL_BUN* w, int row, int column, const QString& text) {
        auto* grid1 = child<QTableView>(w, "Grid1");
        auto* editor = child<QLineEdit>(w, "txtGrid");
        w->setCurrentCell(row, column);
        grid1->setFocus();
        key(grid1, Qt::Key_F2);
        key(editor, Qt::Key_A, QString(), Qt::ControlModifier);
        for (const QChar c : text)
            key(editor, Qt::Key_unknown, QString(c));
        key(editor, Qt::Key_Return);
    };
    struct Path {
        const char* name;
        std::function<void(JURNAL_BUN*)> act;  // what is done before the save
        bool saveAtClose;                       // saved by the closing's Yes, else by the button
        std::vector<std::string> expected;
    };
    const Path paths[] = {
        {"nothing typed", [](JURNAL_BUN*) {}, false, stored},
        {"typed changes and a new note",
         [&](JURNAL_BUN* w) {
             typeInCell(w, 5, ColDoc, QStringLiteral("NOU"));
             typeNote(w, {"06-03-" + year, "F6", "NOUA", "401", "5121", "8.25"});
         },
         false,
         {stored[0], stored[1], stored[2], stored[3], row5Changed, stored[5],
          typedRow({qPrintable("06-03-" + year), "F6", "NOUA", "401", "5121"}, "8.25")}},
        {"ORDONARE", [](JURNAL_BUN* w) { press(w, "Command8"); }, false,
         {stored[0], stored[1], stored[2], stored[4], stored[5]}},
        {"ELIMINA SELECTIA",
         [](JURNAL_BUN* w) {
             w->grid().setSelection(3, 3);
             press(w, "Command20");
         },
         false, {stored[0], stored[1], stored[4], stored[5]}},
        {"SALVARE NOTE TIP",
         [](JURNAL_BUN* w) {
             w->grid().setSelection(1, 6);
             press(w, "Command11");
             typeInto(child<QLineEdit>(w, "Text8"), QStringLiteral("ALTA"));
             press(w, "Command13");
         },
         false, stored},
        {"IMPORT NOTE TIP",
         [](JURNAL_BUN* w) {
             press(w, "Command10");
             child<QComboBox>(w, "Combo2")->setEditText(QStringLiteral("LUNAR"));
             press(w, "Command14");
         },
         false, {stored[0], stored[1], stored[2], stored[3], stored[4], stored[5], broughtRow}},
        {"IMPORT DATE",
         [&](JURNAL_BUN* w) {
             press(w, "Command9");
             w->showFolder(dir.file(QStringLiteral("extern")));
             child<QListWidget>(w, "File1")->setCurrentRow(0);
             press(w, "Command19");
         },
         false, {stored[0], stored[1], stored[2], stored[3], stored[4], stored[5], broughtRow}},
        {"the closing's Yes", [&](JURNAL_BUN* w) { typeInCell(w, 5, ColDoc, QStringLiteral("NOU")); }, true,
         {stored[0], stored[1], stored[2], stored[3], row5Changed, stored[5]}},
        // An amount the cell editor refuses puts back the cell as it was, stored value and all.
        {"an amount refused in the cell editor",
         [&](JURNAL_BUN* w) {
             typeInCell(w, 2, ColSume, QStringLiteral("99999999999999"));
             EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("12.35"));
         },
         false, stored},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        storeBook();
        messages.clear();
        QPointer<JURNAL_BUN> w = open();
        chooseMonth(w, QStringLiteral("MARTIE"));
        ASSERT_EQ(w->grid().noteCount(), 6);
        path.act(w);
        if (path.saveAtClose) {
            messages.answer(MessageAnswer::Yes);
            press(w, "Command4");
            EXPECT_TRUE(w.isNull());
        } else {
            press(w, "Command3");
        }
        EXPECT_EQ(messages.texts().last(), QStringLiteral("OPERATIUNE EXECUTATA"))
            << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")), path.expected);
        if (w) {
            w->close();  // saved: the closing asks nothing
            testsupport::pumpEvents();
        }
    }

    // The grid shows each value as stored text is read: decoded (Windows-1250 here), a NULL
    // as an empty cell, a blob's bytes as its text, amounts as their money text.
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    EXPECT_EQ(w->grid().cell(1, ColDoc), QString::fromUtf8("Pl\u015Fti"));
    EXPECT_EQ(w->grid().cell(2, ColDoc), QString());
    EXPECT_EQ(w->grid().cell(3, ColExplic), QStringLiteral("ABC"));
    EXPECT_EQ(w->grid().cell(1, ColSume), QStringLiteral("10.00"));
    EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("12.35"));
    w->close();
}

// A stored amount that is no amount (a text, even one spelling a number, a blob, a number
// that is not finite or past the amount limit) is shown as it stands, never as another
// number; the save, the ordering and the pages refuse the journal naming the note, and the
// database stays byte for byte as it was, until an amount is typed in that cell: then the
// save stores it.
TEST_F(JournalWindow, AStoredAmountThatIsNoAmountIsShownAsItStandsAndNeverSavedChanged)
{
    const QString limit = kPastTheLimit;
    const QString noNumber = kNotANumber;
    const struct {
        const char* sql;
        QString shown;
        QString why;
    } cases[] = {
        {"'12abc'", QStringLiteral("'12abc'"), noNumber},
        {"'12,5'", QStringLiteral("'12,5'"), noNumber},
        {"x'3132'", QStringLiteral("X'3132'"), noNumber},
        {"9e999", QStringLiteral("inf"), limit},
        {"-9e999", QStringLiteral("-inf"), limit},
        {"1e300", QStringLiteral("1") + QString(300, u'0'), limit},
        {"1e13", QStringLiteral("10000000000000"), limit},
    };
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        {
            auto db = platform::Database::open(database);
            db->exec(QStringLiteral("DELETE FROM \"MARTIE_JUR\""));
            db->exec(QStringLiteral("INSERT INTO \"MARTIE_JUR\" VALUES ('01-03-2026', 'F1', 'BUNA', '401', '5121', 5), "
                                    "('02-03-2026', 'F2', 'STRICATA', '531', '411', %1)")
                         .arg(QLatin1String(c.sql)));
        }
        const std::vector<std::string> stored = storedCells(database, QStringLiteral("MARTIE_JUR"));
        messages.clear();
        dir.write(QStringLiteral("TIPAR.TXT"), "earlier page");
        QPointer<JURNAL_BUN> w = open();
        chooseMonth(w, QStringLiteral("MARTIE"));
        ASSERT_EQ(w->grid().noteCount(), 2);
        EXPECT_EQ(w->grid().cell(2, ColSume), c.shown);
        const QByteArray before = dir.read(QStringLiteral("TALMER.MDB"));
        for (const char* button : {"Command3", "Command8", "Command7", "Command5", "Command6"})
            press(w, button);
        const QString named = QStringLiteral("Nota de pe randul 2 are suma %1, %2 ").arg(c.shown, c.why);
        const QString page = named + QStringLiteral("Pagina jurnalului nu a fost scrisa.");
        EXPECT_EQ(messages.texts(), (QStringList{named + QStringLiteral("Jurnalul nu a fost salvat."),
                                                 named + QStringLiteral("Jurnalul nu a fost ordonat."), page,
                                                 page, page}));
        EXPECT_EQ(dir.read(QStringLiteral("TALMER.MDB")), before);
        EXPECT_EQ(dir.read(QStringLiteral("TIPAR.TXT")), QByteArray("earlier page"));
        EXPECT_EQ(w->grid().cell(2, ColSume), c.shown);

        // The note copied into the boxes by a double click and written back by MODIFICA with
        // another document: the amount box still holds the cell's amount, which stays as it
        // stands, and the save is still refused.
        messages.clear();
        auto* grid1 = child<QTableView>(w, "Grid1");
        w->setCurrentCell(2, ColDoc);
        emit grid1->doubleClicked(grid1->currentIndex());
        testsupport::pumpEvents();
        EXPECT_EQ(child<QLineEdit>(w, "Text6")->text(), c.shown);
        typeInto(child<QLineEdit>(w, "Text2"), QStringLiteral("F9"));
        press(w, "Command2");
        EXPECT_EQ(w->grid().cell(2, ColDoc), QStringLiteral("F9"));
        EXPECT_EQ(w->grid().cell(2, ColSume), c.shown);
        press(w, "Command3");
        EXPECT_EQ(messages.texts(), QStringList{named + QStringLiteral("Jurnalul nu a fost salvat.")});
        EXPECT_EQ(dir.read(QStringLiteral("TALMER.MDB")), before);

        // An amount typed in its cell is saved; the rest of the note stays as stored.
        messages.clear();
        auto* editor = child<QLineEdit>(w, "txtGrid");
        w->setCurrentCell(2, ColSume);
        grid1->setFocus();
        key(grid1, Qt::Key_F2);
        EXPECT_EQ(w->grid().cell(2, ColSume), c.shown);
        key(editor, Qt::Key_A, QString(), Qt::ControlModifier);
        key(editor, Qt::Key_7, QStringLiteral("7"));
        key(editor, Qt::Key_Return);
        press(w, "Command3");
        EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
        EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")),
                  (std::vector<std::string>{
                      stored[0], withCells(stored[1], {{ColDoc, typedText("F9")}, {ColSume, typedReal("7.0")}})}));
        w->close();
        testsupport::pumpEvents();
        EXPECT_EQ(messages.texts().size(), 1);  // saved: the closing asks nothing
    }
}

// The open cell editor keeps every character typed, in order, whatever key it passes on to
// the grid while the person types: a modifier or Caps Lock pressed alone (a capital typed
// with Shift presses Shift alone first), a function key, a chord the editor has no use for.
// Each key arrives as a keyboard gives it, the modifier's own press first, through the
// window's handlers; the keys that leave the editor (the arrows and pages it does not take,
// Enter, Ctrl+Tab) leave it with what was typed.
TEST_F(JournalWindow, TheCellEditorKeepsEveryCharacterTypedWhateverKeyItPassesOn)
{
    struct Chord {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // A chord as a keyboard sends it: each modifier key pressed first (a modifier pressed
    // alone comes without its modifier, then with it: platforms differ), the key, then all
    // released.
    const auto chord = [](QWidget* to, const Chord& c) {
        QTest::sendKeyEvent(QTest::Press, to, c.key, QString(), c.mods);
        QTest::sendKeyEvent(QTest::Release, to, c.key, QString(), c.mods);
        testsupport::pumpEvents();
    };
    const auto typeCapital = [&](QWidget* to, char letter) {
        chord(to, {Qt::Key_Shift, Qt::ShiftModifier});  // Shift pressed alone first
        QTest::keyClick(to, letter, Qt::ShiftModifier);
        testsupport::pumpEvents();
    };
    // Keys the editor does not take, pressed in the middle of the typing.
    const struct {
        const char* name;
        std::vector<Chord> keys;
    } passedOn[] = {
        {"capitals only", {}},
        {"Shift", {{Qt::Key_Shift, Qt::ShiftModifier}}},
        {"Ctrl", {{Qt::Key_Control, Qt::ControlModifier}}},
        {"Alt", {{Qt::Key_Alt, Qt::AltModifier}}},
        {"AltGr", {{Qt::Key_AltGr, Qt::NoModifier}}},
        {"Meta", {{Qt::Key_Meta, Qt::MetaModifier}}},
        {"Caps Lock", {{Qt::Key_CapsLock, Qt::NoModifier}}},
        {"Caps Lock with Shift", {{Qt::Key_CapsLock, Qt::ShiftModifier}}},
        {"F2", {{Qt::Key_F2, Qt::NoModifier}}},
        {"F5 and Shift+F5", {{Qt::Key_F5, Qt::NoModifier}, {Qt::Key_F5, Qt::ShiftModifier}}},
        {"Escape and Shift+Escape", {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Escape, Qt::ShiftModifier}}},
        {"Ctrl+B and Alt+X", {{Qt::Key_B, Qt::ControlModifier}, {Qt::Key_X, Qt::AltModifier}}},
        {"Ctrl+Shift+B", {{Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier}}},
        {"Insert and Pause", {{Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Pause, Qt::NoModifier}}},
    };
    // Keys that leave the editor after the typing, and the focus they leave it for.
    const struct {
        const char* name;
        Chord key;
        int row, column;  // the current cell afterwards
        const char* focus;
    } leaving[] = {
        {"Enter", {Qt::Key_Return, Qt::NoModifier}, 0, ColExplic, "Grid1"},
        {"Down", {Qt::Key_Down, Qt::NoModifier}, 1, ColDoc, "Grid1"},
        {"Up", {Qt::Key_Up, Qt::NoModifier}, -1, ColDoc, "Grid1"},
        {"Shift+Down", {Qt::Key_Down, Qt::ShiftModifier}, 1, ColDoc, "Grid1"},
        {"Ctrl+Tab", {Qt::Key_Tab, Qt::ControlModifier}, 0, ColDoc, "Text1"},
        {"Ctrl+Shift+Tab", {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}, 0, ColDoc, "Command11"},
    };
    const int notes = int(std::size(passedOn) + std::size(leaving));
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    QStringList rows;
    for (int i = 0; i < notes; ++i)
        rows << QStringLiteral("('01-03-2026', 'R2', 'NOTA %1', '401', '5121', 5)").arg(i);
    const std::vector<std::string> stored = storeMarch(database, rows.join(u','));
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    ASSERT_EQ(w->grid().noteCount(), notes);
    auto* grid1 = child<QTableView>(w, "Grid1");
    auto* editor = child<QLineEdit>(w, "txtGrid");
    const QString typed = QStringLiteral("R2abcDEF12");
    const auto startTyping = [&](int row) {
        w->setCurrentCell(row, ColDoc);
        grid1->setFocus();
        QTest::keyClick(grid1, Qt::Key_F2);
        testsupport::pumpEvents();
        ASSERT_TRUE(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral("abc"));
    };
    const auto finishTyping = [&] {
        for (const char letter : {'D', 'E', 'F'})
            typeCapital(editor, letter);
        QTest::keyClicks(editor, QStringLiteral("12"));
        testsupport::pumpEvents();
    };
    int row = 0;
    for (const auto& c : passedOn) {
        SCOPED_TRACE(c.name);
        startTyping(++row);
        for (const Chord& k : c.keys)
            chord(editor, k);
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->selectedText(), QString());
        finishTyping();
        EXPECT_EQ(editor->text(), typed);
        EXPECT_EQ(w->grid().cell(row, ColDoc), typed);
        QTest::keyClick(editor, Qt::Key_Return);
        testsupport::pumpEvents();
        EXPECT_FALSE(editor->isVisible());
    }
    for (const auto& c : leaving) {
        SCOPED_TRACE(c.name);
        startTyping(++row);
        finishTyping();
        chord(editor, c.key);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(w->grid().cell(row, ColDoc), typed);
        EXPECT_EQ(w->currentRow(), row + c.row);
        EXPECT_EQ(w->currentColumn(), c.column);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(w, c.focus));
    }
    messages.clear();
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
    std::vector<std::string> expected;
    for (const std::string& note : stored)
        expected.push_back(withCells(note, {{ColDoc, typedText("R2abcDEF12")}}));
    EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")), expected);
    w->close();
}

// A note copied into the boxes by a double click, only its explanation typed over, Enter
// through the boxes (the amount box left without typing), MODIFICA, then ADAUGA of the same
// boxes and SALVEAZA JURNAL: each box nobody edited gives its value as stored, the amount
// too (never 0.00 for a value that is no amount, never rounded, never another storage
// class), the Windows-1250 debit account as its bytes. A stored amount that is no amount
// keeps the notes from being saved, named, with the table as it was; an amount keeps them
// as stored, the explanation as typed.
TEST_F(JournalWindow, BoxesNobodyEditedGiveTheirValuesAsStored)
{
    const QString refused = QStringLiteral("Nota de pe randul 2 are suma %1, %2 Jurnalul nu a fost salvat.");
    const std::pair<const char*, QString> cases[] = {  // the stored amount, the save's refusal
        {"'12,5'", refused.arg("'12,5'", kNotANumber)},
        {"'12abc'", refused.arg("'12abc'", kNotANumber)},
        {"x'3132'", refused.arg("X'3132'", kNotANumber)},
        {"9e999", refused.arg("inf", kPastTheLimit)},
        {"12.345", QString()},  // saved
        {"10", QString()},
    };
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    for (const auto& [sql, refusal] : cases) {
        SCOPED_TRACE(sql);
        const std::vector<std::string> stored =
            storeMarch(database, QStringLiteral("('01-03-2026', 'F1', 'BUNA', '401', '5121', 5), "
                                                "('02-03-2026', 'F2', 'VECHE', CAST(x'3430AA' AS TEXT), '5121', %1)")
                                     .arg(QLatin1String(sql)));
        messages.clear();
        QPointer<JURNAL_BUN> w = open();
        chooseMonth(w, QStringLiteral("MARTIE"));
        ASSERT_EQ(w->grid().noteCount(), 2);
        auto* grid1 = child<QTableView>(w, "Grid1");
        const QString shownAmount = w->grid().cell(2, ColSume);
        // A double click as the mouse gives it: a click, then the second press.
        const QPoint at = grid1->visualRect(w->grid().index(1, ColExplic)).center();
        QTest::mouseClick(grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        testsupport::pumpEvents();
        auto* text3 = child<QLineEdit>(w, "Text3");
        ASSERT_EQ(text3->text(), QStringLiteral("VECHE"));
        text3->setFocus();
        QTest::keyClick(text3, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(text3, QStringLiteral("NOUA"));
        for (int box = 3; box <= 6; ++box) {
            ASSERT_TRUE(child<QLineEdit>(w, qPrintable(QStringLiteral("Text%1").arg(box)))->hasFocus()) << box;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            testsupport::pumpEvents();
        }
        ASSERT_TRUE(child<QPushButton>(w, "Command1")->hasFocus());
        EXPECT_EQ(child<QLineEdit>(w, "Text6")->text(), shownAmount);
        press(w, "Command2");
        EXPECT_EQ(w->grid().cell(2, ColExplic), QStringLiteral("NOUA"));
        EXPECT_EQ(w->grid().cell(2, ColSume), shownAmount);
        press(w, "Command1");
        ASSERT_EQ(w->grid().noteCount(), 3);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        press(w, "Command3");
        if (refusal.isEmpty()) {
            const std::string modified = withCells(stored[1], {{ColExplic, typedText("NOUA")}});
            EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
            EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")),
                      (std::vector<std::string>{stored[0], modified, modified}));
        } else {
            EXPECT_EQ(messages.texts(), QStringList{refusal});
            EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")), stored);
        }
        messages.answer(MessageAnswer::No);
        w->close();
        testsupport::pumpEvents();
    }
}

// The window opened while another program holds TALMER.MDB (both kinds of hold): the
// template list, the month, a save, a template kept and the template box entered fail while
// the hold stands, each after one wait (the opening and Alt+Down in the template box too; the
// save of a month not read, none) saying so, and store nothing; the template list stays
// closed.
// Once the other program has let go, F4 in the template box lists the saved template, chosen
// with Enter; leaving the month box again reads the month, once the question over the note
// typed meanwhile is answered Yes; the template brought and a note typed are saved with the
// stored note as it was stored.
TEST_F(JournalWindow, AWindowOpenedWhileTheBookIsHeldReadsAndSavesOnceItIsLetGo)
{
    const QString mdb = dir.file(QStringLiteral("TALMER.MDB"));
    const QString inUse = QString::fromLatin1(common::kNotExclusiveText);
    const auto stored = [&] {
        return testsupport::queryRows(
            mdb, "SELECT typeof(DAT), DAT, EXPLIC, CONTD, typeof(SUME), quote(SUME) FROM \"MAI_JUR\" "
                 "ORDER BY rowid");
    };
    // Long enough for the test's probe to tick during the opening's wait.
    testsupport::ShortBusyTimeout shortWait(1000);
    for (const testsupport::BusyHold kind : testsupport::kBusyHolds) {
        SCOPED_TRACE(testsupport::busyHoldName(kind));
        {
            auto db = platform::Database::open(mdb);
            db->exec(QStringLiteral("DELETE FROM \"MAI_JUR\"; INSERT INTO \"MAI_JUR\" (DAT, DOC, "
                                    "EXPLIC, CONTD, CONTC, SUME) VALUES ('02-05-2026', 'D', "
                                    "'STORED', '531', '411', '10.5'); DELETE FROM \"NOTE TIP\""));
            platform::Statement insert = db->prepare(
                QStringLiteral("INSERT INTO \"NOTE TIP\" (DENUMIRE, NOTATIP) VALUES ('LUNAR', ?1)"));
            insert.bind(1, NoteLineText(Note{"04-05-2026", "T1", "TIP", "401", "5121", 2.5}));
            insert.run();
        }
        const QStringList before = stored();
        const QByteArray bytes = dir.read(QStringLiteral("TALMER.MDB"));
        messages.clear();
        auto hold = std::make_unique<testsupport::HeldByAnotherProgram>(mdb, kind);
        ASSERT_TRUE(hold->held());
        // The opening and each press wait once for the holder. The window is made and
        // shown without a wait: the template list is read once it is on the screen, the
        // window painting and taking no press during the wait, then saying so.
        testsupport::WaitsRunOut waits;
        QPointer<JURNAL_BUN> w = new JURNAL_BUN(dir.path());
        EXPECT_EQ(waits.count(), 0) << "waits in the constructor";
        testsupport::WhileTheWindowReads reading(
            w, "Combo1", {"Command1", "Command2", "Command3", "Command20", "Command4"});
        int waitsAtMessage = -1;
        bool shownAtMessage = false;
        messages.onFirst = [&] {
            reading.stop();
            waitsAtMessage = waits.count();
            shownAtMessage = w->isVisible();
        };
        platform::openFromMenu(&menu, w);
        EXPECT_EQ(waits.count(), 0) << "waits in show()";
        QApplication::setActiveWindow(w);
        testsupport::pumpEvents();
        EXPECT_EQ(waits.count(), 1);
        EXPECT_TRUE(reading.sawItReadOnScreen());
        EXPECT_TRUE(reading.paintedWhileReading());
        EXPECT_EQ(waitsAtMessage, 1);
        EXPECT_TRUE(shownAtMessage);
        EXPECT_EQ(messages.texts(), QStringList({inUse}));  // the template list
        // The controls are back, the month box shows its month and has the focus.
        EXPECT_EQ(child<QComboBox>(w, "Combo1")->currentText(),
                  QString::fromLatin1(
                      common::previousCalendarMonth(QDate::currentDate()).name));
        EXPECT_TRUE(child<QPushButton>(w, "Command3")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(w, "Combo1")->hasFocus());
        messages.clear();
        waits = testsupport::WaitsRunOut();
        chooseMonth(w, QStringLiteral("MAI"));
        EXPECT_EQ(waits.count(), 1);
        EXPECT_EQ(messages.texts(), QStringList({inUse}));
        EXPECT_EQ(w->grid().noteCount(), 0);
        typeNote(w, {"03-05-2026", "D", "NEW", "531", "411", "5"});
        messages.clear();
        waits = testsupport::WaitsRunOut();
        press(w, "Command3");
        EXPECT_EQ(waits.count(), 0);  // a month that was not read is not saved: no wait
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith("Jurnalul lunii MAI nu a putut fi citit"));
        // The typed note kept as a template: the save and the list read after it wait once.
        w->grid().setSelection(1, 1);
        press(w, "Command11");
        child<QLineEdit>(w, "Text8")->setText(QStringLiteral("NOUA"));
        messages.clear();
        waits = testsupport::WaitsRunOut();
        press(w, "Command13");
        EXPECT_EQ(waits.count(), 1);
        EXPECT_EQ(messages.texts(), QStringList({inUse}));
        messages.clear();
        auto* combo2 = child<QComboBox>(w, "Combo2");
        waits = testsupport::WaitsRunOut();
        press(w, "Command10");  // IMPORT NOTE TIP: the template box takes the focus
        EXPECT_EQ(waits.count(), 1);
        EXPECT_EQ(messages.texts(), QStringList({inUse}));
        ASSERT_TRUE(combo2->hasFocus());
        EXPECT_EQ(combo2->count(), 0);
        // Alt+Down as a keyboard sends it (Alt pressed alone first): one wait, said once, the
        // list closed.
        messages.clear();
        waits = testsupport::WaitsRunOut();
        testsupport::sendKeyChord(combo2, Qt::Key_Down, Qt::AltModifier);
        testsupport::pumpEvents();
        EXPECT_EQ(waits.count(), 1);
        EXPECT_EQ(messages.texts(), QStringList({inUse}));
        EXPECT_FALSE(combo2->view()->isVisible());
        hold.reset();
        EXPECT_EQ(dir.read(QStringLiteral("TALMER.MDB")), bytes);

        // Let go: F4 lists the template, Enter chooses it.
        messages.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        testsupport::pumpEvents();
        ASSERT_EQ(combo2->count(), 1);
        ASSERT_TRUE(combo2->view()->isVisible());
        QTest::keyClick(combo2->view(), Qt::Key_Return);
        testsupport::pumpEvents();
        EXPECT_EQ(combo2->currentText(), QStringLiteral("LUNAR"));
        // The month box takes the month again; leaving it asks before the month is read in
        // place of the note typed meanwhile, and Yes reads it.
        ASSERT_TRUE(child<QComboBox>(w, "Combo1")->isEnabled());
        messages.answer(MessageAnswer::Yes);
        chooseMonth(w, QStringLiteral("MAI"));
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join('|').toStdString();
        EXPECT_TRUE(messages.texts()[0].startsWith("Notele din fereastra NU au fost salvate."));
        EXPECT_FALSE(child<QComboBox>(w, "Combo1")->isEnabled());
        ASSERT_EQ(w->grid().noteCount(), 1);
        press(w, "Command14");  // ADAUG: the chosen template after the month's note
        ASSERT_EQ(w->grid().noteCount(), 2);
        EXPECT_EQ(w->grid().cell(2, ColExplic).trimmed(), QStringLiteral("TIP"));  // as the note line pads it
        typeNote(w, {"03-05-2026", "D", "NEW", "531", "411", "5"});
        messages.clear();
        press(w, "Command3");
        EXPECT_EQ(messages.texts(), QStringList({"OPERATIUNE EXECUTATA"}));
        EXPECT_EQ(stored(), before + QStringList({"text|04-05-2026|TIP|401|real|2.5",
                                                  "text|03-05-2026|NEW|531|real|5.0"}));
        w->close();  // saved: the closing asks nothing
        testsupport::pumpEvents();
        EXPECT_TRUE(w.isNull());
    }
}

// A loaded note whose amount is stored as NULL is shown blank and is no amount: the save,
// the ordering and the pages refuse the journal naming the note, the table as it was, until
// an amount is typed in its cell. A row whose values are all NULL is no note: it refuses
// nothing and is saved back as it is stored.
TEST_F(JournalWindow, ANoteWithNoAmountStoredIsRefusedByName)
{
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    const std::vector<std::string> stored =
        storeMarch(database, QStringLiteral("('01-03-2026', 'F1', 'BUNA', '401', '5121', 5), "
                                            "('02-03-2026', 'F2', 'FARA SUMA', '531', '411', NULL), "
                                            "(NULL, NULL, NULL, NULL, NULL, NULL)"));
    dir.write(QStringLiteral("TIPAR.TXT"), "earlier page");
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    ASSERT_EQ(w->grid().noteCount(), 3);
    EXPECT_EQ(w->grid().cell(2, ColSume), QString());
    for (const char* button : {"Command3", "Command8", "Command7"})
        press(w, button);
    const QString named = QStringLiteral("Nota de pe randul 2 nu are nicio suma stocata. ");
    EXPECT_EQ(messages.texts(), (QStringList{named + QStringLiteral("Jurnalul nu a fost salvat."),
                                             named + QStringLiteral("Jurnalul nu a fost ordonat."),
                                             named + QStringLiteral("Pagina jurnalului nu a fost scrisa.")}));
    EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")), stored);
    EXPECT_EQ(dir.read(QStringLiteral("TIPAR.TXT")), QByteArray("earlier page"));

    messages.clear();
    auto* grid1 = child<QTableView>(w, "Grid1");
    w->setCurrentCell(2, ColSume);
    grid1->setFocus();
    QTest::keyClick(grid1, Qt::Key_7);
    QTest::keyClick(child<QLineEdit>(w, "txtGrid"), Qt::Key_Return);
    testsupport::pumpEvents();
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
    EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")),
              (std::vector<std::string>{stored[0], withCells(stored[1], {{ColSume, typedReal("7.0")}}), stored[2]}));
    w->close();
}

// A loaded row that shows nothing (blank texts, an amount of 0 or none) is a row of the
// table all the same: the save with nothing typed writes it back as it is stored, the last
// row of the journal included.
TEST_F(JournalWindow, ALoadedRowThatShowsNothingIsSavedBackAsStored)
{
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    const std::vector<std::string> stored =
        storeMarch(database, QStringLiteral("('01-03-2026', 'F1', 'BUNA', '401', '5121', 5), "
                                            "('', '  ', NULL, '', ' ', 0), (NULL, NULL, NULL, NULL, NULL, NULL)"));
    ASSERT_EQ(stored.size(), 3u);
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{"OPERATIUNE EXECUTATA"});
    EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")), stored);
    w->close();
}

namespace {

// A key event sent to the widget that has the focus when it comes, as a keyboard's are.
void focusKeyEvent(QEvent::Type type, Qt::Key k, const QString& text, Qt::KeyboardModifiers mods)
{
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QKeyEvent event(type, k, mods, text);
    QApplication::sendEvent(to, &event);
    testsupport::pumpEvents();
}

// One character typed as the keyboard sends it, each event to the widget that has the focus
// then: a capital with Shift pressed first (its press comes with the modifiers from before
// it) and held; a character past ASCII with no key code of its own.
void keyboardKey(QChar c)
{
    const Qt::Key code = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    const bool capital = c.isUpper();
    const Qt::KeyboardModifiers mods = capital ? Qt::ShiftModifier : Qt::NoModifier;
    if (capital)
        focusKeyEvent(QEvent::KeyPress, Qt::Key_Shift, QString(), Qt::NoModifier);
    focusKeyEvent(QEvent::KeyPress, code, QString(c), mods);
    focusKeyEvent(QEvent::KeyRelease, code, QString(c), mods);
    if (capital)
        focusKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, QString(), Qt::ShiftModifier);
}

void keyboardText(const QString& text)
{
    for (const QChar c : text)
        keyboardKey(c);
}

void keyboardKey(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, mods);
    testsupport::pumpEvents();
}

}  // namespace

// A printable key on a filled cell of the grid opens the cell editor and goes into it over
// the cell's text, as on an empty cell: with no modifier, with Shift pressed on its own
// first (the editor opens on the Shift, the key goes to it), or with Shift held as the key
// reaches the grid. Enter and SALVEAZA JURNAL store the whole text typed, as typed.
TEST_F(JournalWindow, AKeyTypedOnAFilledCellReplacesItsText)
{
    enum class Shift { None, PressedFirst, HeldWithTheKey };
    const struct {
        const char* name;
        int column;
        Shift shift;
        QString typed;
        std::string stored;  // the cell as the table then holds it
    } cases[] = {
        {"date", ColDat, Shift::None, "15-03-2026", typedText("15-03-2026")},
        {"document", ColDoc, Shift::None, "di7", typedText("di7")},
        {"explanation", ColExplic, Shift::None, "plata avans", typedText("plata avans")},
        {"debit account", ColContd, Shift::None, "5121", typedText("5121")},
        {"credit account", ColContc, Shift::None, "401.00001", typedText("401.00001")},
        {"amount", ColSume, Shift::None, "250.00", typedReal("250.0")},
        {"document, Shift first", ColDoc, Shift::PressedFirst, "BF7", typedText("BF7")},
        {"explanation, Shift first", ColExplic, Shift::PressedFirst, "Chirie", typedText("Chirie")},
        {"debit account, Shift first", ColContd, Shift::PressedFirst, "X411", typedText("X411")},
        {"credit account, Shift held", ColContc, Shift::HeldWithTheKey, "K401", typedText("K401")},
        {"document, Shift held", ColDoc, Shift::HeldWithTheKey, "Fa9", typedText("Fa9")},
    };
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    QStringList rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows << QStringLiteral("('01-03-2026', 'DI1', 'EXPLICATIE %1', '411', '401', 245.38)").arg(i);
    const std::vector<std::string> stored = storeMarch(database, rows.join(u','));
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    ASSERT_EQ(w->grid().noteCount(), int(std::size(cases)));
    auto* grid1 = child<QTableView>(w, "Grid1");
    auto* editor = child<QLineEdit>(w, "txtGrid");
    std::vector<std::string> expected;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        w->setCurrentCell(row, c.column);
        grid1->setFocus();
        testsupport::pumpEvents();
        ASSERT_FALSE(w->grid().cell(row, c.column).isEmpty());
        const QChar first = c.typed.at(0);
        switch (c.shift) {
        case Shift::None:
        case Shift::PressedFirst:
            // With Shift pressed first the editor opens on the Shift, and the key goes to it.
            ASSERT_EQ(first.isUpper(), c.shift == Shift::PressedFirst);
            keyboardKey(first);
            break;
        case Shift::HeldWithTheKey:
            // A Shift press that comes with the Shift modifier already (some platforms send
            // it so) opens nothing: the key reaches the grid with Shift held.
            focusKeyEvent(QEvent::KeyPress, Qt::Key_Shift, QString(), Qt::ShiftModifier);
            ASSERT_FALSE(editor->isVisible());
            focusKeyEvent(QEvent::KeyPress, Qt::Key(first.unicode()), QString(first), Qt::ShiftModifier);
            focusKeyEvent(QEvent::KeyRelease, Qt::Key(first.unicode()), QString(first), Qt::ShiftModifier);
            focusKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, QString(), Qt::ShiftModifier);
            break;
        }
        ASSERT_TRUE(editor->hasFocus());
        keyboardText(c.typed.mid(1));
        EXPECT_EQ(editor->text(), c.typed);
        keyboardKey(Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        expected.push_back(withCells(stored[row - 1], {{c.column, c.stored}}));
    }
    expectSavedAs(w, messages, database, QStringLiteral("MARTIE_JUR"), expected);
    w->close();
}

// A cell typed back in the cell editor to the text it shows (opened by F2 and Ctrl+A, or by
// the first key of that text on the cell), and a box typed back before MODIFICA (a
// character typed and erased), leave the note as it is stored: a DOC longer than its
// column, which a typed one would be cut to, a Windows-1250 text, an amount with three
// decimals.
TEST_F(JournalWindow, ACellOrABoxTypedBackToItsTextLeavesTheNoteAsStored)
{
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    const QString windows1250 = QString::fromUtf8("Pl\u015Fti");
    const struct {
        const char* name;
        int column;
        std::function<void(JURNAL_BUN*, int row)> typeBack;
    } paths[] = {
        {"DOC, F2 and Ctrl+A", ColDoc,
         [](JURNAL_BUN*, int) {
             keyboardKey(Qt::Key_F2);
             keyboardKey(Qt::Key_A, Qt::ControlModifier);
             keyboardText(QStringLiteral("LUNGDOC12345"));
             keyboardKey(Qt::Key_Return);
         }},
        {"DOC, its first key on the cell", ColDoc,
         [](JURNAL_BUN*, int) {
             keyboardText(QStringLiteral("LUNGDOC12345"));
             keyboardKey(Qt::Key_Return);
         }},
        {"a Windows-1250 explanation", ColExplic,
         [&](JURNAL_BUN*, int) {
             keyboardKey(Qt::Key_F2);
             keyboardKey(Qt::Key_A, Qt::ControlModifier);
             keyboardText(windows1250);
             keyboardKey(Qt::Key_Return);
         }},
        {"an amount of three decimals", ColSume,
         [](JURNAL_BUN*, int) {
             keyboardKey(Qt::Key_F2);
             keyboardKey(Qt::Key_A, Qt::ControlModifier);
             keyboardText(QStringLiteral("12.35"));
             keyboardKey(Qt::Key_Return);
         }},
        {"the DOC box before MODIFICA", ColDoc,
         [](JURNAL_BUN* w, int row) {
             auto* grid1 = child<QTableView>(w, "Grid1");
             const QPoint at = grid1->visualRect(w->grid().index(row - 1, ColDoc)).center();
             QTest::mouseClick(grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseDClick(grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             testsupport::pumpEvents();
             auto* text2 = child<QLineEdit>(w, "Text2");
             ASSERT_EQ(text2->text(), QStringLiteral("LUNGDOC12345"));
             text2->setFocus();
             keyboardKey(Qt::Key_End);
             keyboardText(QStringLiteral("x"));
             keyboardKey(Qt::Key_Backspace);
             ASSERT_EQ(text2->text(), QStringLiteral("LUNGDOC12345"));
             press(w, "Command2");
         }},
    };
    QStringList rows;
    for (std::size_t i = 0; i < std::size(paths); ++i)
        rows << QStringLiteral("('01-03-2026', 'LUNGDOC12345', CAST(x'506CBA7469' AS TEXT), '411', '401', 12.345)");
    const std::vector<std::string> stored = storeMarch(database, rows.join(u','));
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    ASSERT_EQ(w->grid().noteCount(), int(std::size(paths)));
    ASSERT_EQ(w->grid().cell(1, ColExplic), windows1250);
    ASSERT_EQ(w->grid().cell(1, ColSume), QStringLiteral("12.35"));
    auto* grid1 = child<QTableView>(w, "Grid1");
    int row = 0;
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        ++row;
        w->setCurrentCell(row, path.column);
        grid1->setFocus();
        testsupport::pumpEvents();
        path.typeBack(w, row);
        EXPECT_TRUE(w->grid().untouched(row));
    }
    EXPECT_TRUE(w->grid().journalChanged());
    expectSavedAs(w, messages, database, QStringLiteral("MARTIE_JUR"), stored);
    w->close();
}

// ORDONARE with nothing typed: accounts, a document and an explanation stored with blanks
// around them come back from the sort table trimmed, and keep their stored values: the
// save stores the notes byte for byte as they were.
TEST_F(JournalWindow, BlanksAroundAStoredTextKeepItThroughTheOrdering)
{
    const QString year = QString::number(QDate::currentDate().year());
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    const std::vector<std::string> stored = storeMarch(
        database, QStringLiteral("('01-03-%1', ' F1 ', 'PLATA  ', '411  ', '  5121', 10), "
                                 "('02-03-%1', 'F2', ' INCASARE', '5121 ', '411 ', 20.5)")
                      .arg(year));
    QPointer<JURNAL_BUN> w = open();
    chooseMonth(w, QStringLiteral("MARTIE"));
    press(w, "Command8");
    EXPECT_EQ(w->grid().cell(1, ColContd), QStringLiteral("411  "));
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), (QStringList{"OPERATIUNE EXECUTATA", "OPERATIUNE EXECUTATA"}));
    EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")), stored);
    w->close();
}

// A note whose stored amount rounds to 0.00 (0.004, written by another program) has an
// amount nobody typed: once another of its cells is edited (in the cell editor, or in the
// boxes and MODIFICA), after ORDONARE or after ELIMINA SELECTIA of another note too, the
// save keeps it with its amount as stored. An amount typed 0 still drops its note.
TEST_F(JournalWindow, ANoteIsNeverDroppedForAnAmountNobodyTyped)
{
    const QString year = QString::number(QDate::currentDate().year());
    const QString database = dir.file(QStringLiteral("TALMER.MDB"));
    const auto typeAtEnd = [](JURNAL_BUN* w, int row, int column, const QString& text) {
        w->setCurrentCell(row, column);
        child<QTableView>(w, "Grid1")->setFocus();
        testsupport::pumpEvents();
        keyboardKey(Qt::Key_F2);
        keyboardText(text);
        keyboardKey(Qt::Key_Return);
    };
    const QString values = QStringLiteral("('01-03-%1', 'F1', 'MARE', '411', '401', 5), "
                                          "('02-03-%1', 'F2', 'MIC', '411', '401', 0.004)")
                               .arg(year);
    const std::vector<std::string> stored = storeMarch(database, values);
    ASSERT_EQ(stored[1].substr(stored[1].rfind('|') + 1), typedReal("0.004"));
    const std::string edited = withCells(stored[1], {{ColExplic, typedText("MICZ")}});
    const struct {
        const char* name;
        std::function<void(JURNAL_BUN*)> act;
        std::vector<std::string> expected;
    } paths[] = {
        {"its explanation edited", [&](JURNAL_BUN* w) { typeAtEnd(w, 2, ColExplic, QStringLiteral("Z")); },
         {stored[0], edited}},
        {"ORDONARE, then its explanation edited",
         [&](JURNAL_BUN* w) {
             press(w, "Command8");
             typeAtEnd(w, 2, ColExplic, QStringLiteral("Z"));
         },
         {stored[0], edited}},
        {"ELIMINA SELECTIA of the other note, then its explanation edited",
         [&](JURNAL_BUN* w) {
             w->grid().setSelection(1, 1);
             press(w, "Command20");
             typeAtEnd(w, 1, ColExplic, QStringLiteral("Z"));
         },
         {edited}},
        {"its explanation typed in the boxes, MODIFICA",
         [&](JURNAL_BUN* w) {
             auto* grid1 = child<QTableView>(w, "Grid1");
             const QPoint at = grid1->visualRect(w->grid().index(1, ColExplic)).center();
             QTest::mouseClick(grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseDClick(grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             testsupport::pumpEvents();
             child<QLineEdit>(w, "Text3")->setFocus();
             keyboardKey(Qt::Key_End);
             keyboardText(QStringLiteral("Z"));
             press(w, "Command2");
         },
         {stored[0], edited}},
        {"the other note's amount typed 0",
         [](JURNAL_BUN* w) {
             w->setCurrentCell(1, ColSume);
             child<QTableView>(w, "Grid1")->setFocus();
             testsupport::pumpEvents();
             keyboardText(QStringLiteral("0"));
             keyboardKey(Qt::Key_Return);
         },
         {stored[1]}},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        storeMarch(database, values);
        messages.clear();
        QPointer<JURNAL_BUN> w = open();
        chooseMonth(w, QStringLiteral("MARTIE"));
        ASSERT_EQ(w->grid().noteCount(), 2);
        EXPECT_EQ(w->grid().cell(2, ColSume), QStringLiteral("0.00"));
        path.act(w);
        press(w, "Command3");
        EXPECT_EQ(messages.texts().last(), QStringLiteral("OPERATIUNE EXECUTATA"))
            << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(storedCells(database, QStringLiteral("MARTIE_JUR")), path.expected);
        w->close();
        testsupport::pumpEvents();
    }
}

// A month read that failed (another program held TALMER.MDB) leaves the month box open for
// the month again. With nothing typed since, the month chosen first once the holder has let
// go is read. Over notes typed meanwhile the read asks first: No keeps them and the month
// box open, and the save still refuses, saying how to go on, the table as it was; Yes while
// the database is held again keeps them too, with the in-use text; Yes once it is let go
// reads the month in their place, and the save stores the month as it was stored.
TEST_F(JournalWindow, AMonthIsReadOverTypedNotesOnlyAfterAQuestion)
{
    const QString mdb = dir.file(QStringLiteral("TALMER.MDB"));
    const QString inUse = QString::fromLatin1(common::kNotExclusiveText);
    const QString question = QStringLiteral(
        "Notele din fereastra NU au fost salvate. Citirea jurnalului lunii MAI le inlocuieste cu "
        "notele salvate ale lunii. Cititi jurnalul ? (No: notele raman in fereastra)");
    const QString unread = QStringLiteral(
        "Jurnalul lunii MAI nu a putut fi citit din baza de date. Notele din fereastra nu pot fi "
        "salvate peste el, ca sa nu se piarda notele salvate. Alegeti din nou luna in caseta "
        "SELECTIE LUNA: jurnalul ei este citit in fereastra, in locul notelor nesalvate.");
    {
        auto db = platform::Database::open(mdb);
        db->exec(QStringLiteral("DELETE FROM \"MAI_JUR\"; INSERT INTO \"MAI_JUR\" (DAT, DOC, EXPLIC, "
                                "CONTD, CONTC, SUME) VALUES ('02-05-2026', 'D', "
                                "CAST(x'506CBA7469' AS TEXT), '531', '411', 10.5)"));
    }
    const std::vector<std::string> stored = storedCells(mdb, QStringLiteral("MAI_JUR"));
    testsupport::ShortBusyTimeout shortWait(100);
    // Opened while the database is held: the template list and the month fail.
    const auto openHeld = [&] {
        testsupport::ExclusiveHold hold(mdb);
        messages.clear();
        QPointer<JURNAL_BUN> w = open();
        chooseMonth(w, QStringLiteral("MAI"));
        EXPECT_EQ(messages.texts(), (QStringList{inUse, inUse}));
        EXPECT_EQ(w->grid().noteCount(), 0);
        EXPECT_TRUE(child<QComboBox>(w, "Combo1")->isEnabled());
        return w;
    };

    {
        SCOPED_TRACE("nothing typed");
        QPointer<JURNAL_BUN> w = openHeld();
        messages.clear();
        chooseMonth(w, QStringLiteral("MAI"));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_FALSE(child<QComboBox>(w, "Combo1")->isEnabled());
        EXPECT_EQ(w->grid().noteCount(), 1);
        EXPECT_EQ(w->grid().cell(1, ColDoc), QStringLiteral("D"));
        w->close();
        testsupport::pumpEvents();
        EXPECT_TRUE(w.isNull());
    }

    QPointer<JURNAL_BUN> w = openHeld();
    auto* combo1 = child<QComboBox>(w, "Combo1");
    typeNote(w, {"03-05-2026", "D", "NEW", "531", "411", "5"});
    ASSERT_EQ(w->grid().noteCount(), 1);

    // No: the typed note stays, the month box takes the month again, the save refuses.
    messages.clear();
    messages.answer(MessageAnswer::No);
    chooseMonth(w, QStringLiteral("MAI"));
    ASSERT_EQ(messages.shown().size(), 1);
    const platform::Message asked = messages.shown().first();
    EXPECT_EQ(asked.text, question);
    EXPECT_EQ(asked.title, QStringLiteral("ATENTIE"));
    EXPECT_EQ(asked.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, MessageAnswer::No);
    EXPECT_EQ(w->grid().noteCount(), 1);
    EXPECT_EQ(w->grid().cell(1, ColExplic), QStringLiteral("NEW"));
    EXPECT_TRUE(combo1->isEnabled());
    messages.clear();
    press(w, "Command3");
    EXPECT_EQ(messages.texts(), QStringList{unread});
    EXPECT_EQ(storedCells(mdb, QStringLiteral("MAI_JUR")), stored);

    // The template list read once the holder has let go (IMPORT NOTE TIP enters its box):
    // the window's connection now knows the tables, so a month read fails only at its
    // first row.
    messages.clear();
    press(w, "Command10");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    press(w, "Command15");

    // Yes while the database is held again: the read fails before the grid is touched.
    {
        testsupport::ExclusiveHold hold(mdb);
        messages.clear();
        messages.answer(MessageAnswer::Yes);
        chooseMonth(w, QStringLiteral("MAI"));
        EXPECT_EQ(messages.texts(), (QStringList{question, inUse}));
        EXPECT_EQ(w->grid().noteCount(), 1);
        EXPECT_EQ(w->grid().cell(1, ColExplic), QStringLiteral("NEW"));
        EXPECT_TRUE(combo1->isEnabled());
    }

    // Yes once it is let go: the month in place of the typed note, saved as it was stored.
    messages.clear();
    messages.answer(MessageAnswer::Yes);
    chooseMonth(w, QStringLiteral("MAI"));
    EXPECT_EQ(messages.texts(), QStringList{question});
    EXPECT_FALSE(combo1->isEnabled());
    EXPECT_EQ(w->grid().noteCount(), 1);
    EXPECT_EQ(w->grid().cell(1, ColExplic), QString::fromUtf8("Pl\u015Fti"));
    expectSavedAs(w, messages, mdb, QStringLiteral("MAI_JUR"), stored);
    w->close();
}

// The template list read again (the box entered or dropped down after a read that failed)
// keeps the name typed in the box.
TEST_F(JournalWindow, TheTemplateListReadAgainKeepsTheNameTyped)
{
    const QString mdb = dir.file(QStringLiteral("TALMER.MDB"));
    {
        auto db = platform::Database::open(mdb);
        db->exec(QStringLiteral("INSERT INTO \"NOTE TIP\" (DENUMIRE, NOTATIP) VALUES ('LUNAR', '')"));
    }
    testsupport::ShortBusyTimeout shortWait(100);
    auto hold = std::make_unique<testsupport::ExclusiveHold>(mdb);
    QPointer<JURNAL_BUN> w = open();
    press(w, "Command10");
    auto* combo2 = child<QComboBox>(w, "Combo2");
    ASSERT_TRUE(combo2->hasFocus());
    EXPECT_EQ(combo2->count(), 0);
    keyboardText(QStringLiteral("LUN"));
    EXPECT_EQ(combo2->currentText(), QStringLiteral("LUN"));
    hold.reset();
    messages.clear();
    keyboardKey(Qt::Key_F4);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(combo2->count(), 1);
    EXPECT_EQ(combo2->currentText(), QStringLiteral("LUN"));
    keyboardKey(Qt::Key_Escape);
    EXPECT_EQ(combo2->currentText(), QStringLiteral("LUN"));
    w->close();
}
