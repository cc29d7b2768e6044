// Driving the running accounting program from a test: its windows are found on screen by
// object name or caption, and a closed window is deleted before the test looks again.
#pragma once

#include "support/workdir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace startuptest {

// Deletes the windows closed with WA_DeleteOnClose, which shows their menus again.
inline void settle()
{
    testsupport::pumpEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::pumpEvents();
}

// Closes every window still on screen, as a test leaves the program.
inline void closeAllWindows()
{
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    settle();
}

// The window on screen with the given object name or caption (not every window carries
// an object name).
inline QWidget* visibleWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((w->objectName() == name || w->windowTitle() == name) && w->isVisible())
            return w;
    return nullptr;
}

// Clicks the named button of `window`, which must be there and enabled, and settles.
inline void click(QWidget* window, const char* button)
{
    auto* b = window->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_TRUE(b) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
    settle();
}

}  // namespace startuptest
