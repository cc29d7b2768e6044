// The updater window of the accounting database TALMER.MDB, the one window shown at start.
#pragma once

#include "updater/accounting/updater_form.h"

namespace updater {

class Form7 : public UpdaterForm {
    Q_OBJECT
public:
    Form7(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);
};

}  // namespace updater
