// Pieces shared by the archive and transfer windows: sizes in twips, month boxes,
// captions and the boxes of their messages.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace talmer::archiveui {

inline int px(int twips) { return twips / 15; }

// A control named `name` at a position in twips.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h);
QComboBox* monthBox(QWidget* parent, const char* name, int x, int y, int w);
QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, int x, int y, int w);
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w);
// The banner across the top of a window: bold white text on red, wrapped.
QLabel* banner(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h);

// The year of today's date, four digits.
QString currentYear();
// Centres the window on its screen.
void centre(QWidget* window);

// "LUNA AMBIGUA", title "WARNING", no icon.
void showAmbiguousMonth();
// A message titled "ATENTIE" with the information icon.
void showAttention(const QString& text);

inline const QString kDone = QStringLiteral("OPERATIUNE EXECUTATA");

}  // namespace talmer::archiveui
