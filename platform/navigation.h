// Menus hide themselves and show the chosen window; the window, however it closes,
// shows its menu again.
#pragma once

#include <QPointer>

class QWidget;

namespace platform {

// Hides `menu`, shows `window` (deleted on close) and shows `menu` again when `window`
// is destroyed. Returns `window`.
QWidget* openFromMenu(QWidget* menu, QWidget* window);

// What a window's frame adds around it on the desktop: a title bar above, a border on
// the other sides. Every window, with its frame, fits the smallest screen the programs
// are used on.
constexpr int kFrameTitleBar = 30;
constexpr int kFrameBorder = 4;
constexpr int kSmallestScreenWidth = 1024;
constexpr int kSmallestScreenHeight = 768;

// Places `window`'s frame (as it will be, when it has none yet) in the middle of the
// screen's free area, at the window's present size.
void centreOnScreen(QWidget* window);

// From now on, every window of the program that has not been placed by the program is
// centred when it first shows, at the size it shows at (its layout applied). Message
// boxes and dialogs keep their own place. Called once by setUpSuiteApplication.
void centreNewWindows();

// Marks a handler of `window` as running for the life of the object. A window deleted on
// close (or by any deleteLater) while one of its handlers runs is deleted only after the
// last such handler has returned: a message box's own event loop inside a handler may
// close the window (a screen reader pressing CLOSE) without freeing it under the handler.
class RunningHandler {
public:
    explicit RunningHandler(QWidget* window);
    ~RunningHandler();
    RunningHandler(const RunningHandler&) = delete;
    RunningHandler& operator=(const RunningHandler&) = delete;

private:
    QPointer<QWidget> window_;
};

}  // namespace platform
