#include "platform/keys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace platform {

namespace {

// QWidget::focusNextPrevChild is the step Tab takes; it is protected, so it is reached
// through a pointer to the member as a class derived from QWidget sees it.
struct FocusStep : QWidget {
    static bool take(QWidget* window, bool forward)
    {
        return (window->*(&FocusStep::focusNextPrevChild))(forward);
    }
};

// Runs an action for the keys given, which the control then never sees.
class KeyAction : public QObject {
public:
    KeyAction(QWidget* control, bool space, std::function<void()> act)
        : QObject(control), space_(space), act_(std::move(act))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!(enter || (space_ && key->key() == Qt::Key_Space)) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat())
            act_();
        return true;
    }

private:
    bool space_;
    std::function<void()> act_;
};

}  // namespace

void actOnEnterOrSpace(QWidget* control, std::function<void()> act)
{
    if (control)
        new KeyAction(control, true, std::move(act));
}

void enterActsAsDoubleClick(QAbstractItemView* view)
{
    if (!view)
        return;
    new KeyAction(view, false, [view] {
        const QModelIndex current = view->currentIndex();
        if (current.isValid())
            emit view->doubleClicked(current);
    });
}

void tabMovesFocus(QWidget* control)
{
    if (auto* grid = qobject_cast<QAbstractItemView*>(control))
        grid->setTabKeyNavigation(false);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setTabChangesFocus(true);
}

void moveFocus(QWidget* control, bool forward)
{
    if (!control)
        return;
    // The window's own step walks its Tab order from its focused control; asking the
    // control itself would let a grid take the step as a move between its cells.
    FocusStep::take(control->window(), forward);
}

QWidget* previousInTabOrder(QWidget* control)
{
    if (!control)
        return nullptr;
    QWidget* window = control->window();
    for (QWidget* w = control->previousInFocusChain(); w && w != control;
         w = w->previousInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window) && !w->focusProxy())
            return w;
    }
    return control;
}

}  // namespace platform
