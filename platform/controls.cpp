/*
 * Builds a window's controls from a table, row by row: a row's factory makes the widget under the
 * window or under an earlier row, which is then named, captioned, placed in twips and filed by
 * name for lookup.
 */
#include "platform/controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace platform {

namespace {

void setCaption(QWidget* w, const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(caption);
    else if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(w))
        frame->setTitle(caption);
    else
        throw std::logic_error("a caption on a control that shows none: " +
                               w->objectName().toStdString());
}

}  // namespace

Controls::Controls(QWidget* window, std::initializer_list<ControlRow> table)
{
    for (const ControlRow& row : table) {
        // A parent must come from an earlier row, because widget() throws std::logic_error for a
        // name not yet in byName_.
        QWidget* parent = row.parent ? widget(row.parent) : window;
        QWidget* w = row.make(parent);
        w->setObjectName(QString::fromLatin1(row.name));
        if (!row.caption.isEmpty())
            setCaption(w, row.caption);
        if (row.place)
            w->setGeometry(twipsRect(*row.place));
        // Two rows with one name leave only the later control to be found, since QHash::insert
        // replaces the entry.
        byName_.insert(w->objectName(), w);
    }
}

QWidget* Controls::widget(const char* name) const
{
    QWidget* w = byName_.value(QString::fromLatin1(name));
    if (!w)
        throw std::logic_error(std::string("no control named ") + name);
    return w;
}

}  // namespace platform
