// The synthetic balance window SINTETIC: the month's trial balance summed by class, group,
// synthetic account or any prefix length, shown as a text page, exported as a browser page
// and printed.
#pragma once

#include <QString>

#include "accounting/reports/balance_report_window.h"

class QLabel;
class QLineEdit;

namespace talmer {

class SINTETIC : public BalanceReportWindow {
    Q_OBJECT
public:
    explicit SINTETIC(const QString& workingFolder, QWidget* parent = nullptr);

protected:
    PageResult writePage() override;
    PageResult writeExport() override;

private:
    QLabel* label1_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QLineEdit* text2_ = nullptr;
};

}  // namespace talmer
