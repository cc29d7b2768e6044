// Window triggers: "when a control loses the focus" and "when the window is activated".
#pragma once

#include <functional>

class QWidget;

namespace platform {

// Runs `handler` (queued) whenever the focus moves from `control` to another control of
// the same window; not when the control's own popup opens or the window deactivates.
void onFocusLost(QWidget* control, std::function<void()> handler);
// Runs `handler` (queued) whenever `control` receives the focus from another control of
// the window.
void onFocusGained(QWidget* control, std::function<void()> handler);
// Runs `handler` on the window's first show and whenever it becomes active again coming
// from another window of the same program (not from another application or a message box).
void onActivated(QWidget* window, std::function<void()> handler);
// Runs `handler` once, after the window's first show has put it on the screen: queued
// behind the show (Qt sends the show event before the window reaches the screen), so that a
// step that may wait for another program (a first read of a database) runs in a window the
// person already sees. The window counts as running a handler meanwhile (a close that comes
// waits for it); a window closed or deleted before then runs nothing.
void afterFirstShow(QWidget* window, std::function<void()> handler);

}  // namespace platform
