// The analytic balance window BALA: the month's trial balance with or without account names,
// shown as a text page, exported as a browser page and printed.
#pragma once

#include <QString>

#include "accounting/reports/balance_report_window.h"

class QLabel;

namespace talmer {

class BALA : public BalanceReportWindow {
    Q_OBJECT
public:
    explicit BALA(const QString& workingFolder, QWidget* parent = nullptr);

protected:
    PageResult writePage() override;
    PageResult writeExport() override;

private:
    QLabel* label1_ = nullptr;
};

}  // namespace talmer
