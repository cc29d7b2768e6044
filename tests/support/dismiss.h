// The ways a person dismisses a box without pressing one of its buttons, each through the
// path it takes on a desktop.
#pragma once

#include <vector>

class QWidget;

namespace testsupport {

enum class Dismissal {
    Escape,         // the Escape key, to the box's window as the keyboard gives it
    AltF4,          // Alt+F4 as a key (a desktop's window manager takes it as its close)
    WindowManager,  // the close of the box's title bar or the window manager
    Close,          // the box's own close (its accessible close, QWidget::close)
};

const std::vector<Dismissal>& allDismissals();
const char* dismissalName(Dismissal d);

// Dismisses the top-level window `box` as `d` does and processes what follows.
void dismiss(QWidget* box, Dismissal d);

// Delivers to the top-level window `window` the close that a window manager, or the close
// button of its title bar, sends: a close event to its platform window, as the platform
// delivers it (QWindow::close() from inside a close that is under way does nothing, while
// this one still arrives), and processes what follows.
void windowManagerClose(QWidget* window);

}  // namespace testsupport
