// Measures a window the way a person reads it: every caption, label, button text, grid
// header and fixed description must fit the box that shows it, in the font the box
// really uses, and every control must lie inside its window.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace windowwalk {

struct WalkOptions {
    // Panels the walk showed although the window keeps them hidden until later: they are
    // read, but they cover no other caption (they never show together).
    QSet<QWidget*> shownLater;
    // Text boxes whose lines (ended by line breaks) must each show as one line.
    QStringList wholeLines;
};

// One line per fault, "<control>: <what>", in the order the controls are met.
QStringList captionFaults(QWidget* window, const WalkOptions& options = {});

}  // namespace windowwalk
