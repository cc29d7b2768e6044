#include "accounting/startup/startup.h"

namespace talmer {

bool StartAccountingProgram(const QString& workingFolder)
{
    (void)workingFolder;
    return false;
}

}  // namespace talmer
