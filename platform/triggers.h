// Window triggers: "when a control loses the focus" and "when the window is activated".
#pragma once

#include <functional>

class QComboBox;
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
// A window's first read of a database, once the window is on the screen (afterFirstShow).
// From now until the read ends the window shows that it reads: its controls are disabled
// and `caption` reads "IN CURS", so that nothing is pressed before the read is done. During
// `read` a wait for another program's lock runs the window's events (it paints and
// answers) instead of sleeping. Afterwards the controls that were enabled are enabled
// again, `caption` shows its text again, and `afterRead` runs (the focus, a failure's
// message). Called from the window's constructor, before the window shows.
void readOnceOnScreen(QWidget* window, QComboBox* caption, std::function<void()> read,
                      std::function<void()> afterRead = {});

}  // namespace platform
