// Closes every window from inside the message its boxes show when the focus leaves them
// holding what they refuse: a box is given a text no check accepts ("X"), Tab leaves it,
// and while the message stands CLOSE is pressed through its accessible action (as a
// screen reader or a switch tool presses it). The window is opened from a menu, deleted
// on close: it must outlive the handler that showed the message, then go, and its menu
// come back.
#include "window_table.h"

#include "platform/messages.h"
#include "platform/navigation.h"
#include "support/month_box.h"
#include "support/workdir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

// The boxes a person types in: line edits and editable combo boxes, by name.
QStringList boxesOf(QWidget* window)
{
    QStringList names;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || !w->isVisibleTo(window) ||
            !w->isEnabled())
            continue;
        auto* edit = qobject_cast<QLineEdit*>(w);
        auto* combo = qobject_cast<QComboBox*>(w);
        if ((edit && !edit->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget())) ||
            (combo && combo->isEditable()))
            names << n;
    }
    return names;
}

QAbstractButton* closeButtonOf(QWidget* window)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().trimmed().compare(QLatin1String("CLOSE"), Qt::CaseInsensitive) == 0 &&
            b->isVisibleTo(window))
            return b;
    return nullptr;
}

void typeRefused(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEditText(QStringLiteral("X"));
    else
        static_cast<QLineEdit*>(box)->setText(QStringLiteral("X"));
}

// What happened to the window when the box was left holding a refused text.
struct Outcome {
    QStringList messages;
    bool deletedWhileShown = false;  // freed under the handler that showed the message
    bool deleted = false;            // gone once the handler returned
    bool menuBack = false;
};

Outcome closeFromMessage(const WindowCase& c, const QString& boxName)
{
    Outcome out;
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    const windowwalk::KeepRunning keepRunning;
    QWidget menu;
    menu.show();
    QWidget* window = c.make(dir.path());
    if (!window) {
        ADD_FAILURE() << "no window";
        return out;
    }
    const QPointer<QWidget> alive(window);
    QObject::connect(window, &QObject::destroyed, [&] { out.deletedWhileShown |= messages.showing(); });
    if (!windowwalk::setUpAsSeen(window, c)) {
        delete window;
        return out;
    }
    platform::openFromMenu(&menu, window);
    QApplication::setActiveWindow(window);
    testsupport::pumpEvents();
    QWidget* box = window->findChild<QWidget*>(boxName);
    if (!box || !box->isEnabled()) {  // turned off by what the window did on opening
        if (alive)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    }
    const QPointer<QWidget> boxAlive(box);
    box->setFocus(Qt::TabFocusReason);
    testsupport::pumpEvents();
    if (!alive || !boxAlive || !box->isVisible() || !box->isEnabled()) {
        // The window closed or turned the box off as the focus came to it (a run the
        // first control starts when the focus leaves it): nothing left to type in.
        if (alive)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    }
    typeRefused(box);
    messages.clear();
    bool pressed = false;
    messages.whileShown([&](const platform::Message&) {
        if (pressed || !alive)
            return;
        pressed = true;
        if (QAbstractButton* close = closeButtonOf(alive)) {
            EXPECT_TRUE(testsupport::pressAccessibly(close)) << c.window;
        } else {
            alive->close();
        }
    });
    QWidget* focused = window->focusWidget() ? window->focusWidget() : box;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(focused, &tab);
    testsupport::pumpEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::pumpEvents();
    out.messages = messages.texts();
    out.deleted = !alive;
    out.menuBack = menu.isVisible();
    messages.whileShown({});
    if (alive) {  // no message: the box took the text; the window closes as usual
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::pumpEvents();
        delete alive.data();
    }
    return out;
}

// Windows with a box checked when the focus leaves it (a month, a date): at least one of
// their boxes must show its message, or the walk would pass on nothing.
const char* const kChecked[][2] = {{"TALMER", "Form2"},      {"TALMER", "Form3"},
                                   {"TALMER", "TRANSFER_J"}, {"TALMER", "TRANSFER_D"},
                                   {"TALMER", "FISACONT"},   {"KESTRA", "Form1"}};

bool checksBoxes(const WindowCase& c)
{
    for (const auto& w : kChecked)
        if (QLatin1String(w[0]) == QLatin1String(c.program) && QLatin1String(w[1]) == QLatin1String(c.window))
            return true;
    return false;
}

class CloseInMessage : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CloseInMessage, AWindowClosedFromItsFocusLossMessageGoesOnlyAfterItsHandler)
{
    const WindowCase& c = GetParam();
    QStringList boxes;
    {
        testsupport::TempWorkdir dir;
        platform::ScriptedMessages messages;
        const windowwalk::KeepRunning keepRunning;
        std::unique_ptr<QWidget> w(c.make(dir.path()));
        ASSERT_TRUE(w);
        boxes = boxesOf(w.get());
    }
    QStringList withMessage;
    for (const QString& box : boxes) {
        const Outcome out = closeFromMessage(c, box);
        if (out.messages.isEmpty())
            continue;
        withMessage << box;
        EXPECT_FALSE(out.deletedWhileShown)
            << c.program << " " << c.window << " " << box.toStdString()
            << ": deleted while its message stands (" << out.messages.join(QStringLiteral(" | ")).toStdString()
            << ")";
        EXPECT_TRUE(out.deleted) << c.program << " " << c.window << " " << box.toStdString()
                                 << ": still there after CLOSE";
        EXPECT_TRUE(out.menuBack) << c.program << " " << c.window << " " << box.toStdString();
    }
    if (checksBoxes(c))
        EXPECT_FALSE(withMessage.isEmpty()) << c.program << " " << c.window << ": no box refused \"X\"";
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, CloseInMessage, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
