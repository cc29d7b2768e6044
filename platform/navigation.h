// Menus hide themselves and show the chosen window; the window, however it closes,
// shows its menu again.
#pragma once

#include <QPointer>

class QWidget;

namespace platform {

// Hides `menu`, shows `window` (deleted on close) and shows `menu` again when `window`
// is destroyed. Returns `window`.
QWidget* openFromMenu(QWidget* menu, QWidget* window);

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
