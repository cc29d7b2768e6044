// Keys that move the focus between the controls of a window.
#pragma once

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

}  // namespace platform
