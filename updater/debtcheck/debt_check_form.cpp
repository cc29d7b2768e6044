#include "updater/debtcheck/debt_check_form.h"

#include "updater/debtcheck/debt_check_window.h"

namespace updater {

DebtCheckForm::DebtCheckForm(const QString& workingFolder, UpdaterState& state,
                             const UpdaterFormLayout& layout, UpdaterProfile profile,
                             const DebtCheckConfig& config, const Twips& frame,
                             const Twips& report, QWidget* parent)
    : UpdaterForm(workingFolder, state, layout, std::move(profile), parent)
{
    AddDebtCheckControls(this, frame, report);
    ConnectDebtCheck(this, config, folder(), state, mismatchFound_);
    finishBuilding();
}

}  // namespace updater
