// Reads every window of the four programs as a screen reader does: each control a person
// uses is announced by its accessible name, so no two controls of one window may share
// one, whether they show from the start or in a frame or panel shown later, and a name of
// signs only ("|<") says nothing.
#include "window_table.h"

#include "platform/messages.h"
#include "support/workdir.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QWidget>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::WindowCase;

// A control the window made that a person uses: a button, a box, a list, a grid, a page of
// text or a scroll bar.
bool isControl(const QWidget* w)
{
    const QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || w->isWindow())
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

class AccessibleNames : public ::testing::TestWithParam<WindowCase> {};

TEST_P(AccessibleNames, EveryControlReadsApartFromTheOthersInWords)
{
    const WindowCase& c = GetParam();
    windowwalk::Opened opened(c);
    ASSERT_TRUE(opened.asSeen(windowwalk::Seen::LaidOut));
    std::unique_ptr<QWidget>& w = opened.window;
    QMap<QString, QStringList> byName;  // accessible name -> the controls that carry it
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // Controls never shown, and what lies in them, are never read.
        bool unread = false;
        for (QWidget* up = child; up && up != w.get(); up = up->parentWidget())
            unread = unread || std::any_of(c.unread.begin(), c.unread.end(), [&](const char* u) {
                         return up->objectName() == QLatin1String(u);
                     });
        if (isControl(child) && !unread)
            byName[child->accessibleName().trimmed()] << child->objectName();
    }
    QStringList signsOnly;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (std::none_of(it.key().begin(), it.key().end(), [](QChar ch) { return ch.isLetterOrNumber(); }))
            signsOnly << QStringLiteral("\"%1\": %2").arg(it.key(), it.value().join(QLatin1Char(' ')));
    EXPECT_TRUE(signsOnly.isEmpty()) << c.program << " " << c.window << ": no words in\n  "
                                     << signsOnly.join(QStringLiteral("\n  ")).toStdString();
    QStringList shared;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1)
            shared << QStringLiteral("\"%1\": %2").arg(it.key(), it.value().join(QLatin1Char(' ')));
    EXPECT_TRUE(shared.isEmpty()) << c.program << " " << c.window << ":\n  "
                                  << shared.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, AccessibleNames, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

}  // namespace
