// The second updater window of the commercial-management database ZUMP.MDB, with the
// frame of the debt check (its buttons "VERIFICA " and "CORECTEAZA" and the report box).
#pragma once

#include "updater/debtcheck/debt_check_form.h"

namespace updater {

class Form61 : public DebtCheckForm {
    Q_OBJECT
public:
    Form61(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);
};

}  // namespace updater
