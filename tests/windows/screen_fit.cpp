// Lays every window of the four programs out as it shows and places it on a 1024×768
// screen: with its frame (a title bar and borders), the window fits the screen, and it is
// centred on the size it is shown at, so no control lies off the screen. Run as the test
// platform frames a window when it is made, and (a ctest entry of its own) as a desktop
// that frames it only after it shows, where a window is placed before its frame is known.
#include "window_table.h"

#include "platform/messages.h"
#include "platform/navigation.h"
#include "platform/twips.h"
#include "support/workdir.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

const QSize kScreen(platform::kSmallestScreenWidth, platform::kSmallestScreenHeight);
// What a frame adds: a title bar and borders as a desktop draws them.
const QSize kFrame(2 * platform::kFrameBorder, platform::kFrameTitleBar + platform::kFrameBorder);

// The frame a desktop draws around `w`, a title bar and borders: where the platform's frame
// begins, or, on a desktop that has not framed the window yet, around its inside, as the
// window manager will draw it when it frames the window where it stands.
QRect desktopFrame(const QWidget* w)
{
    const bool framed = w->frameGeometry() != w->geometry();
    const QPoint at = framed ? w->frameGeometry().topLeft()
                             : w->geometry().topLeft() -
                                   QPoint(platform::kFrameBorder, platform::kFrameTitleBar);
    return QRect(at, w->size() + kFrame);
}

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
    const QRect frame = desktopFrame(w.get());
    const QSize framed = frame.size();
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
    EXPECT_TRUE(screen.contains(frame))
        << c.program << " " << c.window << ": its frame lies at " << frame.x() << ","
        << frame.y() << " " << framed.width() << "x" << framed.height() << " on a screen of "
        << screen.width() << "x" << screen.height();
    if (!placesItself(c)) {
        const QPoint centred(screen.x() + (screen.width() - framed.width()) / 2,
                             screen.y() + (screen.height() - framed.height()) / 2);
        EXPECT_EQ(frame.topLeft(), centred)
            << c.program << " " << c.window << ": " << w->width() << "x" << w->height()
            << " with its frame at " << frame.x() << "," << frame.y() << ", centred at "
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
        const QPoint frameAt = desktopFrame(&w).topLeft();
        const auto expected = [](int start, int room, int length) {
            return length > room ? start : start + (room - length) / 2;
        };
        EXPECT_EQ(frameAt.x(), expected(area.x(), area.width(), framed.width()));
        EXPECT_EQ(frameAt.y(), expected(area.y(), area.height(), framed.height()));
        EXPECT_GE(frameAt.x(), area.x());
        EXPECT_GE(frameAt.y(), area.y());
    }
}

// Where a frame of `length` that the program placed at `wanted` lies along one side of the
// free area: where it fits, moved just enough to lie whole on it; where it does not, at its
// edge.
int placedAlong(int wanted, int start, int room, int length)
{
    return length > room ? start : std::clamp(wanted, start, start + room - length);
}

// A window the program places itself, larger or smaller than the screen's free area,
// inside it or past any of its sides: it moves just enough to lie on the area, a window
// already inside keeps its place, and one larger than the area keeps its top left on it.
TEST(ScreenPlace, APlacedWindowMovesJustEnoughToLieOnTheScreen)
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QSize size;
        QPoint wanted;  // from the area's top left
    } cases[] = {
        {"inside", {400, 300}, {100, 100}},
        {"past the right and bottom edges", {400, 300}, {area.width() - 100, area.height() - 50}},
        {"past the left and top edges", {400, 300}, {-50, -20}},
        {"wider than the screen", {1200, 300}, {200, area.height() - 100}},
        {"taller than the screen", {500, 900}, {area.width() - 300, 40}},
        {"larger than the screen", {1200, 900}, {300, 300}},
    };
    for (const auto& c : cases) {
        for (const bool throughPlatform : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (throughPlatform ? ", placeOnScreen" : ", moved"));
            QWidget w;
            w.setFixedSize(c.size);
            const QPoint wanted = area.topLeft() + c.wanted;
            if (throughPlatform)
                platform::placeOnScreen(&w, wanted);
            else
                w.move(wanted);
            w.show();
            QApplication::processEvents();
            const QSize framed = c.size + kFrame;
            const QPoint frameAt = desktopFrame(&w).topLeft();
            EXPECT_EQ(frameAt.x(), placedAlong(wanted.x(), area.x(), area.width(), framed.width()));
            EXPECT_EQ(frameAt.y(), placedAlong(wanted.y(), area.y(), area.height(), framed.height()));
        }
    }
    // Inside, the place is the program's own.
    QWidget inside;
    inside.setFixedSize(400, 300);
    platform::placeOnScreen(&inside, area.topLeft() + QPoint(100, 100));
    inside.show();
    QApplication::processEvents();
    EXPECT_EQ(desktopFrame(&inside).topLeft(), area.topLeft() + QPoint(100, 100));
}

// The windows that take a place of their own, KESTRA's and VOSKAR's, at that place on the
// screen they are shown on. Run also at a scale factor of 1.5 on the 1024x768 screen (its
// own ctest entry), where VOSKAR's window fits only moved up and left and KESTRA's does not
// fit at all.
TEST(PlacedWindows, LieOnTheScreenAtTheirPlace)
{
    const struct {
        const char* program;
        const char* window;
        QPoint place;  // in twips, as the program gives it
    } placed[] = {{"KESTRA", "Form1", {60, 450}}, {"VOSKAR", "Form3", {1920, 1890}}};
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    for (const auto& p : placed) {
        SCOPED_TRACE(std::string(p.program) + " " + p.window);
        const std::vector<WindowCase> all = windowwalk::windows();
        const auto c = std::find_if(all.begin(), all.end(), [&](const WindowCase& w) {
            return QLatin1String(w.program) == QLatin1String(p.program) &&
                   QLatin1String(w.window) == QLatin1String(p.window);
        });
        ASSERT_NE(c, all.end());
        windowwalk::Opened opened(*c);
        ASSERT_TRUE(opened.asSeen(windowwalk::Seen::Shown));
        QWidget* w = opened.window.get();
        // The screen is the 1024x768 one at the scale the run asks for.
        EXPECT_DOUBLE_EQ(w->devicePixelRatioF(), scale);
        EXPECT_NEAR(w->screen()->geometry().width() * scale, kScreen.width(), 1);
        EXPECT_NEAR(w->screen()->geometry().height() * scale, kScreen.height(), 1);
        const QRect area = w->screen()->availableGeometry();
        const QSize framed = w->size() + kFrame;
        const QPoint wanted(platform::px(p.place.x()), platform::px(p.place.y()));
        const QPoint frameAt = desktopFrame(w).topLeft();
        EXPECT_EQ(frameAt.x(), placedAlong(wanted.x(), area.x(), area.width(), framed.width()));
        EXPECT_EQ(frameAt.y(), placedAlong(wanted.y(), area.y(), area.height(), framed.height()));
        w->close();
    }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ScreenFit, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
