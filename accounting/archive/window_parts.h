// Pieces shared by the archive and transfer windows: sizes in twips, month boxes,
// captions and the boxes of their messages.
#pragma once

#include "platform/twips.h"

#include <QString>
#include <functional>

namespace common {
struct Month;
}

namespace platform {
class Database;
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

// "LUNA AMBIGUA", title "WARNING", no icon.
void showAmbiguousMonth();
// The month choice of a month box losing the focus: a text that is exactly one of the
// twelve month names becomes `choice` (true); any other text shows "LUNA AMBIGUA" and
// leaves the earlier choice in force (false).
bool acceptMonth(const QComboBox* box, const common::Month*& choice);
// A message titled platform::kAttentionTitle with the information icon.
void showAttention(const QString& text);

inline const QString kDone = QStringLiteral("OPERATIUNE EXECUTATA");
inline const QString kFailed = QStringLiteral("OPERATIUNE ESUATA");

// Opens TALMER.MDB of the working folder and runs `work` on it, then closes it. True when
// `work` ran to its end. A database that cannot be used is no missing data: held by
// another program past the busy timeout (or under its exclusive file lock) it shows the
// in-use text, unreadable, damaged or on a full disk "OPERATIUNE ESUATA"; either way it
// gives false, the work's transaction rolled back and the database as it was. A stored
// amount that is no amount and refuses the work (RowAmountRefused) shows its message,
// which names the row and the amount. The window's own "no data" messages stay for what `work`
// finds missing.
bool withBook(const QString& workingFolder, const std::function<void(platform::Database&)>& work);

}  // namespace talmer::archiveui
