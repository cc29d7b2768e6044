/*
 * Form2 is the month clear window set to the journal table. It passes the journal kind, its
 * caption and warning texts, the table name, the message title and five colours to
 * MonthClearWindow, and only names itself.
 */
#include "accounting/settings/form2.h"

#include "platform/messages.h"

namespace talmer {

Form2::Form2(const QString& workingFolder, QWidget* parent)
    : MonthClearWindow(workingFolder, MonthTableKind::Journal,
                       {"ANULARE JURNAL LUNA",
                        "SELECTATI LUNA DIN CARE DORITI SA ELIMINATI DATELE DIN JURNALUL "
                        "OPERATIUNILOR SI APASATI OK .ATENTIE - OPERATIUNEA SE EXECUTA "
                        "NECONDITIONAT SI IREVERSIBIL.",
                        "JURNAL_CURENT",
                        platform::kAttentionTitle,
                        QColor(128, 255, 255),
                        QColor(255, 0, 0),
                        QColor(0, 255, 0),
                        QColor(128, 255, 128),
                        QColor(255, 255, 128)},
                       parent)
{
    setObjectName(QStringLiteral("Form2"));
}

}  // namespace talmer
