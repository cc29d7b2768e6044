/*
 * Implements the look helpers: twip positions turned into pixels with px, a background colour set
 * through the palette, and push buttons coloured with a stylesheet.
 */
#include "accounting/startup/menu_look.h"

#include "platform/colours.h"
#include "platform/fonts.h"

#include <QPushButton>
#include <QWidget>

namespace talmer {

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    // Window colours windows and labels, Button colours buttons; auto-fill is needed for a child
    // widget to paint its palette background at all.
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Button, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QPushButton* menuButton(QWidget* parent, const char* name, const QString& caption,
                        const QColor& background, const QString& tooltip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // The caption colour is picked from the background by platform::textColourOn.
    const QColor text = platform::textColourOn(background);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; "
                                         "border: 1px solid gray; }"
                                         "QPushButton:disabled { color: gray; }")
                              .arg(background.name(), text.name()));
    // An empty tooltip leaves the button with none.
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    return button;
}

}  // namespace talmer
