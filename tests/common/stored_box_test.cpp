// An edit box filled from a stored value keeps it until the person changes the box's text:
// a text the program sets is no change; a key, or a choice from a combo box's list, is.
#include "common/stored_cell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A stored text that is no UTF-8: what a box shows of it never gives its bytes back.
common::StoredCell storedCell(const QString& shown)
{
    return common::StoredCell::loaded(shown, platform::StoredValue{platform::StorageClass::Text, 0, 0,
                                                                   QByteArray("\xAA\x20", 2)});
}

QByteArray storedBytes(const common::StoredCell& cell)
{
    return cell.stored() ? cell.stored()->bytes : QByteArray("<typed>");
}

}  // namespace

TEST(StoredBox, AProgramTextKeepsTheCellAKeyMakesItTyped)
{
    QLineEdit line;
    common::StoredBox box(&line);
    EXPECT_FALSE(box.cell().untouched());  // nothing filled: the box holds its text
    box.fill(storedCell("S "));
    line.setText("S");  // the program trims what it shows
    EXPECT_EQ(storedBytes(box.cell()), QByteArray("\xAA\x20", 2));
    EXPECT_EQ(box.cell().text(), "S ");
    QTest::keyClicks(&line, "x");
    EXPECT_EQ(storedBytes(box.cell()), "<typed>");
    EXPECT_EQ(box.cell().text(), "Sx");
    box.fill(storedCell("T"));  // filled anew: the new cell until the next key
    EXPECT_TRUE(box.cell().untouched());
    box.clear();
    EXPECT_FALSE(box.cell().untouched());
}

// A choice from the list puts another text in the box without a key in its line: it is the
// person's change all the same.
TEST(StoredBox, AChoiceFromAComboBoxListIsAChange)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"A", "B"});
    common::StoredBox box(&combo);
    box.fill(storedCell("A"));
    combo.setEditText("A");  // the program sets the same text again
    EXPECT_TRUE(box.cell().untouched());
    ASSERT_EQ(combo.currentIndex(), 0);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
    ASSERT_EQ(combo.currentText(), "B");
    EXPECT_FALSE(box.cell().untouched());
    EXPECT_EQ(box.cell().text(), "B");
}

// A text area tells no key from a text set by the program: every change after the filling
// is the person's; the filling itself is none.
TEST(StoredBox, ATextAreaKeepsTheCellUntilItsTextChanges)
{
    QPlainTextEdit area;
    common::StoredBox box(&area);
    box.fill(storedCell("601,121\n701,121"));
    EXPECT_EQ(area.toPlainText(), "601,121\n701,121");
    EXPECT_TRUE(box.cell().untouched());
    QTest::keyClicks(&area, "x");
    EXPECT_FALSE(box.cell().untouched());
    EXPECT_EQ(box.cell().text(), area.toPlainText());
    box.fill(storedCell("601,121"));
    EXPECT_TRUE(box.cell().untouched());
    area.setPlainText("602,121");
    EXPECT_EQ(box.cell().text(), "602,121");
    EXPECT_FALSE(box.cell().untouched());
}

// A box typed back to the text it was filled with (a character typed and erased, the text
// typed over itself) gives the cell as filled, stored value and all.
TEST(StoredBox, ATextTypedBackToTheFilledOneKeepsTheCell)
{
    QLineEdit line;
    common::StoredBox box(&line);
    box.fill(storedCell("S1"));
    QTest::keyClicks(&line, "x");
    EXPECT_FALSE(box.cell().untouched());
    QTest::keyClick(&line, Qt::Key_Backspace);
    EXPECT_EQ(storedBytes(box.cell()), QByteArray("\xAA\x20", 2));
    line.selectAll();
    QTest::keyClicks(&line, "S1");
    EXPECT_EQ(storedBytes(box.cell()), QByteArray("\xAA\x20", 2));
    EXPECT_EQ(box.cell().text(), "S1");
}

// The person's text: the one the cell shows changes nothing, any other makes it a typed
// cell, which a later edit back to the first text does not make stored again.
TEST(StoredCell, TheTextItAlreadyShowsChangesNothing)
{
    common::StoredCell cell = storedCell("LUNGDOC12345");
    cell.edit("LUNGDOC12345");
    EXPECT_EQ(storedBytes(cell), QByteArray("\xAA\x20", 2));
    EXPECT_EQ(cell.text(), "LUNGDOC12345");
    cell.edit("LUNGDOC123");
    EXPECT_EQ(storedBytes(cell), "<typed>");
    EXPECT_EQ(cell.text(), "LUNGDOC123");
    cell.edit("LUNGDOC12345");
    EXPECT_EQ(storedBytes(cell), "<typed>");
    common::StoredCell typed = common::StoredCell::typed("A");
    typed.edit("A");
    EXPECT_EQ(typed.text(), "A");
    EXPECT_FALSE(typed.untouched());
}

// The program's own reshaping of a stored cell's text (the blanks around it, the cut to
// its width) keeps the cell whole, its text and stored value; another text, or any text
// given to a typed cell, is a typed cell of that text.
TEST(StoredCell, ReshapedKeepsAStoredCellForItsBlanksAndItsCut)
{
    const struct {
        const char* name;
        common::StoredCell cell;
        QString given;
        int width;
        bool kept;
    } cases[] = {
        {"the blanks taken away", storedCell("411  "), "411", -1, true},
        {"blanks put around it", storedCell("411"), "  411   ", -1, true},
        {"the same text", storedCell("411  "), "411  ", -1, true},
        {"cut to its width", storedCell("LUNGDOC12345"), "LUNGDOC123", 10, true},
        {"cut, padded to its width", storedCell(" LUNGDOC12345"), "LUNGDOC12 ", 10, true},
        {"cut with no width given", storedCell("LUNGDOC12345"), "LUNGDOC123", -1, false},
        {"cut shorter than its width", storedCell("LUNGDOC12345"), "LUNGDOC1", 10, false},
        {"another text", storedCell("411  "), "4111", -1, false},
        {"a blank inside", storedCell("411"), "4 11", -1, false},
        {"a typed cell", common::StoredCell::typed("411  "), "411", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const common::StoredCell shaped = c.cell.reshaped(c.given, c.width);
        if (c.kept) {
            EXPECT_EQ(shaped.text(), c.cell.text());
            EXPECT_EQ(storedBytes(shaped), QByteArray("\xAA\x20", 2));
        } else {
            EXPECT_EQ(shaped.text(), c.given);
            EXPECT_EQ(storedBytes(shaped), "<typed>");
        }
    }
}

// A box that shows a cell with other characters than the cell's (a text area gives a no-break
// space back as a plain one; a box with a length limit cuts) holds the stored value when it is
// typed back to the text it showed: a character typed and erased is no change.
TEST(StoredBox, TypedBackToTheTextItShowedKeepsTheCell)
{
    {
        SCOPED_TRACE("a text area and a no-break space");
        QPlainTextEdit area;
        common::StoredBox box(&area);
        box.fill(storedCell(QStringLiteral("601,121\u00A0TVA\n701,121\n")));
        ASSERT_EQ(area.toPlainText(), "601,121 TVA\n701,121\n");
        area.moveCursor(QTextCursor::End);
        QTest::keyClicks(&area, "x");
        EXPECT_FALSE(box.cell().untouched());
        QTest::keyClick(&area, Qt::Key_Backspace);
        EXPECT_EQ(storedBytes(box.cell()), QByteArray("\xAA\x20", 2));
        EXPECT_EQ(box.cell().text(), QStringLiteral("601,121\u00A0TVA\n701,121\n"));
        QTest::keyClicks(&area, "y");
        EXPECT_EQ(storedBytes(box.cell()), "<typed>");
    }
    {
        SCOPED_TRACE("a line with a length limit");
        QLineEdit line;
        line.setMaxLength(10);
        common::StoredBox box(&line);
        box.fill(storedCell("LUNGDOC12345"));
        ASSERT_EQ(line.text(), "LUNGDOC123");
        QTest::keyClick(&line, Qt::Key_Backspace);
        EXPECT_FALSE(box.cell().untouched());
        QTest::keyClicks(&line, "3");
        EXPECT_EQ(storedBytes(box.cell()), QByteArray("\xAA\x20", 2));
        EXPECT_EQ(box.cell().text(), "LUNGDOC12345");
    }
}

// A box the program emptied shows nothing: a text typed into it afterwards is the person's,
// also when it is the very text the box showed before it was emptied.
TEST(StoredBox, AnEmptiedBoxTakesTheTextItShowedBeforeAsTyped)
{
    const QString earlier = QStringLiteral("601,121");
    QLineEdit line;
    QPlainTextEdit area;
    const struct {
        const char* name;
        QWidget* widget;
        std::function<std::unique_ptr<common::StoredBox>()> make;
    } boxes[] = {
        {"a line box", &line, [&] { return std::make_unique<common::StoredBox>(&line); }},
        {"a text area", &area, [&] { return std::make_unique<common::StoredBox>(&area); }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        const std::unique_ptr<common::StoredBox> box = b.make();
        box->fill(storedCell(earlier));
        box->clear();
        EXPECT_EQ(box->cell().text(), "");
        EXPECT_FALSE(box->cell().untouched());
        QTest::keyClicks(b.widget, earlier);
        EXPECT_EQ(storedBytes(box->cell()), "<typed>");
        EXPECT_EQ(box->cell().text(), earlier);
    }
}
