#include "platform/navigation.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Counts the handlers of one window that are running, and holds back the window's
// deletion while any is. A child of the window, found again by its name.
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
        if (--running_ > 0 || !deletionHeld_)
            return;
        deletionHeld_ = false;
        // Posted from the handler's own level: delivered once it has returned to its loop.
        window_->deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::DeferredDelete && running_ > 0) {
            deletionHeld_ = true;
            return true;
        }
        return false;
    }

private:
    static constexpr const char* kName = "qt_running_handlers";
    QWidget* window_;
    int running_ = 0;
    bool deletionHeld_ = false;
};

}  // namespace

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
