// The second updater window of the enterprise-management database TIRBALONE.MDB, with the
// frame of the debt check; its update fills in the missing sales agents.
#pragma once

#include "updater/debtcheck/debt_check_form.h"

namespace updater {

class Form51 : public DebtCheckForm {
    Q_OBJECT
public:
    Form51(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);
};

}  // namespace updater
