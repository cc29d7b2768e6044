/*
 * Carries out each way of dismissing a box and then calls pumpEvents(), so that whatever the
 * dismissal sets off has run before the caller checks. allDismissals lets a test loop over every
 * Dismissal, and dismissalName labels each case.
 */
#include "support/dismiss.h"

#include "support/workdir.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

const std::vector<Dismissal>& allDismissals()
{
    // Built once. It holds each of the four enumerators once, in declaration order.
    static const std::vector<Dismissal> all = {Dismissal::Escape, Dismissal::AltF4,
                                               Dismissal::WindowManager, Dismissal::Close};
    return all;
}

const char* dismissalName(Dismissal d)
{
    switch (d) {
    case Dismissal::Escape:
        return "Escape";
    case Dismissal::AltF4:
        return "AltF4";
    case Dismissal::WindowManager:
        return "WindowManager";
    case Dismissal::Close:
        return "Close";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

void dismiss(QWidget* box, Dismissal d)
{
    // Keys go to the platform window rather than to a widget, so they take the path of real
    // keyboard input. The box must therefore be shown.
    QWindow* window = box->windowHandle();
    switch (d) {
    case Dismissal::Escape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    case Dismissal::AltF4:
        QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
        break;
    case Dismissal::WindowManager:
        // The platform window's close request, as the title bar's close or the window
        // manager sends it.
        window->close();
        break;
    case Dismissal::Close:
        box->close();
        break;
    }
    pumpEvents();
}

void windowManagerClose(QWidget* window)
{
    // A window without a platform window gets no close event, but events are still processed.
    if (QWindow* handle = window->windowHandle()) {
        // Sent at once to the platform window, so that the close arrives even while another close
        // is under way.
        QCloseEvent close;
        QCoreApplication::sendEvent(handle, &close);
    }
    pumpEvents();
}

}  // namespace testsupport
