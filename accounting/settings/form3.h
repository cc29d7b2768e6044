// ANULARE BALANTA LUNA: empties the balance table of one month.
#pragma once

#include "accounting/settings/month_clear_window.h"

namespace talmer {

class Form3 : public MonthClearWindow {
    Q_OBJECT
public:
    explicit Form3(const QString& workingFolder, QWidget* parent = nullptr);
};

}  // namespace talmer
