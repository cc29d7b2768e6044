// The second updater window of the commercial-management database ZUMP.MDB, with the
// frame of the debt check (its buttons "VERIFICA " and "CORECTEAZA" and the report box).
#pragma once

#include "updater/accounting/updater_form.h"

namespace updater {

class Form61 : public UpdaterForm {
    Q_OBJECT
public:
    Form61(const QString& workingFolder, UpdaterState& state, QWidget* parent = nullptr);

    // Set by a debt check that listed documents; cleared by every test.
    int mismatchFound() const { return mismatchFound_; }
    void setMismatchFound(int value) { mismatchFound_ = value; }

protected:
    void beforeTest() override { mismatchFound_ = 0; }

private:
    int mismatchFound_ = 0;
};

}  // namespace updater
