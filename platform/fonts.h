// One mapping for every font the windows and pages name. The windows were laid out for
// "MS Sans Serif", "Arial", "Tahoma", "Arial Narrow" and "Courier New"; on this platform
// those names stand for the Liberation fonts (Debian package fonts-liberation), whose
// widths match the common faces closely enough for every caption to keep fitting the
// boxes it was drawn for.
#pragma once

#include <QFont>
#include <QString>

class QLineEdit;

namespace platform {

// The installed family that stands in for `family` ("MS Sans Serif", "Arial", "Tahoma"
// → "Liberation Sans"; "Courier New" → "Liberation Mono"; "Arial Narrow" → "Liberation
// Sans Narrow"). Names are compared case-insensitively; an unknown name is kept.
QString mappedFamily(const QString& family);

// The style hint of `family`: fixed pitch for "Courier New", so a padded page stays in
// columns even where the mapped font is missing; sans serif for the others.
QFont::StyleHint styleHintFor(const QString& family);

// A font of a window: `family` through the mapping, `points` at the 96 dots an inch the
// window places assume (15 twips a pixel), so text and boxes keep their proportions on
// any screen. The sizes the windows use (8.25, 9.75, 12 ...) are whole pixels there.
QFont windowFont(const QString& family, double points, bool bold = false);

// A font for paper or a page painted at a known resolution: `family` through the
// mapping, the size left to the caller.
QFont mappedFont(const QString& family);

// The font of a window's controls that name none: "MS Sans Serif" 8.25.
QFont defaultWindowFont();

// Makes `defaultWindowFont()` the application font and registers the mapping as font
// substitutions, so a font made from a named face anywhere resolves the same way.
// Called by every program (and the tests) right after the application object exists.
void useSuiteFonts();

// Gives `box` the font `font`, or a smaller size of it when the box's text would not fit
// its width in `font`: a box that only shows a value (an amount under the box it was
// typed in) shows the whole value, never a part scrolled out of sight.
void fitFontToText(QLineEdit* box, const QFont& font);

}  // namespace platform
