/*
 * Gives a widget a background colour of its own through a style sheet rule that names only it, and
 * picks black or white text for a background by comparing contrast ratios computed from relative
 * luminance.
 */
#include "platform/colours.h"

#include <QWidget>
#include <cmath>

namespace platform {

void fillOwnBackground(QWidget* widget, const QColor& colour)
{
    // A style sheet rule for this one widget, by its name: unlike a palette, it reaches no
    // child.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("colouredWindow"));
    // Without this attribute a plain QWidget does not paint the style sheet's background.
    widget->setAttribute(Qt::WA_StyledBackground, true);
    widget->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }")
                              .arg(widget->objectName(), colour.name()));
}

namespace {
double luminance(const QColor& c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter: black (0)
    // against white (1) gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textColourOn(const QColor& background)
{
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

}  // namespace platform
