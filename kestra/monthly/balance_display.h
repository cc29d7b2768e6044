// The display of a balance report: the layout chosen by the kind of balance and the
// names option, its head lines, enlarged amount fonts, bound fields and totals, over the
// rows of the report row table.
#pragma once

#include "common/company.h"
#include "platform/report.h"

#include <QString>

namespace platform {
class Database;
}

namespace kestra {

enum class BalanceKind { Analytic, Synthetic };

struct DisplayRequest {
    BalanceKind kind = BalanceKind::Analytic;
    bool period = false;
    bool withNames = true;  // Option1; Option2 without names
    QString headLine;       // month line or period line
};

QString LayoutName(BalanceKind kind, bool withNames);
// "LUNA: " and the month text.
QString MonthHeadLine(const QString& month);
// "PERIOADA: ", the last 7 characters of each date box, " la " between them.
QString PeriodHeadLine(const QString& firstDate, const QString& secondDate);

// The layout, initialized with the footer offset and configured for the request over the
// rows of RAPOARTE_A in `scratch`. Each step that fails is passed over and the next runs,
// but for the reading of the rows: a failed read throws platform::DbError.
platform::report::Layout BuildBalanceLayout(const DisplayRequest& request,
                                            platform::Database& scratch,
                                            const common::CompanySettings& company,
                                            int footerOffset);

}  // namespace kestra
