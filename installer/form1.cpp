/*
 * Draws the busy notice once into a 228 by 89 pixmap when the window is built, then paints that
 * pixmap unscaled at the top-left corner on every repaint; the window shows only a title bar with
 * a close button.
 */
#include "installer/form1.h"

#include "platform/access.h"
#include "platform/fonts.h"

#include <QPainter>

namespace installer {

namespace {

// 228 by 89 pixels: two lines of lettering on a bright yellow-green ground.
QPixmap busyPicture()
{
    QPixmap picture(228, 89);
    picture.fill(QColor(222, 253, 2));
    QPainter painter(&picture);
    QFont font = platform::mappedFont(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(17);
    painter.setFont(font);
    painter.setPen(QColor(128, 64, 0));
    painter.drawText(QRect(0, 6, 228, 38), Qt::AlignCenter, QStringLiteral("PROGRAMUL LUCREAZA"));
    painter.setPen(QColor(218, 165, 32));
    painter.drawText(QRect(0, 46, 228, 38), Qt::AlignCenter, QStringLiteral("NU DERANJATI !"));
    return picture;
}

}  // namespace

Form1::Form1(const QString&, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      picture_(busyPicture())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("                 ATENTIE"));
    // Integer division gives 229 by 92 pixels, a little larger than the picture; the strip past it
    // shows the window's own background.
    resize(3435 / 15, 1380 / 15);
    platform::applyAccessibility(this);
}

void Form1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

}  // namespace installer
