// The first updater window of the enterprise-management database TIRBALONE.MDB. Its update
// button's caption shows the last table copied ("BANCA-OK") and "EXECUTA UPDATE-END" after
// a completed update. Its button "VERIFICARE CREDITE-CREANTE" (Command4) leads on to the
// second window of the database, Form51, with the debt check.
#pragma once

#include "updater/accounting/updater_form.h"

namespace updater {

class Form51;

class Form5 : public UpdaterForm {
    Q_OBJECT
public:
    Form5(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);

    // Shows Form51 on the same folder and state in place of this window.
    Form51* openDebtCheck();
};

// The progress caption for a table: its name without outer blanks, then "-OK".
QString TableProgressCaption(const QString& table);

}  // namespace updater
