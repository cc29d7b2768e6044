// The first updater window of the commercial-management database ZUMP.MDB.
#pragma once

#include "updater/accounting/updater_form.h"

namespace updater {

class Form6 : public UpdaterForm {
    Q_OBJECT
public:
    Form6(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);
};

}  // namespace updater
