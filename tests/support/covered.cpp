/*
 * Lists the keyboard-reachable controls of a window that other widgets mostly hide. Each named,
 * shown, enabled control that takes Tab focus is sampled at a 7 by 7 grid of points. Each point is
 * mapped into the window, and the window's topmost widget there is asked for. A point counts as
 * covered when that widget is neither the control nor one of its children. namedFrom gives the
 * covering widget a name for the report.
 */
#include "support/covered.h"

#include <QWidget>

namespace testsupport {

namespace {

// The nearest widget with an object name, from `w` up: the control a person would name.
QString namedFrom(const QWidget* w)
{
    // Walks up the parents. Names starting with "qt_" are skipped, so Qt's own inner widgets give
    // way to the control around them.
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QStringLiteral("(unnamed)");
}

}  // namespace

QStringList coveredControls(QWidget* window)
{
    QStringList faults;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const QString name = w->objectName();
        // Skipped: controls Tab never stops on, separate windows, and controls whose focus goes to
        // a proxy.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || w->isWindow() ||
            !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
            w->focusProxy())
            continue;
        // Points spread over the control: each shows the control, or what lies over it.
        constexpr int kSteps = 7;
        int points = 0;
        int covered = 0;
        QString over;
        for (int i = 0; i < kSteps; ++i) {
            for (int j = 0; j < kSteps; ++j) {
                // These are the centres of the grid's cells. For a width of 70: i = 0 gives 5, and
                // i = 6 gives 13 * 70 / 14 = 65.
                const QPoint inside((2 * i + 1) * w->width() / (2 * kSteps),
                                    (2 * j + 1) * w->height() / (2 * kSteps));
                const QPoint at = w->mapTo(window, inside);
                // Points outside the window cannot be seen or covered, so they count for neither
                // side.
                if (!window->rect().contains(at))
                    continue;
                ++points;
                QWidget* top = window->childAt(at);
                if (top == w || (top && w->isAncestorOf(top)))
                    continue;
                ++covered;
                // A null top gives "(unnamed)". Only the last covering widget is named.
                over = namedFrom(top);
            }
        }
        // This means strictly more than half. Of 49 points, 25 covered is a fault (50 > 49), while
        // 24 is not.
        if (points > 0 && 2 * covered > points)
            faults << QStringLiteral("%1 under %2").arg(name, over);
    }
    return faults;
}

}  // namespace testsupport
