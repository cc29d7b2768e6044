// Reads each caption of a window against what is really painted behind it: a label, a
// button text or a frame title whose colour stands out less than 3:1 from its own
// background cannot be read.
#pragma once

#include <QStringList>

class QWidget;

namespace windowwalk {

// One line per caption read at less than 3:1, "<control>: <what>", in the order the
// controls are met. The window must be shown.
QStringList contrastFaults(QWidget* window);

}  // namespace windowwalk
