// Walks every window of the four programs and shows the focus on each control a person
// can reach by Tab: the window is painted with the control unfocused and focused, and
// around the control (its edge and a few pixels about it) at least a ring as long as its
// outline must change by 3:1 or more, so that the focus can be seen whatever the
// control's face and the window's colours.
#include "window_table.h"

#include "platform/colours.h"
#include "platform/messages.h"
#include "support/workdir.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

bool takesTab(const QWidget* window, const QWidget* w)
{
    const QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || w->isWindow())
        return false;
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
                         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
                         qobject_cast<const QAbstractScrollArea*>(w) ||
                         qobject_cast<const QAbstractSlider*>(w);
    return control && w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// Pixels about `control` whose colour changes by at least 3:1 between the two paintings.
int changedPixels(const QImage& before, const QImage& after, const QRect& around)
{
    int changed = 0;
    const QRect area = around.intersected(before.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (platform::contrastRatio(QColor(before.pixel(x, y)), QColor(after.pixel(x, y))) >= 3.0)
                ++changed;
    return changed;
}

class FocusFrameWalk : public ::testing::TestWithParam<WindowCase> {};

TEST_P(FocusFrameWalk, TheFocusedControlShowsAFrameOfThreeToOne)
{
    const WindowCase& c = GetParam();
    windowwalk::Opened opened(c);
    // Nothing here closes the window: the boxes hold what a person types and the focus
    // moves by setFocus between controls, whose handlers answer through the stand-in.
    ASSERT_TRUE(opened.asSeen(windowwalk::Seen::Active));
    std::unique_ptr<QWidget>& w = opened.window;
    QList<QWidget*> controls;
    for (QWidget* child : w->findChildren<QWidget*>())
        if (takesTab(w.get(), child))
            controls.append(child);
    const double ratio = w->devicePixelRatioF();
    QStringList faint;
    for (QWidget* control : controls) {
        if (!takesTab(w.get(), control))
            continue;  // turned off by an earlier control's handler
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        testsupport::pumpEvents();
        const QImage before = w->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        testsupport::pumpEvents();
        if (!control->hasFocus() && !control->isAncestorOf(QApplication::focusWidget()))
            continue;  // passed the focus on as it came
        const QImage after = w->grab().toImage();
        const QRect place(control->mapTo(w.get(), QPoint(0, 0)), control->size());
        const QRect around(QRectF(place.adjusted(-6, -6, 6, 6)).topLeft().toPoint() * ratio,
                           place.adjusted(-6, -6, 6, 6).size() * ratio);
        const int outline = int(2 * (place.width() + place.height()) * ratio);
        const int changed = changedPixels(before, after, around);
        if (changed < outline)
            faint << QStringLiteral("%1 (%2 of %3 px)").arg(control->objectName()).arg(changed).arg(outline);
    }
    EXPECT_TRUE(faint.isEmpty()) << c.program << " " << c.window
                                 << ": the focus shows no frame of 3:1 on "
                                 << faint.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, FocusFrameWalk, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
