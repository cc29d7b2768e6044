#include "platform/navigation.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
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

    void enter() { ++running_; }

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

// Centres each program window on its first show; a window the program placed itself
// (moved before showing) keeps its place.
class CentreOnFirstShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || qobject_cast<QDialog*>(w) || w->testAttribute(Qt::WA_Moved) ||
            w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::SplashScreen || w->property(kCentred).toBool())
            return false;
        w->setProperty(kCentred, true);
        centreOnScreen(w);
        return false;
    }

private:
    static constexpr const char* kCentred = "suiteCentred";
};

}  // namespace

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window not yet on the screen has no frame yet (or a stand-in's): take the one a
    // desktop gives, unless the frame it has is larger.
    const QSize frame = window->frameGeometry().size().expandedTo(
        window->size() + QSize(2 * kFrameBorder, kFrameTitleBar + kFrameBorder));
    const QRect area = screen->availableGeometry();
    window->move(area.x() + std::max(0, (area.width() - frame.width()) / 2),
                 area.y() + std::max(0, (area.height() - frame.height()) / 2));
}

void centreNewWindows()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new CentreOnFirstShow(qApp));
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
