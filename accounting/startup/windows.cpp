/*
 * Keeps one table from each window kind to a function that builds its widget for a working folder,
 * and opens such a widget from a menu. The table is built on first use and shared by lookup and
 * replacement. openFromMenu runs the factory and passes the widget to the platform's menu opener;
 * an empty factory, a null widget or a std::exception instead leaves the menu shown with the
 * failure message.
 */
#include "accounting/startup/windows.h"

#include "accounting/archive/arhiva_window.h"
#include "accounting/archive/transfer_d.h"
#include "accounting/archive/transfer_window.h"
#include "accounting/journal/jurnal_bun.h"
#include "accounting/processing/cont_window.h"
#include "accounting/processing/form41.h"
#include "accounting/processing/inchidere_window.h"
#include "accounting/processing/pre_window.h"
#include "accounting/reports/bala_window.h"
#include "accounting/reports/fisacont_window.h"
#include "accounting/reports/sintetic_window.h"
#include "accounting/settings/form2.h"
#include "accounting/settings/form25.h"
#include "accounting/settings/form3.h"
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
    // A function-local static filled by a lambda is built only once, on the first call, and every
    // later call returns the same table.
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
        t.insert(WindowKind::ClearJournal, &make<Form2>);
        t.insert(WindowKind::ClearBalance, &make<Form3>);
        t.insert(WindowKind::Redefinitions, &make<Form25>);
        t.insert(WindowKind::JournalTransfer, &make<TRANSFER_J>);
        t.insert(WindowKind::BalanceTransfer, &make<TRANSFER_B>);
        t.insert(WindowKind::Redenomination, &make<TRANSFER_D>);
        t.insert(WindowKind::MonthArchive, &make<arhiva>);
        return t;
    }();
    return table;
}

}  // namespace

// value() gives a default-constructed, empty std::function for a kind with no entry, which callers
// test as false.
WindowFactory windowFactory(WindowKind kind) { return factories().value(kind); }

WindowFactory setWindowFactory(WindowKind kind, WindowFactory factory)
{
    // Read before the change, so a caller can put the old factory back by passing it to this
    // function again.
    WindowFactory previous = factories().value(kind);
    // An empty factory removes the entry rather than storing it, so windowFactory then returns
    // empty for that kind.
    if (factory)
        factories().insert(kind, std::move(factory));
    else
        factories().remove(kind);
    return previous;
}

QWidget* openFromMenu(QWidget* menu, const WindowFactory& factory, const QString& workingFolder,
                      const QString& failureText, const QString& failureTitle)
{
    // Starts null so that the delete below does nothing when the factory was empty, returned null
    // or threw.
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
    // Shown again because the platform opener may already have hidden the menu before failing.
    menu->show();
    platform::showMessage(failureText, failureTitle, platform::MessageIcon::Information,
                          platform::MessageButtons::Ok);
    return nullptr;
}

}  // namespace talmer
