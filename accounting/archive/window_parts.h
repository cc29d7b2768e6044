// Pieces shared by the archive and transfer windows: sizes in twips, month boxes,
// captions and the boxes of their messages.
#pragma once

#include "platform/twips.h"

#include <QString>

namespace common {
struct Month;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace talmer::archiveui {

using platform::px;

// A control named `name` at a position in twips.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h);
QComboBox* monthBox(QWidget* parent, const char* name, int x, int y, int w);
QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, int x, int y, int w);
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w);
// The banner across the top of a window: bold white text on red, wrapped.
QLabel* banner(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h);

// A data binding shown as a framed bar bearing its name.
QLabel* bindingBar(QWidget* parent, const char* name, int x, int y, int w);

// The year of today's date, four digits.
QString currentYear();
// Centres the window on its screen.
void centre(QWidget* window);

// "LUNA AMBIGUA", title "WARNING", no icon.
void showAmbiguousMonth();
// The month choice of a month box losing the focus: a text that is exactly one of the
// twelve month names becomes `choice` (true); any other text shows "LUNA AMBIGUA" and
// leaves the earlier choice in force (false).
bool acceptMonth(const QComboBox* box, const common::Month*& choice);
// A message titled "ATENTIE" with the information icon.
void showAttention(const QString& text);

inline const QString kDone = QStringLiteral("OPERATIUNE EXECUTATA");

}  // namespace talmer::archiveui
