// The balances over a period: from the archived balances of a start month and an end
// month, each account's opening sums (start month), total sums (end month) and the
// turnover of the period between them.
#pragma once

#include "common/balanceline.h"
#include "common/chart.h"
#include "kestra/monthly/report_rows.h"
#include "kestra/monthly/report_run.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kestra {

inline constexpr const char* kNoPeriodText = "NU EXISTA PERIOADA DEFINITA!!!";
inline constexpr const char* kNotArchivedText =
    "Pentru a obtine acest raport in arhiva trebuie sa existe balanta din luna de inceput si "
    "luna de sfarsit a perioadei inscrise. UNA SAU AMBELE BALANTE NU EXISTA ARHIVATE!!! "
    "OPERATIUNE ABANDONATA. ";

// A date typed day before month: 05-03-2005, 5.3.2005 and 5/3/2005 give 5 March 2005; a
// two-digit year is taken in 2000..2099.
std::optional<QDate> ParseDayFirstDate(const QString& text);
QString DateText(const QDate& date);  // dd-mm-yyyy

// The first day of the month of a period box; nullopt when the box holds no date.
std::optional<QDate> PeriodMonthStart(const QString& box);

// The archived balance memo of the month starting at `firstDay` (the first archived row of
// that month in table order), its bytes as stored, for common::ForEachMemoRecord to read
// account by account; nullopt when that month is not archived. A database that cannot be
// read (held by another program, damaged) throws.
std::optional<QByteArray> ReadArchivedMemo(const QString& workingFolder, const QDate& firstDay);

// Names of the period analytic balance: by the exact account first (the first chart record
// with the same trimmed account, as the monthly analytic names it), and only when no record
// has that account, by its numeric value (the first chart record of that value).
class PeriodChartNames {
public:
    // From a chart's text, as common::ChartNames.
    PeriodChartNames(const QString& chartText, bool* whole);
    QString name(const QString& account) const;  // 40-padded, "" when none
private:
    common::ChartNames exact_;
    QString text_;  // the records the numeric values are found in
    mutable std::optional<QHash<double, QString>> numeric_;
};

// The period analytic rows from the records handed over one by one, every start-month
// record first, then the end-month ones: one row per start-month record (opening sums), the
// end-month totals put on the first row with the same account or on a new row; turnover
// and final balance on every row. Rows are not numbered.
class PeriodRows {
public:
    explicit PeriodRows(const PeriodChartNames* names) : names_(names) {}
    PeriodRows(const PeriodRows&) = delete;
    PeriodRows& operator=(const PeriodRows&) = delete;
    void addStart(const common::BalanceRow& b);
    void addEnd(const common::BalanceRow& b);
    // The rows with their turnover and final balance.
    QVector<ReportRow> take();

private:
    const PeriodChartNames* names_;
    QVector<ReportRow> rows_;
    // The first row of each account text; the keys view the texts of the rows, which stay
    // where they are when the rows move.
    QHash<QStringView, qsizetype> first_;
};

// The per-account rows in ascending account order as balance rows of the groups
// (opening debit and credit, turnover debit and credit); rows without an account left out.
QVector<SourceRow> PeriodLines(const QVector<ReportRow>& accountRows);

std::optional<PreparedReport> RunPeriodAnalytic(const QString& workingFolder,
                                                const ReportInputs& inputs);
std::optional<PreparedReport> RunPeriodSynthetic(const QString& workingFolder,
                                                 const ReportInputs& inputs);

}  // namespace kestra
