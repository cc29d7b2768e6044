// The frame that shows which control holds the keyboard focus.
#pragma once

#include <QColor>

class QWidget;

namespace platform {

// From now on, the control that holds the focus in any window of the program is ringed
// by a frame drawn just outside it, over everything else in its window: a dark ring
// against the control and a light ring around it, so that one of the two stands out at
// least 4.5:1 from whatever surrounds the control (a face drawn the same focused or not,
// a coloured window). The combo box or spin box whose text field has the focus is ringed
// whole. Called once by setUpSuiteApplication.
void showFocusFrames();

// The rings' colours and widths, for the walks that measure them.
inline const QColor kFocusInnerRing = Qt::black;
inline const QColor kFocusOuterRing = Qt::white;
constexpr int kFocusRingWidth = 2;

}  // namespace platform
