// An edit box filled from a stored value keeps it until the person changes the box's text:
// a text the program sets is no change; a key, or a choice from a combo box's list, is.
#include "common/stored_cell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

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
