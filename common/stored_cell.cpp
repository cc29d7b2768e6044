#include "common/stored_cell.h"

#include "common/fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QObject>

namespace common {

StoredCell StoredCell::typed(QString text)
{
    StoredCell cell;
    cell.text_ = std::move(text);
    return cell;
}

StoredCell StoredCell::loaded(QString shown, platform::StoredValue stored)
{
    StoredCell cell;
    cell.text_ = std::move(shown);
    cell.stored_ = std::move(stored);
    return cell;
}

void StoredCell::edit(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    stored_.reset();
}

StoredCell StoredCell::reshaped(const QString& text, int width) const
{
    if (text == text_)
        return *this;
    if (stored_) {
        const QStringView given = trimBlanks(QStringView(text));
        if (given == trimBlanks(QStringView(text_)) ||
            (width >= 0 && given == trimBlanks(QStringView(text_).left(width))))
            return *this;
    }
    return typed(text);
}

StoredBox::StoredBox(QLineEdit* box) : line_(box)
{
    QObject::connect(line_, &QLineEdit::textEdited, line_,
                     [this](const QString& text) { changed(text); });
}

StoredBox::StoredBox(QComboBox* box) : StoredBox(box->lineEdit())
{
    QObject::connect(box, &QComboBox::activated, box, [this, box] { changed(box->currentText()); });
}

StoredBox::StoredBox(QPlainTextEdit* box) : area_(box)
{
    QObject::connect(area_, &QPlainTextEdit::textChanged, area_, [this] {
        if (!filling_)
            changed(area_->toPlainText());
    });
}

QString StoredBox::text() const { return line_ ? line_->text() : area_->toPlainText(); }

void StoredBox::show(const QString& text)
{
    filling_ = true;
    if (line_)
        line_->setText(text);
    else
        area_->setPlainText(text);
    filling_ = false;
}

void StoredBox::changed(const QString& text)
{
    if (!edited_ && text != shown_)
        edited_ = true;
}

void StoredBox::fill(const StoredCell& cell)
{
    show(cell.text());
    filled_ = cell;
    shown_ = text();
    edited_ = false;
}

void StoredBox::clear()
{
    show(QString());
    filled_ = StoredCell();
    // The box shows nothing now: whatever is typed into it is the person's, the text it
    // showed before included.
    shown_ = text();
    edited_ = true;
}

void StoredBox::revert()
{
    fill(StoredCell(filled_));
}

StoredCell StoredBox::cell() const
{
    if (!edited_)
        return filled_;
    // Typed back to the text the box showed once filled, the box gives the cell as filled,
    // stored value and all. That is the text to compare with, not the cell's own: a box may
    // show a text with other characters than it was given (a text area gives a no-break
    // space back as a plain one, a box with a length limit cuts), which the person did not
    // type.
    const QString now = text();
    if (now == shown_)
        return filled_;
    // Any other text through the cell's own rule.
    StoredCell cell = filled_;
    cell.edit(now);
    return cell;
}

}  // namespace common
