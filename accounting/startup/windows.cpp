#include "accounting/startup/windows.h"

#include "accounting/journal/jurnal_bun.h"
#include "accounting/processing/cont_window.h"
#include "accounting/processing/form41.h"
#include "accounting/processing/inchidere_window.h"
#include "accounting/processing/pre_window.h"
#include "accounting/reports/bala_window.h"
#include "accounting/reports/fisacont_window.h"
#include "accounting/reports/sintetic_window.h"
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
        t.insert(WindowKind::Journal, &make<JURNAL_BUN>);
        t.insert(WindowKind::Processing, &make<PRE>);
        t.insert(WindowKind::AnalyticBalance, &make<BALA>);
        t.insert(WindowKind::SyntheticBalance, &make<SINTETIC>);
        t.insert(WindowKind::AccountSheet, &make<FISACONT>);
        t.insert(WindowKind::ChartOfAccounts, &make<CONT>);
        t.insert(WindowKind::ClosingSchemes, &make<INCHIDERE>);
        t.insert(WindowKind::TotallingAccounts, &make<Form41>);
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
