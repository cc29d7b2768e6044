/*
 * Builds the balance variant of the month-clearing window. MonthClearWindow makes the controls and
 * empties the month's balance table; only the caption, the warning, the binding name and the
 * object name are set here.
 */
#include "accounting/settings/form3.h"

namespace talmer {

Form3::Form3(const QString& workingFolder, QWidget* parent)
    : MonthClearWindow(workingFolder, MonthTableKind::Balance,
                       {"ANULARE BALANTA LUNA",
                        "SELECTATI LUNA DIN CARE DORITI SA ELIMINATI BALANTA SI APASATI OK "
                        ".ATENTIE - OPERATIUNEA SE EXECUTA NECONDITIONAT SI IREVERSIBIL.",
                        "BALANTA_CURENTA"},
                       parent)
{
    setObjectName(QStringLiteral("Form3"));
}

}  // namespace talmer
