// Menus hide themselves and show the chosen window; the window, however it closes,
// shows its menu again.
#pragma once

class QWidget;

namespace platform {

// Hides `menu`, shows `window` (deleted on close) and shows `menu` again when `window`
// is destroyed. Returns `window`.
QWidget* openFromMenu(QWidget* menu, QWidget* window);

}  // namespace platform
