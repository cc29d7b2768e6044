// The start of `update` for one product: with no argument the accounting-database window,
// as always; with one argument naming a product the window of that product's database.
#pragma once

#include "updater/accounting/update_state.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace updater {

// The product names `update` takes, in the order its message lists them: TALMER (the
// accounting database, as without an argument), ZOLPEN (pawn shop), ZUMP (commercial
// management), ZUMPTERA (the second commercial-management window, with the debt check)
// and TIRBALONE (enterprise management; its window leads on to the debt check).
QStringList UpdaterProducts();

// The system name of the window `update` opens for `arguments` (the command line without
// the program): "Form7" for none; empty when the arguments name no product (more than
// one, or an unknown name). Names are matched without regard to case.
QString UpdaterWindowFor(const QStringList& arguments);

// First finishes or undoes an installation cut short in the working folder
// (common::settleInstallationAtStart: null, after its message, when it cannot).
// Creates and shows that window (deleted when it closes). For arguments that name no
// product it shows a message listing the names and returns null: the program then ends.
QWidget* StartUpdaterFor(const QString& workingFolder, UpdaterState& state,
                         const QStringList& arguments);

}  // namespace updater
