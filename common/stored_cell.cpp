#include "common/stored_cell.h"

#include "common/fields.h"

#include <QLineEdit>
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

StoredBox::StoredBox(QLineEdit* box) : box_(box)
{
    QObject::connect(box_, &QLineEdit::textEdited, box_, [this](const QString& text) {
        if (!edited_ && text != filled_.text())
            edited_ = true;
    });
}

void StoredBox::fill(const StoredCell& cell)
{
    filled_ = cell;
    edited_ = false;
    box_->setText(cell.text());
}

void StoredBox::clear()
{
    filled_ = StoredCell();
    edited_ = true;
    box_->clear();
}

void StoredBox::revert()
{
    fill(StoredCell(filled_));
}

StoredCell StoredBox::cell() const
{
    return edited_ ? StoredCell::typed(box_->text()) : filled_;
}

}  // namespace common
