/*
 * Grabs what the screen currently shows of a control's area in its window. ScreenAtMessage uses
 * this to record the button's pixels, caption and accessible name at each message before giving
 * the scripted answer.
 */
#include "support/screen.h"

#include <QScreen>
#include <QWidget>

namespace testsupport {

QImage onScreen(QWidget* control)
{
    QWidget* top = control->window();
    // The grab is taken from the top-level window, so the control's position is mapped into that
    // window's coordinates first.
    const QPoint at = control->mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), control->width(), control->height())
        .toImage();
}

platform::MessageAnswer ScreenAtMessage::show(const platform::Message& message)
{
    if (button) {
        shots << onScreen(button);
        captions << button->text();
        names << button->accessibleName();
    }
    return ScriptedMessages::show(message);
}

}  // namespace testsupport
