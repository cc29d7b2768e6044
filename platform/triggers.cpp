#include "platform/triggers.h"

#include "platform/lock_wait.h"
#include "platform/navigation.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

bool within(const QWidget* control, const QWidget* w)
{
    return w && (w == control || control->isAncestorOf(w));
}

// Follows focus moves between controls of one window. A child of the control, so the
// connection ends with the control.
class FocusTrigger : public QObject {
public:
    enum class Kind { Lost, Gained };
    FocusTrigger(QWidget* control, Kind kind, std::function<void()> handler)
        : QObject(control), control_(control), kind_(kind), handler_(std::move(handler))
    {
        connect(qApp, &QApplication::focusChanged, this, &FocusTrigger::focusChanged);
    }

private:
    void focusChanged(QWidget* old, QWidget* now)
    {
        // Both ends must be in the control's own window: a popup (a combo's list), a
        // message box, another window or none at all (deactivation) do not count.
        if (!old || !now || old->window() != control_->window() ||
            now->window() != control_->window())
            return;
        const bool fromControl = within(control_, old);
        const bool toControl = within(control_, now);
        if (fromControl == toControl)
            return;  // a move inside the control, or between two other controls
        if ((kind_ == Kind::Lost && fromControl) || (kind_ == Kind::Gained && toControl)) {
            // Queued: a message box shown by the handler cannot re-enter this trigger.
            // The window is held while the handler runs: closed from inside a message
            // box of the handler, it is deleted once the handler has returned.
            QTimer::singleShot(0, this, [this] {
                const RunningHandler running(control_->window());
                if (handler_)
                    handler_();
            });
        }
    }

    QWidget* control_;
    Kind kind_;
    std::function<void()> handler_;
};

// Message boxes and dialogs belong to the window that opened them, not to the program's
// own windows.
bool isMessageOrDialog(const QWidget* w)
{
    return qobject_cast<const QDialog*>(w) != nullptr;
}

// Remembers, application-wide, which top-level window was active before the current one.
class ActivationTracker : public QObject {
public:
    static ActivationTracker& instance()
    {
        static ActivationTracker* tracker = [] {
            auto* t = new ActivationTracker;
            t->setParent(qApp);
            qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    // The window active before the current one; its kind is kept as it was when it was
    // active, since it may be gone by now (a closed window deletes itself).
    bool previousIsProgramWindow = false;
    QPointer<QWidget> current;
    bool currentIsProgramWindow = false;
    bool changedNow = false;  // the activation being delivered changed the active window
    quint64 serial = 0;       // counts changes of the active window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
                changedNow = (w != current);
                if (changedNow) {
                    previousIsProgramWindow = currentIsProgramWindow;
                    current = w;
                    currentIsProgramWindow = !isMessageOrDialog(w);
                    ++serial;
                }
            }
        }
        return false;
    }
};

class ActivationTrigger : public QObject {
public:
    ActivationTrigger(QWidget* window, std::function<void()> handler)
        : QObject(window), window_(window), handler_(std::move(handler))
    {
        ActivationTracker::instance();
        shown_ = window->isVisible();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            awaitingFirstActivate_ = true;
            serialAtShow_ = ActivationTracker::instance().serial;
            run();
        } else if (event->type() == QEvent::WindowActivate) {
            // An activation the platform delivers after the window has closed (a close
            // that waited for the first show's handler) activates nothing.
            if (!window_->isVisible())
                return false;
            const ActivationTracker& t = ActivationTracker::instance();
            // Coming back from another application leaves the active window unchanged.
            if (t.current != window_ || !t.changedNow)
                return false;
            if (awaitingFirstActivate_) {
                awaitingFirstActivate_ = false;
                // The activation that belongs to the first show (nothing else became
                // active in between) was already answered by the show.
                if (t.serial == serialAtShow_ + 1)
                    return false;
            }
            if (t.previousIsProgramWindow)
                run();
        }
        return false;
    }

private:
    void run()
    {
        const RunningHandler running(window_);
        if (handler_)
            handler_();
    }

    QWidget* window_;
    std::function<void()> handler_;
    bool shown_ = false;
    bool awaitingFirstActivate_ = false;
    quint64 serialAtShow_ = 0;
};

// Posts its handler when the window first shows; run from the event loop, the window is on
// the screen by then.
class FirstShowTrigger : public QObject {
public:
    FirstShowTrigger(QWidget* window, std::function<void()> handler)
        : QObject(window), window_(window), handler_(std::move(handler))
    {
        if (window->isVisible())
            post();
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            post();
        }
        return false;
    }

private:
    void post()
    {
        QTimer::singleShot(0, this, [this] {
            if (!window_->isVisible())
                return;
            const RunningHandler running(window_);
            if (handler_)
                handler_();
        });
    }

    QWidget* window_;
    std::function<void()> handler_;
};

}  // namespace

void onFocusLost(QWidget* control, std::function<void()> handler)
{
    new FocusTrigger(control, FocusTrigger::Kind::Lost, std::move(handler));
}

void onFocusGained(QWidget* control, std::function<void()> handler)
{
    new FocusTrigger(control, FocusTrigger::Kind::Gained, std::move(handler));
}

void onActivated(QWidget* window, std::function<void()> handler)
{
    new ActivationTrigger(window, std::move(handler));
}

void afterFirstShow(QWidget* window, std::function<void()> handler)
{
    new FirstShowTrigger(window, std::move(handler));
}

void readOnceOnScreen(QWidget* window, QComboBox* caption, std::function<void()> read,
                      std::function<void()> afterRead)
{
    // Only the controls enabled now are enabled again: one the window keeps locked stays so.
    QList<QPointer<QWidget>> disabled;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || control->testAttribute(Qt::WA_Disabled))
            continue;
        control->setEnabled(false);
        disabled.append(control);
    }
    const QString captionText = caption->currentText();
    caption->setEditText(QStringLiteral("IN CURS"));
    afterFirstShow(window, [disabled, caption = QPointer<QComboBox>(caption), captionText,
                            read = std::move(read), afterRead = std::move(afterRead)] {
        {
            const BetweenTries answering([](int ms) { runEventsFor(ms); });
            read();
        }
        for (const QPointer<QWidget>& control : disabled)
            if (control)
                control->setEnabled(true);
        if (caption)
            caption->setEditText(captionText);
        if (afterRead)
            afterRead();
    });
}

}  // namespace platform
