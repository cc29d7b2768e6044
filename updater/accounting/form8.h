// The updater window of the pawn-shop database ZOLPEN.MDB.
#pragma once

#include "updater/accounting/updater_form.h"

namespace updater {

class Form8 : public UpdaterForm {
    Q_OBJECT
public:
    Form8(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);
};

}  // namespace updater
