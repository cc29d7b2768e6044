#include "platform/navigation.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

QWidget* openFromMenu(QWidget* menu, QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(menu);
    QObject::connect(window, &QObject::destroyed, menu, [guard] {
        if (guard)
            guard->show();
    });
    menu->hide();
    window->show();
    return window;
}

}  // namespace platform
