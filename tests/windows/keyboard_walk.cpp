// Walks every window of the four programs from the keyboard alone: from the window's first
// focus, Tab visits every button, box, list, grid and scroll bar a person can use and comes
// back to the start; Shift+Tab leaves each of them as well. No control keeps the focus
// for more Tab presses than it has cells to move over, and every control visited has an
// accessible name a person can read (never its object name).
#include "window_table.h"

#include "accounting/startup/form1.h"
#include "platform/messages.h"
#include "support/workdir.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

// Grids whose own Tab moves the current cell (the journal's): Ctrl+Tab and Ctrl+Shift+Tab
// leave them.
struct OwnTab {
    const char* window;
    const char* control;
};
const OwnTab kOwnTab[] = {{"JURNAL_BUN", "Grid1"}};

bool keepsTab(const WindowCase& c, const QWidget* w)
{
    return std::any_of(std::begin(kOwnTab), std::end(kOwnTab), [&](const OwnTab& t) {
        return QLatin1String(t.window) == QLatin1String(c.window) &&
               w->objectName() == QLatin1String(t.control);
    });
}

// Windows that ask a question when the focus leaves their first control (the processing
// starts its run on the month, and asks whether to go on without a previous balance): the
// walk answers Yes, as a person who means to use the window does.
const char* const kGoesOn[] = {"PRE"};

bool goesOn(const WindowCase& c)
{
    return std::any_of(std::begin(kGoesOn), std::end(kGoesOn),
                       [&](const char* w) { return QLatin1String(w) == QLatin1String(c.window); });
}

// A control the window made (not a part of a Qt widget) that a person uses: a button, a
// box, a list, a grid, a page of text or a scroll bar.
bool isControl(const QWidget* w)
{
    const QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || w->isWindow())
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

// The control that holds the focus: the focused widget or the control it is a part of
// (the text field of a combo box).
QWidget* focusedControl(QWidget* window)
{
    for (QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget())
        if (isControl(w))
            return w;
    return nullptr;
}

// The cells a control may move over with Tab before it lets the focus go.
int ownCells(const QWidget* w)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(w);
    if (!view || !view->tabKeyNavigation() || !view->model())
        return 0;
    return view->model()->rowCount() * view->model()->columnCount();
}

QString nameOf(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("(nothing)");
}

void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    // A Tab carries its character, as from a keyboard: a box that takes it as text types it.
    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QString();
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &up);
    QApplication::processEvents();
}

struct Round {
    QList<QWidget*> visited;  // from the start, in the order met
    QStringList faults;
};

bool canTakeFocus(const QWidget* window, const QWidget* w)
{
    return w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// Presses Tab from `start` until the focus comes back to it. A control that leaving it
// turns off (the month box once its month is loaded) drops out of the round, which then
// closes on the first control visited that still takes the focus.
Round walk(const WindowCase& c, QWidget* window, QWidget* start, int limit)
{
    Round round;
    round.visited.append(start);
    const QPointer<QWidget> alive(window);
    QWidget* on = start;
    int stayed = 0;
    for (int presses = 0; presses < limit; ++presses) {
        press(window, Qt::Key_Tab, keepsTab(c, on) ? Qt::ControlModifier : Qt::NoModifier);
        if (!alive) {
            round.faults << QStringLiteral("the window closes when the focus leaves %1").arg(nameOf(on));
            return round;
        }
        QWidget* now = focusedControl(window);
        if (!now) {
            round.faults << QStringLiteral("the focus leaves every control after %1").arg(nameOf(on));
            return round;
        }
        if (now == on) {
            if (++stayed > ownCells(on)) {
                round.faults << QStringLiteral("%1 keeps the focus").arg(nameOf(on));
                return round;
            }
            continue;
        }
        stayed = 0;
        on = now;
        if (round.visited.contains(now)) {
            const auto anchor = std::find_if(round.visited.begin(), round.visited.end(),
                                             [&](QWidget* v) { return canTakeFocus(window, v); });
            if (anchor == round.visited.end() || *anchor != now)
                round.faults << QStringLiteral("the round comes back to %1, never to %2")
                                    .arg(nameOf(now), nameOf(start));
            return round;
        }
        round.visited.append(now);
    }
    round.faults << QStringLiteral("no way back to %1 in %2 presses").arg(nameOf(start)).arg(limit);
    return round;
}

QString names(const QList<QWidget*>& controls)
{
    QStringList out;
    for (const QWidget* w : controls)
        out << nameOf(w);
    return out.join(QLatin1Char(' '));
}

// Walks the window as it first shows, or with the frames and panels that a button shows
// later shown as well (`panels`).
void walkWindow(const WindowCase& c, bool panels)
{
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    if (goesOn(c))
        messages.answer(platform::MessageAnswer::Yes);
    const windowwalk::KeepRunning keepRunning;
    std::unique_ptr<QWidget> w(c.make(dir.path()));
    ASSERT_TRUE(w);
    // A window that deletes itself when it closes is not deleted again.
    const QPointer<QWidget> alive(w.get());
    struct Release {
        std::unique_ptr<QWidget>& window;
        const QPointer<QWidget>& alive;
        ~Release()
        {
            if (!alive)
                window.release();
        }
    } release{w, alive};
    // Boxes checked when the focus leaves them hold what a person types there.
    ASSERT_TRUE(windowwalk::setUpAsSeen(w.get(), c));
    w->show();
    QApplication::setActiveWindow(w.get());
    w->activateWindow();
    QApplication::processEvents();
    if (panels) {
        bool shown = false;
        for (QWidget* child : w->findChildren<QWidget*>()) {
            const QString n = child->objectName();
            if (child->isHidden() && !n.isEmpty() && !n.startsWith(QLatin1String("qt_")) &&
                !std::any_of(c.unread.begin(), c.unread.end(),
                             [&](const char* u) { return n == QLatin1String(u); })) {
                child->show();
                shown = true;
            }
        }
        if (!shown)
            return;  // no panel to show
        QApplication::processEvents();
    }

    // The controls a person uses in the window as it shows.
    QList<QWidget*> expected;
    int cells = 0;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        if (isControl(child) && child->isVisibleTo(w.get()) && child->isEnabled()) {
            expected.append(child);
            cells += ownCells(child);
        }
    }
    if (expected.isEmpty())
        return;  // a picture with nothing to use (the installer's busy notice)

    QWidget* start = focusedControl(w.get());
    if (!start) {
        press(w.get(), Qt::Key_Tab, Qt::NoModifier);
        start = focusedControl(w.get());
    }
    ASSERT_TRUE(start) << c.program << " " << c.window << ": no control takes the focus";
    const int limit = 2 * (int(expected.size()) + cells) + 10;

    const Round ahead = walk(c, w.get(), start, limit);
    ASSERT_TRUE(alive) << c.program << " " << c.window << ": "
                       << ahead.faults.join(QStringLiteral("; ")).toStdString() << "\n  messages: "
                       << messages.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(ahead.faults.isEmpty()) << c.program << " " << c.window << " Tab: "
                                        << ahead.faults.join(QStringLiteral("; ")).toStdString()
                                        << "\n  visited: " << names(ahead.visited).toStdString();

    // Every control is reached; of the option buttons that exclude each other, the chosen
    // one stands for its group (the arrows move between them).
    QStringList missed;
    for (QWidget* control : expected) {
        if (ahead.visited.contains(control))
            continue;
        auto* option = qobject_cast<QRadioButton*>(control);
        if (option && option->autoExclusive()) {
            const bool groupReached = std::any_of(
                ahead.visited.begin(), ahead.visited.end(), [&](QWidget* v) {
                    auto* other = qobject_cast<QRadioButton*>(v);
                    return other && other->autoExclusive() &&
                           other->parentWidget() == option->parentWidget();
                });
            if (groupReached)
                continue;
        }
        missed << nameOf(control);
    }
    EXPECT_TRUE(missed.isEmpty()) << c.program << " " << c.window << ": Tab never reaches "
                                  << missed.join(QLatin1Char(' ')).toStdString()
                                  << "\n  visited: " << names(ahead.visited).toStdString();

    QStringList unnamed;
    for (QWidget* control : ahead.visited) {
        const QString name = control->accessibleName().trimmed();
        if (name.isEmpty() || name == control->objectName())
            unnamed << QStringLiteral("%1 (\"%2\")").arg(nameOf(control), name);
    }
    EXPECT_TRUE(unnamed.isEmpty()) << c.program << " " << c.window
                                   << ": no readable accessible name: "
                                   << unnamed.join(QStringLiteral(", ")).toStdString();

    // Shift+Tab leaves every control of the round too (Ctrl+Shift+Tab a grid that keeps
    // its Tab): none holds the focus against it.
    QStringList held;
    for (QWidget* control : ahead.visited) {
        if (!alive || !canTakeFocus(w.get(), control))
            continue;
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (focusedControl(w.get()) != control)
            continue;  // the control passed the focus on as it came (a checked date)
        int presses = 0;
        do {
            press(w.get(), Qt::Key_Backtab,
                  keepsTab(c, control) ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ShiftModifier);
        } while (alive && focusedControl(w.get()) == control && ++presses <= ownCells(control));
        if (alive && focusedControl(w.get()) == control)
            held << nameOf(control);
    }
    EXPECT_TRUE(held.isEmpty()) << c.program << " " << c.window << ": Shift+Tab never leaves "
                                << held.join(QLatin1Char(' ')).toStdString();
    if (alive)
        w->close();
}

class KeyboardWalk : public ::testing::TestWithParam<WindowCase> {};

TEST_P(KeyboardWalk, TabReachesEveryControlAndComesBack)
{
    walkWindow(GetParam(), false);
}

TEST_P(KeyboardWalk, TabReachesEveryControlOfThePanelsShownLater)
{
    walkWindow(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, KeyboardWalk, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
