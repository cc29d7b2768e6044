// The first updater window of the enterprise-management database TIRBALONE.MDB. Its update
// button's caption shows the last table copied ("BANCA-OK") and "EXECUTA UPDATE-END" after
// a completed update.
#pragma once

#include "updater/accounting/updater_form.h"

namespace updater {

class Form5 : public UpdaterForm {
    Q_OBJECT
public:
    Form5(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);
};

// The progress caption for a table: its name without outer blanks, then "-OK".
QString TableProgressCaption(const QString& table);

}  // namespace updater
