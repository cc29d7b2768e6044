// Small helpers for the look of the accounting program's menu windows: places given in
// twips (15 to a pixel), coloured buttons and fonts by name.
#pragma once

#include "platform/fonts.h"
#include "platform/twips.h"

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

namespace talmer {

using platform::px;
using platform::windowFont;

// Places `w` at left, top with width × height, all in twips.
void placeTwips(QWidget* w, int left, int top, int width, int height);
// A push button with its system name, caption, background colour and tooltip.
QPushButton* menuButton(QWidget* parent, const char* name, const QString& caption,
                        const QColor& background, const QString& tooltip = QString());
// Background colour of a window or a control.
void setBackground(QWidget* w, const QColor& colour);

// Colours of the menus.
inline const QColor kRed{255, 0, 0};
inline const QColor kYellow{255, 255, 0};
inline const QColor kBlue{0, 0, 255};
inline const QColor kGreen{0, 192, 0};
inline const QColor kLightGreen{192, 255, 192};
inline const QColor kLightYellow{255, 255, 192};
inline const QColor kPaleYellow{255, 255, 224};
inline const QColor kLightCyan{192, 255, 255};
inline const QColor kLightBlue{192, 224, 255};
inline const QColor kSalmon{255, 160, 122};

}  // namespace talmer
