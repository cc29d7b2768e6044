#include "accounting/settings/form2.h"

namespace talmer {

Form2::Form2(const QString& workingFolder, QWidget* parent)
    : MonthClearWindow(workingFolder, MonthTableKind::Journal,
                       {"ANULARE JURNAL LUNA",
                        "SELECTATI LUNA DIN CARE DORITI SA ELIMINATI JURNALUL SI APASATI OK "
                        ".ATENTIE - OPERATIUNEA SE EXECUTA NECONDITIONAT SI IREVERSIBIL.",
                        "JURNAL_CURENT"},
                       parent)
{
    setObjectName(QStringLiteral("Form2"));
}

}  // namespace talmer
