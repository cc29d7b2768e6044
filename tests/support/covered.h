// What a person cannot see of a window's controls: a control that Tab stops on while most
// of it lies under another part of the window (a panel shown over it) is taken by the
// keyboard unseen.
#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// One line per control that takes the focus by Tab (shown and enabled) and lies more than
// half under another widget of `window`: "<control> under <widget>". The window must be
// shown.
QStringList coveredControls(QWidget* window);

}  // namespace testsupport
