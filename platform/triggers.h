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

}  // namespace platform
