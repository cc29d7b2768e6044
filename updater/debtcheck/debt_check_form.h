// An updater window with the frame of the debt check: the buttons "VERIFICA " and
// "CORECTEAZA" and the report box Text2, and the window's own flag that ties a check that
// listed documents to the correction.
#pragma once

#include "updater/accounting/updater_form.h"
#include "updater/debtcheck/debt_check.h"

namespace updater {

class DebtCheckForm : public UpdaterForm {
    Q_OBJECT
public:
    // Set by a debt check that listed documents; cleared by every test.
    int mismatchFound() const { return mismatchFound_; }
    void setMismatchFound(int value) { mismatchFound_ = value; }

protected:
    // `frame` places Frame1 and `report` the report box Text2, in twips.
    DebtCheckForm(const QString& workingFolder, UpdaterState& state, const UpdaterFormLayout& layout,
                  UpdaterProfile profile, const DebtCheckConfig& config,
                  const platform::Twips& frame, const platform::Twips& report, QWidget* parent);

    void beforeTest() override { mismatchFound_ = 0; }

private:
    int mismatchFound_ = 0;
};

}  // namespace updater
