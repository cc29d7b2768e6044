// Month and account texts typed key by key into an editable box, as a person types them,
// the Tab that leaves the box, the quick click that follows typing before the box's
// focus-loss handler has run, and the press that an assistive tool gives a button.
#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace testsupport {

// Typed month texts: only the first is a month name as the month table writes it.
inline const QStringList kTypedMonthTexts = {QStringLiteral("MARTIE"), QStringLiteral("martie"),
                                             QStringLiteral("ma"), QStringLiteral("MA"),
                                             QStringLiteral("MARTIE ")};

// Clears the box and types `text` into its edit line one key at a time, as the keyboard
// does (so any completion of the box takes part); returns the box's text afterwards.
QString typeIntoMonthBox(QComboBox* box, const QString& text);

// Replaces the text of `box` as a person does: Ctrl+A selects it all, and `text` is typed
// over it key by key (an empty text: Delete). The box reports each key as an edit.
void retypeBox(QLineEdit* box, const QString& text);

// Presses and releases Tab on the control that has the focus, as the keyboard does, and
// runs the handlers the focus move queues.
void pressTab();

// A quick click: the press and the release are handled in one batch of events, so the
// handler of the box that loses the focus to the button runs only after the click.
void quickClick(QPushButton* button);

// Presses a button as a screen reader or a switch tool does, through its accessible press
// action, and waits (up to 2 s) for the click that follows a moment later. False when no
// click came.
bool pressAccessibly(QAbstractButton* button);

}  // namespace testsupport
