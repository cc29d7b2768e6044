// Keys that move the focus between the controls of a window.
#pragma once

#include <functional>

class QAbstractItemView;
class QWidget;

namespace platform {

// Lets Tab and Shift+Tab move the focus from `control` to the next and the previous
// control of its window where the control would keep them for itself: a grid (which
// would move its current cell) or a multi-line text box (which would type a tab
// character). Other controls are left as they are.
void tabMovesFocus(QWidget* control);

// Moves the focus of `control`'s window from its focused control to the next (`forward`)
// or the previous control in the Tab order, as Tab and Shift+Tab do elsewhere. For a
// control that keeps Tab for itself and leaves by another key.
void moveFocus(QWidget* control, bool forward);

// The control Shift+Tab moves the focus to from `control`: the nearest one before it in
// its window's Tab order that takes the focus by Tab (visible and enabled); `control`
// itself when there is none.
QWidget* previousInTabOrder(QWidget* control);

// Enter or Space on `control` (no modifier, not a key held down) runs `act`, the action a
// click in it starts, and is not typed: for a box whose click is its action.
void actOnEnterOrSpace(QWidget* control, std::function<void()> act);

// Enter on a row of `view` acts as a double click on its current cell: the view's
// doubleClicked signal is sent for it.
void enterActsAsDoubleClick(QAbstractItemView* view);

}  // namespace platform
