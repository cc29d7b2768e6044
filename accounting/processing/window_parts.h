// Small pieces the windows of this folder are built from: twips to pixels, named controls
// placed in twips, labels tied to their controls, and handlers that never let an
// exception reach the event loop.
#pragma once

#include "platform/twips.h"

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace talmer {
class TextPairGrid;
}

namespace talmer::ui {

using platform::kTwipsPerPixel;
using platform::px;

// Gives `control` its system name.
template <typename W>
W* named(W* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Places `control` at (x, y) with the size (width, height), all in twips.
template <typename W>
W* placed(W* control, int x, int y, int width, int height)
{
    control->setGeometry(px(x), px(y), px(width), px(height));
    return control;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
// A label whose text names `buddy` for assistive technology.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy);

// The read-only view "Grid1" of a two-column record grid. The model's current row follows
// the accountant's clicks, double clicks and keyboard moves; Enter on a row acts as a double
// click on it; Tab leaves the grid.
QTableView* makeRecordGrid(QWidget* parent, TextPairGrid* model);
// Makes the model's current row the view's current cell (in `column`) and scrolls to it.
void showCurrentRow(QTableView* view, const TextPairGrid* model, int column);

// A critical message box with the operation's failure text.
void showFailure(const QString& title, const QString& text = QStringLiteral("OPERATIUNE ESUATA"));
// The same for `failure`: the in-use text when another program held the database past the
// busy timeout, else "OPERATIUNE ESUATA".
void showFailure(const QString& title, const std::exception& failure);
// Runs a handler; an exception from it shows its failure (as above) under `failureTitle`.
void guarded(const QString& failureTitle, const std::function<void()>& handler);

}  // namespace talmer::ui
