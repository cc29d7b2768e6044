// Menus hide themselves and show the chosen window; the window, however it closes,
// shows its menu again.
#pragma once

#include <QList>
#include <QPoint>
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
// screen's free area, at the window's present size, kept within that area as placeOnScreen
// keeps a window.
void centreOnScreen(QWidget* window);

// Places `window`'s frame (as it will be, when it has none yet) with its top left corner
// at `topLeft` on the desktop, moved just enough that the frame lies within the screen's
// free area. Along a side where the frame is larger than that area, its top left corner
// goes to the area's edge, so that its title bar and its left side can be reached. A
// window the program places itself is placed so again at its first show, at the size and
// with the frame it shows with (a larger font or scale factor makes it larger).
void placeOnScreen(QWidget* window, QPoint topLeft);

// From now on, every window of the program is kept on the screen when it first shows, at
// the size it shows at (its layout applied): one the program has not placed is centred,
// one it has placed (placeOnScreen, or a move before it shows) keeps its place as far as
// the screen allows. A window the desktop has not framed yet (X11's window managers frame
// a window after it shows) is placed by the frame a desktop draws, its inside below the
// title bar and within the borders. Message boxes and dialogs keep their own place.
// Called once by setUpSuiteApplication.
void centreNewWindows();

// Marks a handler of `window` as running for the life of the object. A message box's own
// event loop inside a handler may deliver a close of the window (a screen reader or a
// switch tool pressing CLOSE, the window manager): such a close waits for the handler.
// It is refused while the handler runs and made once the last handler of the window has
// returned, unless the window was closed meanwhile, so that nothing its closing does
// (storing, ending the program) runs inside a question. A handler that is the window's own
// close (a question its closeEvent asks) takes no further close while it runs: the close
// of its CLOSE button, its title bar or the window manager does nothing, and the closing's
// answer alone keeps the window on the screen or closes it. A window deleted (deleteLater)
// while one of its handlers runs is deleted only after the last one has returned.
class RunningHandler {
public:
    explicit RunningHandler(QWidget* window);
    ~RunningHandler();
    RunningHandler(const RunningHandler&) = delete;
    RunningHandler& operator=(const RunningHandler&) = delete;

private:
    QPointer<QWidget> window_;
};

// Held while a message box stands: every window of the program counts as running a
// handler (RunningHandler), whichever of them asked, since the box's event loop can reach
// all of them and the window that asked need not be the active one.
class StandingMessage {
public:
    StandingMessage();
    ~StandingMessage();
    StandingMessage(const StandingMessage&) = delete;
    StandingMessage& operator=(const StandingMessage&) = delete;

private:
    QList<QPointer<QWidget>> windows_;
};

}  // namespace platform
