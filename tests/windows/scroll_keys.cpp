// Walks every scroll bar a person reaches by Tab in the windows of the four programs (the
// viewer's parts, KESTRA's foot) and presses the arrows on it as keys: Right and Down move
// one step forward, Left and Up one step back.
#include "window_table.h"

#include "platform/messages.h"
#include "support/workdir.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

class ScrollKeys : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ScrollKeys, RightAndDownMoveForwardLeftAndUpBack)
{
    const WindowCase& c = GetParam();
    windowwalk::Opened opened(c);
    ASSERT_TRUE(opened.asSeen(windowwalk::Seen::Active));
    std::unique_ptr<QWidget>& w = opened.window;
    struct Press {
        Qt::Key key;
        int step;
    };
    const Press presses[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 1}, {Qt::Key_Left, -1}, {Qt::Key_Up, -1}};
    for (QAbstractSlider* bar : w->findChildren<QAbstractSlider*>()) {
        const QString n = bar->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || !bar->isVisibleTo(w.get()) ||
            !bar->isEnabled() || !(bar->focusPolicy() & Qt::TabFocus))
            continue;
        // Room for a step either way (the viewer's parts: at least three).
        if (bar->maximum() - bar->minimum() < 2)
            bar->setMaximum(bar->minimum() + 2);
        const int middle = bar->minimum() + (bar->maximum() - bar->minimum()) / 2;
        bar->setFocus(Qt::TabFocusReason);
        testsupport::pumpEvents();
        for (const Press& p : presses) {
            bar->setValue(middle);
            testsupport::pumpEvents();
            QKeyEvent down(QEvent::KeyPress, p.key, Qt::NoModifier);
            QApplication::sendEvent(bar, &down);
            QKeyEvent up(QEvent::KeyRelease, p.key, Qt::NoModifier);
            QApplication::sendEvent(bar, &up);
            testsupport::pumpEvents();
            EXPECT_EQ(bar->value(), middle + p.step * bar->singleStep())
                << c.program << " " << c.window << " " << n.toStdString() << " "
                << QKeySequence(p.key).toString().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ScrollKeys, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
