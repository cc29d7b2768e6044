#include "platform/application.h"

#include "platform/focus_frame.h"
#include "platform/fonts.h"
#include "platform/navigation.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <csignal>

namespace platform {

namespace {

// Enter on a focused push button clicks it. Buttons that are their dialog's default or
// auto-default (message boxes) already take Enter themselves and are left to it.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // Keys go to the focused widget: a button receiving one has the focus.
        if (!button || !button->isEnabled() || !button->isVisible() || button->autoDefault() ||
            button->isDefault())
            return false;
        button->click();
        return true;
    }
};

// The arrows on a focused scroll bar: Right and Down move forward (towards the end),
// Left and Up back, whatever the bar's orientation. Qt's own scroll bars reverse Left and
// Right (a horizontal bar moves back on Right, a vertical one forward on Left).
class ArrowsMoveScrollBar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* slider = qobject_cast<QAbstractSlider*>(watched);
        if (!slider || !slider->isEnabled())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

void failWritesPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void setUpSuiteApplication()
{
    failWritesPastFileSizeLimit();
    useSuiteFonts();
    static bool keysInstalled = false;
    if (!keysInstalled && qApp) {
        qApp->installEventFilter(new EnterPressesButton(qApp));
        qApp->installEventFilter(new ArrowsMoveScrollBar(qApp));
        showFocusFrames();
        centreNewWindows();
        keysInstalled = true;
    }
}

}  // namespace platform
