#include "platform/navigation.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// Counts the handlers of one window that are running. While any is, the window's close
// waits and its deletion is held back. A child of the window, found again by its name.
class HandlerCount : public QObject {
public:
    explicit HandlerCount(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    static HandlerCount* of(QWidget* window)
    {
        auto* count = window->findChild<HandlerCount*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        return count ? count : new HandlerCount(window);
    }

    void enter()
    {
        ++running_;
        watchPlatformWindow();
    }

    void leave()
    {
        if (--running_ > 0)
            return;
        // Both are posted from the handler's own level: delivered once it has returned to
        // its loop. A close made by then (the handler's own) takes the place of the one
        // that waited.
        if (closePending_)
            QTimer::singleShot(0, this, [this] { closeNowIfStillPending(); });
        if (deletionHeld_) {
            deletionHeld_ = false;
            window_->deleteLater();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == platformWindow_ && watched != nullptr) {
            // The close a window manager or the title bar's close button sends reaches the
            // platform window first. Inside the window's own close (a question its closing
            // asks) Qt takes it as the close already under way and takes the window off the
            // screen, while the closing may still keep it: such a close does nothing.
            if (event->type() == QEvent::Close && running_ > 0 && qt_qwidget_data(window_)->is_closing) {
                event->ignore();
                return true;
            }
            return false;
        }
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Close) {
            if (running_ > 0) {
                closePending_ = true;
                event->ignore();
                return true;
            }
            closePending_ = false;
        } else if (event->type() == QEvent::DeferredDelete && running_ > 0) {
            deletionHeld_ = true;
            return true;
        }
        return false;
    }

private:
    // Watches the window's platform window (made when it is first shown, and made anew
    // when it is recreated) for the closes sent to it from outside the program.
    void watchPlatformWindow()
    {
        QWindow* handle = window_->windowHandle();
        if (handle == platformWindow_)
            return;
        if (platformWindow_)
            platformWindow_->removeEventFilter(this);
        platformWindow_ = handle;
        if (handle)
            handle->installEventFilter(this);
    }

    void closeNowIfStillPending()
    {
        // Another handler may have started since (a second message of the same one): the
        // close waits for it in turn.
        if (!closePending_ || running_ > 0)
            return;
        closePending_ = false;
        window_->close();
    }

    static constexpr const char* kName = "qt_running_handlers";
    QWidget* window_;
    QPointer<QWindow> platformWindow_;
    int running_ = 0;
    bool closePending_ = false;
    bool deletionHeld_ = false;
};

// The windows a message box's loop could close: the program's own top-level windows, not
// popups, tooltips or the boxes and dialogs themselves.
bool isProgramWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && !qobject_cast<const QDialog*>(w) && type != Qt::Popup &&
           type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// The place a program gave its window (placeOnScreen), kept for its first show.
constexpr const char* kPlace = "suitePlace";

// The screen's free area where `window` shows, empty without a screen.
QRect freeArea(const QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The size of `window` with its frame. A window not yet on the screen has no frame yet (or
// a stand-in's): take the one a desktop gives, unless the frame it has is larger.
QSize framedSize(const QWidget* window)
{
    return window->frameGeometry().size().expandedTo(
        window->size() + QSize(2 * kFrameBorder, kFrameTitleBar + kFrameBorder));
}

// Whether the desktop has framed `window`: until then (on X11 until its window manager has
// taken it, after it is first shown) a window reports its inside as its frame.
bool framed(const QWidget* window)
{
    return window->frameGeometry() != window->geometry();
}

// Puts the frame of `window` with its top left corner at `frameAt`. Qt moves a window by
// its frame once the frame is known, and before the window is made; a window made but
// not yet framed it moves by its inside, which would leave the title bar and the left
// border outside the place (above the screen's top for a window placed at it). Such a
// window's inside goes where the frame a desktop draws leaves it, so that the frame lies
// at `frameAt`, or within that place when it is thinner.
void putFrameAt(QWidget* window, QPoint frameAt)
{
    if (framed(window) || !window->testAttribute(Qt::WA_WState_Created))
        window->move(frameAt);
    else
        window->move(frameAt + QPoint(kFrameBorder, kFrameTitleBar));
}

// Moves the frame of `window` to the top left corner nearest to `topLeft` that keeps it
// within the screen's free area or, along a side where it is larger, to the area's edge.
void moveOntoScreen(QWidget* window, QPoint topLeft)
{
    const QRect area = freeArea(window);
    if (area.isEmpty())
        return;
    const QSize frame = framedSize(window);
    const auto along = [](int wanted, int start, int room, int length) {
        return std::max(start, std::min(wanted, start + room - length));
    };
    putFrameAt(window, QPoint(along(topLeft.x(), area.x(), area.width(), frame.width()),
                              along(topLeft.y(), area.y(), area.height(), frame.height())));
}

// Keeps each program window on the screen at its first show: centred, or at the place the
// program gave it as far as the screen allows.
class PlaceOnFirstShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || qobject_cast<QDialog*>(w) || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip || w->windowType() == Qt::SplashScreen ||
            w->property(kShown).toBool())
            return false;
        w->setProperty(kShown, true);
        const QVariant place = w->property(kPlace);
        if (place.isValid())
            moveOntoScreen(w, place.toPoint());
        else if (w->testAttribute(Qt::WA_Moved))
            moveOntoScreen(w, w->pos());
        else
            centreOnScreen(w);
        return false;
    }

private:
    static constexpr const char* kShown = "suitePlacedOnScreen";
};

}  // namespace

void centreOnScreen(QWidget* window)
{
    const QRect area = freeArea(window);
    const QSize frame = framedSize(window);
    moveOntoScreen(window, QPoint(area.x() + (area.width() - frame.width()) / 2,
                                  area.y() + (area.height() - frame.height()) / 2));
}

void placeOnScreen(QWidget* window, QPoint topLeft)
{
    window->setProperty(kPlace, topLeft);
    moveOntoScreen(window, topLeft);
}

void centreNewWindows()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new PlaceOnFirstShow(qApp));
}

RunningHandler::RunningHandler(QWidget* window) : window_(window)
{
    if (window)
        HandlerCount::of(window)->enter();
}

RunningHandler::~RunningHandler()
{
    if (window_)
        HandlerCount::of(window_)->leave();
}

StandingMessage::StandingMessage()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (isProgramWindow(w)) {
            HandlerCount::of(w)->enter();
            windows_.append(w);
        }
    }
}

StandingMessage::~StandingMessage()
{
    for (const QPointer<QWidget>& w : std::as_const(windows_))
        if (w)
            HandlerCount::of(w)->leave();
}

QWidget* openFromMenu(QWidget* menu, QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(menu);
    QObject::connect(window, &QObject::destroyed, menu, [guard] {
        if (guard)
            guard->show();
    });
    menu->hide();
    window->show();
    return window;
}

}  // namespace platform
