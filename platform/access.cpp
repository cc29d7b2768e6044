#include "platform/access.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

const char* const kLabelProperty = "platformLabel";
// Set on a button disabled while it had its window's focus, until it is enabled again.
const char* const kFocusWhenEnabledProperty = "platformFocusWhenEnabled";

// The text a person reads on the widget itself; "" for inputs.
QString ownCaption(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().remove(QLatin1Char('&'));
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title().remove(QLatin1Char('&'));
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (w->isWindow())
        return w->windowTitle();
    return {};
}

// A caption a person can read out holds a letter or a digit: "|<" or ">" does not.
bool readable(const QString& caption)
{
    return std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The name a control's own caption gives it: a button in a titled frame is named by the
// frame's title joined to its caption (the same caption may stand in two frames, as the
// monthly and the period reports' buttons do); "" for a caption nobody can read out.
QString captionName(QWidget* w)
{
    const QString caption = ownCaption(w);
    if (!readable(caption))
        return {};
    if (qobject_cast<QAbstractButton*>(w)) {
        if (auto* frame = qobject_cast<QGroupBox*>(w->parentWidget())) {
            const QString title = ownCaption(frame).trimmed();
            if (!title.isEmpty())
                return title + QStringLiteral(": ") + caption.trimmed();
        }
    }
    return caption;
}

QString labelText(QLabel* label)
{
    return label->text().remove(QLatin1Char('&')).trimmed();
}

}  // namespace

void showCaptionNow(QAbstractButton* button, const QString& caption, bool enabled)
{
    if (!button)
        return;
    const bool nameFollowsCaption =
        button->accessibleName().isEmpty() || button->accessibleName() == captionName(button);
    button->setText(caption);
    // A focused button that is disabled passes the focus on to the next control: it takes
    // it back when it is enabled again, so that the next Enter presses it and not the
    // control after it. Its window may be inactive by then (a report's preview is in
    // front): the focus is then where the window's focus goes when it is active again.
    if (!enabled && button->isEnabled() && button->window()->focusWidget() == button)
        button->setProperty(kFocusWhenEnabledProperty, true);
    button->setEnabled(enabled);
    if (enabled && button->property(kFocusWhenEnabledProperty).toBool()) {
        button->setProperty(kFocusWhenEnabledProperty, QVariant());
        button->setFocus(Qt::OtherFocusReason);
    }
    if (nameFollowsCaption)
        button->setAccessibleName(captionName(button));
    if (button->isVisible())
        button->repaint();
}

void setLabelFor(QLabel* label, QWidget* control)
{
    if (!label || !control)
        return;
    label->setBuddy(control);
    control->setProperty(kLabelProperty, QVariant::fromValue(QPointer<QLabel>(label)));
}

void applyAccessibility(QWidget* window)
{
    if (!window)
        return;
    // Labels that name a control through their buddy.
    QHash<QWidget*, QLabel*> buddies;
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QLabel* l : labels) {
        if (l->buddy())
            buddies.insert(l->buddy(), l);
    }

    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (w->accessibleDescription().isEmpty())
            w->setAccessibleDescription(name);
        if (!w->accessibleName().isEmpty())
            continue;
        QString caption = captionName(w);
        if (caption.trimmed().isEmpty()) {
            QLabel* label = nullptr;
            const QVariant v = w->property(kLabelProperty);
            if (v.canConvert<QPointer<QLabel>>())
                label = v.value<QPointer<QLabel>>();
            if (!label)
                label = buddies.value(w);
            if (label)
                caption = labelText(label);
        }
        if (caption.trimmed().isEmpty())
            caption = w->toolTip().trimmed();
        // A control in a frame that nothing else names takes the frame's title.
        if (auto* frame = qobject_cast<QGroupBox*>(w->parentWidget());
            caption.trimmed().isEmpty() && frame)
            caption = ownCaption(frame);
        // A grid or a page of text that nothing names is the window's own content.
        if (caption.trimmed().isEmpty() && qobject_cast<QAbstractScrollArea*>(w) && w != window)
            caption = window->windowTitle();
        // A caption of signs only ("|<") when nothing better names the control.
        if (caption.trimmed().isEmpty())
            caption = ownCaption(w);
        // A control with nothing a person reads keeps no name of its own: a label whose
        // text comes later is then read by its text, never by its object name.
        if (!caption.trimmed().isEmpty())
            w->setAccessibleName(caption);
    }
}

}  // namespace platform
