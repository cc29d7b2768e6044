// ANULARE JURNAL LUNA: empties the journal table of one month.
#pragma once

#include "accounting/settings/month_clear_window.h"

namespace talmer {

class Form2 : public MonthClearWindow {
    Q_OBJECT
public:
    explicit Form2(const QString& workingFolder, QWidget* parent = nullptr);
};

}  // namespace talmer
