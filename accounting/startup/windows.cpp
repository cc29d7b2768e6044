#include "accounting/startup/windows.h"

#include "platform/messages.h"
#include "platform/navigation.h"

#include <QHash>
#include <QWidget>
#include <exception>

namespace talmer {

namespace {

template <class W>
QWidget* make(const QString& workingFolder)
{
    return new W(workingFolder);
}

// The windows built into the program. A kind that is not listed has no factory yet.
QHash<WindowKind, WindowFactory>& factories()
{
    static QHash<WindowKind, WindowFactory> table = [] {
        QHash<WindowKind, WindowFactory> t;
        // One line a window, e.g. t.insert(WindowKind::Journal, &make<JURNAL_BUN>);
        return t;
    }();
    return table;
}

}  // namespace

WindowFactory windowFactory(WindowKind kind) { return factories().value(kind); }

WindowFactory setWindowFactory(WindowKind kind, WindowFactory factory)
{
    WindowFactory previous = factories().value(kind);
    if (factory)
        factories().insert(kind, std::move(factory));
    else
        factories().remove(kind);
    return previous;
}

QWidget* openFromMenu(QWidget* menu, const WindowFactory& factory, const QString& workingFolder,
                      const QString& failureText, const QString& failureTitle)
{
    QWidget* window = nullptr;
    try {
        if (factory)
            window = factory(workingFolder);
        if (window)
            return platform::openFromMenu(menu, window);
    } catch (const std::exception&) {
    }
    // The window did not come up: the menu stays (or comes back) on screen.
    delete window;
    menu->show();
    platform::showMessage(failureText, failureTitle, platform::MessageIcon::Information,
                          platform::MessageButtons::Ok);
    return nullptr;
}

}  // namespace talmer
