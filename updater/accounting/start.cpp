/*
 * Shows Form7 on the heap; Qt deletes it once it closes, so the returned pointer lapses then.
 */
#include "updater/accounting/start.h"

#include "updater/accounting/form7.h"

namespace updater {

Form7* StartUpdater(const QString& workingFolder, UpdaterState& state)
{
    auto* form = new Form7(workingFolder, state);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

}  // namespace updater
