// A window's controls held as a table, as a form description holds them: a row a control,
// with its class, its system name, its place in twips and its caption. One loop creates
// them in the table's order, which is the order Tab follows unless the window sets its own.
#pragma once

#include "platform/twips.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

namespace platform {

// The class of a row: control<QLabel>, control<QPushButton> ...
template <typename T>
QWidget* control(QWidget* parent)
{
    return new T(parent);
}

struct ControlRow {
    QWidget* (*make)(QWidget* parent);
    const char* name;              // system name, the control's objectName
    std::optional<Twips> place;    // in its parent; none when a layout places it
    QString caption = {};          // the text of a label, button or box, a frame's title
    const char* parent = nullptr;  // the name of an earlier row; none: the window
};

class Controls {
public:
    // Creates every row's control in `window` (or in the row's parent), in order.
    // A caption on a control that shows none is an error of the table (std::logic_error).
    Controls(QWidget* window, std::initializer_list<ControlRow> table);

    // The control of that name and class; std::logic_error when the table holds none.
    template <typename T>
    T* get(const char* name) const
    {
        T* found = qobject_cast<T*>(widget(name));
        if (!found)
            throw std::logic_error(std::string("no control of that class: ") + name);
        return found;
    }

private:
    QWidget* widget(const char* name) const;

    QHash<QString, QWidget*> byName_;
};

}  // namespace platform
