#include "caption_contrast.h"

#include "platform/colours.h"

#include <QAbstractButton>
#include <QColor>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace windowwalk {

namespace {

// The colour that covers most of `area` of the painted window: what the text stands on.
// Near shades count as one (a button face is drawn as a gradient), so the many pixels of a
// face outweigh the few of its text; the colour given is their average.
QColor mostPainted(const QImage& image, const QRect& area)
{
    struct Shade {
        int count = 0;
        qint64 r = 0, g = 0, b = 0;
    };
    QHash<int, Shade> shades;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            Shade& s = shades[(qRed(p) >> 4) << 8 | (qGreen(p) >> 4) << 4 | qBlue(p) >> 4];
            ++s.count, s.r += qRed(p), s.g += qGreen(p), s.b += qBlue(p);
        }
    Shade best;
    for (const Shade& s : shades)
        if (s.count > best.count)
            best = s;
    if (best.count == 0)
        return QColor();
    return QColor(int(best.r / best.count), int(best.g / best.count), int(best.b / best.count));
}

struct Caption {
    QString text;
    QColor colour;
    QRect area;  // in the widget's own coordinates
};

// The caption a control shows, its colour and the part of the control it stands in; an
// empty text for a control that shows none.
Caption captionOf(QWidget* w)
{
    const QPalette& pal = w->palette();
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return {box->title(), pal.color(QPalette::WindowText), label};
    }
    if (auto* label = qobject_cast<QLabel*>(w))
        return {label->text(), pal.color(label->foregroundRole()), label->contentsRect()};
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return {button->text(), pal.color(button->foregroundRole()), button->rect()};
    return {};
}

QString name(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

}  // namespace

QStringList contrastFaults(QWidget* window)
{
    QStringList faults;
    const QImage image = window->grab().toImage();
    const double ratio = window->devicePixelRatioF();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A disabled control is drawn faint on purpose; a hidden one is not read.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const Caption caption = captionOf(w);
        if (caption.text.trimmed().isEmpty() || caption.area.isEmpty())
            continue;
        const QRect area(w->mapTo(window, caption.area.topLeft()) * ratio, caption.area.size() * ratio);
        const QColor background = mostPainted(image, area);
        const double contrast = platform::contrastRatio(caption.colour, background);
        if (contrast < 3.0)
            faults << QStringLiteral("%1: \"%2\" in %3 on %4, contrast %5:1")
                          .arg(name(w), caption.text, caption.colour.name(), background.name())
                          .arg(contrast, 0, 'f', 2);
    }
    return faults;
}

}  // namespace windowwalk
