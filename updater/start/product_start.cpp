/*
 * Maps the product name on the command line to the updater window that is created. One table of
 * product, window name and factory serves the name listing, the window-name lookup and the start
 * alike, so adding a row is enough for all three.
 */
#include "updater/start/product_start.h"

#include "common/installation.h"
#include "platform/messages.h"
#include "updater/accounting/form7.h"
#include "updater/accounting/form8.h"
#include "updater/commercial/form6.h"
#include "updater/commercial/form61.h"
#include "updater/enterprise/form5.h"

#include <QWidget>

namespace updater {

namespace {

struct ProductWindow {
    const char* product;
    const char* window;
    QWidget* (*make)(const QString&, UpdaterState&);
};

template <class W>
QWidget* make(const QString& folder, UpdaterState& state)
{
    return new W(folder, state);
}

// The first row is the default when no argument is given, and the row order is the order in which
// the error message lists the names.
constexpr ProductWindow kProducts[] = {
    {"TALMER", "Form7", &make<Form7>},   {"ZOLPEN", "Form8", &make<Form8>},
    {"ZUMP", "Form6", &make<Form6>},     {"ZUMPTERA", "Form61", &make<Form61>},
    {"TIRBALONE", "Form5", &make<Form5>},
};

const ProductWindow* productFor(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return &kProducts[0];
    // Two or more arguments name no product, even when the first of them is a known name.
    if (arguments.size() != 1)
        return nullptr;
    // The match ignores case, so "tirbalone" selects Form5.
    for (const ProductWindow& p : kProducts) {
        if (arguments.front().compare(QLatin1String(p.product), Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

}  // namespace

QStringList UpdaterProducts()
{
    QStringList names;
    for (const ProductWindow& p : kProducts)
        names.append(QLatin1String(p.product));
    return names;
}

QString UpdaterWindowFor(const QStringList& arguments)
{
    const ProductWindow* p = productFor(arguments);
    return p ? QLatin1String(p->window) : QString();
}

QWidget* StartUpdaterFor(const QString& workingFolder, UpdaterState& state,
                         const QStringList& arguments)
{
    // The program folder holds one version whole before any of its files is read.
    if (!common::settleInstallationAtStart(workingFolder))
        return nullptr;
    const ProductWindow* p = productFor(arguments);
    if (!p) {
        // The arguments are joined by blanks, so "zump x" is shown as one unknown argument,
        // followed by the list of names.
        platform::showMessage(QStringLiteral("Argumentul \"") + arguments.join(QLatin1Char(' ')) +
                                  QStringLiteral("\" nu este cunoscut. Se poate da unul din: ") +
                                  UpdaterProducts().join(QStringLiteral(", ")) + QLatin1Char('.'),
                              QStringLiteral("VERIFICARE"), platform::MessageIcon::Critical);
        return nullptr;
    }
    // The window is created without a parent, and WA_DeleteOnClose deletes it when it closes.
    QWidget* window = p->make(workingFolder, state);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace updater
