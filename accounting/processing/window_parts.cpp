#include "accounting/processing/window_parts.h"

#include "platform/access.h"
#include "platform/messages.h"

#include <QLabel>
#include <QPushButton>
#include <exception>

namespace talmer::ui {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        platform::setLabelFor(label, buddy);
    return label;
}

void showFailure(const QString& title, const QString& text)
{
    platform::showMessage(text, title, platform::MessageIcon::Critical);
}

void guarded(const QString& failureTitle, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception&) {
        showFailure(failureTitle);
    }
}

}  // namespace talmer::ui
