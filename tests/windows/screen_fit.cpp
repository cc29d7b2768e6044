// Lays every window of the four programs out as it shows and places it on a 1024×768
// screen: with its frame (a title bar and borders), the window fits the screen, and it is
// centred on the size it is shown at, so no control lies off the screen.
#include "window_table.h"

#include "platform/messages.h"
#include "platform/navigation.h"
#include "support/workdir.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

const QSize kScreen(platform::kSmallestScreenWidth, platform::kSmallestScreenHeight);
// What a frame adds: a title bar and borders as a desktop draws them.
const QSize kFrame(2 * platform::kFrameBorder, platform::kFrameTitleBar + platform::kFrameBorder);

// Windows that take a place of their own on the screen instead of the middle.
bool placesItself(const WindowCase& c)
{
    const QLatin1String program(c.program), window(c.window);
    return (program == QLatin1String("KESTRA") && window == QLatin1String("Form1")) ||
           (program == QLatin1String("VOSKAR") && window == QLatin1String("Form3"));
}

class ScreenFit : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ScreenFit, EveryWindowFitsA1024By768ScreenCentred)
{
    const WindowCase& c = GetParam();
    windowwalk::Opened opened(c);
    ASSERT_TRUE(opened.asSeen(windowwalk::Seen::Shown));
    std::unique_ptr<QWidget>& w = opened.window;
    const QSize framed = w->size() + kFrame;
    EXPECT_TRUE(framed.width() <= kScreen.width() && framed.height() <= kScreen.height())
        << c.program << " " << c.window << ": " << w->width() << "x" << w->height()
        << " with its frame is " << framed.width() << "x" << framed.height();
    // Every control lies inside the window as laid out (none pushed past its edge).
    const QRect laidOut = w->childrenRect();
    EXPECT_TRUE(laidOut.isEmpty() || w->rect().contains(laidOut))
        << c.program << " " << c.window << ": controls reach " << laidOut.right() << ","
        << laidOut.bottom() << " in a window of " << w->width() << "x" << w->height();
    // Centred on the screen it shows on, at the size it shows at, with the frame it will
    // have: on a 1024x768 screen the frame then lies whole on it. A window the program
    // places itself must lie on that screen with its frame.
    const QRect screen = w->screen()->availableGeometry();
    ASSERT_EQ(w->screen()->geometry(), QRect(QPoint(0, 0), kScreen));
    const QPoint frameAt = w->frameGeometry().topLeft();
    if (placesItself(c)) {
        const QRect onScreen(frameAt, framed);
        EXPECT_TRUE(QRect(QPoint(0, 0), kScreen).contains(onScreen))
            << c.program << " " << c.window << ": its frame lies at " << onScreen.x() << ","
            << onScreen.y() << " " << framed.width() << "x" << framed.height();
    } else {
        const QPoint centred(screen.x() + (screen.width() - framed.width()) / 2,
                             screen.y() + (screen.height() - framed.height()) / 2);
        // The test platform's own frame is thinner than a desktop's: its placing may
        // differ by its width (2 px).
        EXPECT_TRUE(qAbs(frameAt.x() - centred.x()) <= 2 && qAbs(frameAt.y() - centred.y()) <= 2)
            << c.program << " " << c.window << ": " << w->width() << "x" << w->height()
            << " with its frame at " << frameAt.x() << "," << frameAt.y() << ", centred at "
            << centred.x() << "," << centred.y();
    }
    w->close();
}

// A window larger than the screen's free area (a larger font or scale factor makes one) is
// centred only along the sides where it fits; where it does not, its frame's top left
// stays on the screen, so that its title bar, its close box and its left side can be
// reached.
TEST(ScreenPlace, AWindowLargerThanTheScreenKeepsItsTopLeftOnIt)
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    for (const QSize size : {QSize(1200, 900), QSize(1200, 400), QSize(500, 900), QSize(500, 400)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        QWidget w;
        w.setFixedSize(size);
        w.show();
        QApplication::processEvents();
        const QSize framed = size + kFrame;
        const QPoint frameAt = w.frameGeometry().topLeft();
        const auto expected = [](int start, int room, int length) {
            return length > room ? start : start + (room - length) / 2;
        };
        // The test platform's own frame is thinner than a desktop's (2 px).
        EXPECT_NEAR(frameAt.x(), expected(area.x(), area.width(), framed.width()), 2);
        EXPECT_NEAR(frameAt.y(), expected(area.y(), area.height(), framed.height()), 2);
        EXPECT_GE(frameAt.x(), area.x());
        EXPECT_GE(frameAt.y(), area.y());
    }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ScreenFit, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
