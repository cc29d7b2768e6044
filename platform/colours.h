// The colours a window or a control is given for itself alone.
#pragma once

#include <QColor>

class QWidget;

namespace platform {

// Gives the widget `colour` as its own background, its children drawn over it. Nothing
// reaches the children through the palette: each control keeps its own colours (the
// system's text colour where it is given none), as a coloured window leaves them on the
// desktop platform. A text box's own field keeps its palette's Base colour.
void fillOwnBackground(QWidget* widget, const QColor& colour);

// The contrast of two colours as the accessibility guidelines define it, from 1 (none) to
// 21 (black on white); a caption needs at least 3.
double contrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever reads better on `background`: the text of a coloured control
// that is given no text colour of its own.
QColor textColourOn(const QColor& background);

}  // namespace platform
