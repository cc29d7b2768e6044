// Walks every window of the four programs for controls the keyboard reaches unseen: as the
// window first shows, and with each panel it shows later shown by itself, no control that
// Tab stops on lies mostly under another part of the window.
#include "window_table.h"

#include "platform/messages.h"
#include "support/covered.h"
#include "support/workdir.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

class CoveredControls : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CoveredControls, NoControlTabStopsOnLiesUnderAPanel)
{
    const WindowCase& c = GetParam();
    windowwalk::Opened opened(c);
    ASSERT_TRUE(opened.asSeen(windowwalk::Seen::Shown));
    std::unique_ptr<QWidget>& w = opened.window;
    const QStringList first = testsupport::coveredControls(w.get());
    EXPECT_TRUE(first.isEmpty()) << c.program << " " << c.window << ":\n  "
                                 << first.join(QStringLiteral("\n  ")).toStdString();

    QList<QWidget*> later;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        const QString n = child->objectName();
        if (child->isHidden() && !n.isEmpty() && !n.startsWith(QLatin1String("qt_")) &&
            std::none_of(c.unread.begin(), c.unread.end(),
                         [&](const char* u) { return n == QLatin1String(u); }))
            later << child;
    }
    for (QWidget* panel : later) {
        panel->show();
        QApplication::processEvents();
        const QStringList faults = testsupport::coveredControls(w.get());
        EXPECT_TRUE(faults.isEmpty()) << c.program << " " << c.window << " with "
                                      << panel->objectName().toStdString() << " shown:\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        panel->hide();
    }
    w->close();
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, CoveredControls, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
