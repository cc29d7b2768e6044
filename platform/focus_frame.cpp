/*
 * Rings the focused control of each window with a painted frame. `showFocusFrames` connects one
 * `FocusTracker` to the application's focus changes. On each change the tracker clears the frame
 * of a window the focus left, then points the new window's frame at the focused control. That
 * frame is created on first need and found again by its object name. The frame watches its
 * control's moves, resizes, shows and hides through an event filter and re-places itself over the
 * control each time.
 */
#include "platform/focus_frame.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// `of` finds a window's frame among its direct children by this object name.
const char* const kFrameName = "qt_focus_frame";

// The control a focused widget belongs to: a combo box's or a spin box's text field
// stands for its box.
QWidget* controlOf(QWidget* focused)
{
    QWidget* parent = focused->parentWidget();
    if (parent && !focused->isWindow() &&
        (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)))
        return parent;
    return focused;
}

// One frame per window, a child of the window raised over its controls; it lets the
// mouse through and never takes the focus.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* window) : QWidget(window)
    {
        setObjectName(QLatin1String(kFrameName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    static FocusFrame* of(QWidget* window, bool make)
    {
        auto* frame =
            window->findChild<FocusFrame*>(QLatin1String(kFrameName), Qt::FindDirectChildrenOnly);
        // With `make` false this returns null when the window has no frame, so clearing a window
        // never creates one.
        return frame || !make ? frame : new FocusFrame(window);
    }

    void follow(QWidget* control)
    {
        // For the same control only the geometry is refreshed; the event filter stays installed
        // once.
        if (control_ == control) {
            place();
            return;
        }
        if (control_)
            control_->removeEventFilter(this);
        control_ = control;
        if (control_)
            control_->installEventFilter(this);
        place();
    }

    void place()
    {
        QWidget* window = parentWidget();
        // The `QPointer` is null once the control is deleted, so a vanished, hidden or
        // window-level control hides the frame.
        if (!control_ || !control_->isVisibleTo(window) || control_ == window) {
            hide();
            return;
        }
        // With `kFocusRingWidth` 2 the margin is 4: a 100x20 control at (10,10) gets a 108x28
        // frame at (6,6), so the inner ring ends exactly at the control's edge.
        const int margin = 2 * kFocusRingWidth;
        const QRect around(control_->mapTo(window, QPoint(0, 0)), control_->size());
        // Kept inside the window: at a window's edge the rings lie over the control's own.
        setGeometry(around.adjusted(-margin, -margin, margin, margin).intersected(window->rect()));
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == control_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            default:
                break;
            }
        }
        // Events always pass on to the control.
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = kFocusRingWidth;
        const QRect outer = rect();
        const QRect inner = outer.adjusted(w, w, -w, -w);
        // Each ring as four bars, so nothing inside them is painted over.
        auto ring = [&p, w](const QRect& r, const QColor& colour) {
            p.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
            // `bottom()` is top+height-1, so this bar covers the last w rows.
            p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
            // The side bars skip the w rows at the top and bottom that the two bars above already
            // cover.
            p.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), colour);
            p.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), colour);
        };
        ring(outer, kFocusOuterRing);
        ring(inner, kFocusInnerRing);
    }

private:
    QPointer<QWidget> control_;
};

class FocusTracker : public QObject {
public:
    using QObject::QObject;

    void focusChanged(QWidget* old, QWidget* now)
    {
        // The old window's frame hides only when the focus leaves for another window or for none.
        if (old && (!now || now->window() != old->window()))
            if (FocusFrame* frame = FocusFrame::of(old->window(), false))
                frame->follow(nullptr);
        // Popups get no frame; the previous window's frame has already been handled above.
        if (!now || now->window()->windowType() == Qt::Popup)
            return;
        QWidget* window = now->window();
        // When the window itself holds the focus, its frame is hidden.
        FocusFrame::of(window, true)->follow(now == window ? nullptr : controlOf(now));
    }
};

}  // namespace

void showFocusFrames()
{
    // One tracker per program; it is parented to `qApp` and is deleted with it.
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    auto* tracker = new FocusTracker(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, tracker, &FocusTracker::focusChanged);
}

}  // namespace platform
