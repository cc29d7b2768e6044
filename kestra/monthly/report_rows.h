// Rows of the balance reports: the report row (one line of RAPOARTE_A), the account rows
// of a month, the totalling-account rows and the prefix groups of the synthetic balances.
#pragma once

#include "common/balanceline.h"
#include "common/chart.h"
#include "common/money.h"
#include "common/past_limit.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace platform {
class Database;
}

namespace kestra {

// One row of the report row table RAPOARTE_A. d[0..7] are NUMARD1..NUMARD8:
// opening debit and credit, turnover debit and credit, total debit and credit, final
// debit and credit balance. numari1 0 means "not numbered".
struct ReportRow {
    QString text1;
    QString text2;
    QString text3;
    std::array<double, 8> d{};
    int numari1 = 0;
    bool isTotalling() const;  // TEXT3 "T"
};

// The sums of a report are taken in whole cents (common::CentsSum), each amount as it is
// stored: the cents of amount `column` of `row`, and the amount of a sum of the row's,
// refused (common::AmountPastLimit) when past the limit.
__int128 RowAmountCents(const ReportRow& row, int column);
double RowSum(const ReportRow& row, int column, __int128 cents);

// Totals from opening sums and turnover, then the final balance: D - C on the debit side
// when above zero, else C - D on the credit side (equal totals give 0 on both). Taken in
// whole cents; a total or balance past the amount limit throws common::AmountPastLimit.
void SetTotalsAndBalance(ReportRow& row);
void SetFinalBalance(ReportRow& row);  // from d[4] and d[5] only

// A balance row as a report reads it; `nullAccount` marks a CONT that holds no value.
struct SourceRow {
    QString account;
    bool nullAccount = false;
    double ind = 0, inc = 0, rud = 0, ruc = 0;
};

// The rows of a month balance table (or DENOMINARE_BAL) in table order; none when the
// table does not exist. Amounts are read as numbers only (common::ReportAmountOrRefusal);
// amounts without a value read 0. Throws platform::DbError when the database cannot be read
// (busy, damaged, missing file): that is a failure, not "no data"; common::AmountNotNumber
// for an amount that is a text or a blob; and common::AmountPastLimit for a row holding an
// amount past the amount limit.
QVector<SourceRow> ReadMonthBalance(const QString& workingFolder, const QString& balanceTable);
// The same rows handed to `row` one by one as they are read, without a list of them.
void ForEachMonthBalanceRow(const QString& workingFolder, const QString& balanceTable,
                            const std::function<void(const SourceRow&)>& row);

// The report row of one balance row, numbered ++counter (the rows of a month in order are
// numbered from 1); the name is that of the first chart record with the same account text.
ReportRow MonthAnalyticRow(const SourceRow& balance, const common::ChartNames& names, int& counter);

struct TotallingAccount {
    QString cont;
    QString denumire;
};
// TOTALIZARI in table order; empty when the table does not exist. Throws
// platform::DbError when the database cannot be read.
QVector<TotallingAccount> ReadTotallingAccounts(const QString& workingFolder);

// Adds a "T" row for each totalling account code C (trimmed) that has no row of its own
// (TEXT1 equal to C, totalling rows added here included) and whose account rows (trimmed
// TEXT1 beginning with C, "T" rows left out) have at least one of the four sums above 0.
// Rows are numbered on from `counter`. A blank code adds nothing. The sums are taken in
// whole cents; one past the amount limit throws common::AmountPastLimit.
void AddTotallingRows(QVector<ReportRow>& rows, const QVector<TotallingAccount>& accounts,
                      int& counter);

// The same rows from the table's rows handed over one by one (`add`, in table order), so
// that the rows need not be held: `rows` then gives the "T" rows AddTotallingRows appends.
class TotallingSums {
public:
    explicit TotallingSums(const QVector<TotallingAccount>& accounts);
    TotallingSums(const TotallingSums&) = delete;
    TotallingSums& operator=(const TotallingSums&) = delete;
    void add(const ReportRow& row);
    QVector<ReportRow> rows(int& counter);

private:
    // A code asked for, trimmed, with the sums of the account rows it begins, added in row
    // order, and whether a row of the table has it as TEXT1.
    struct Code {
        std::array<common::CentsSum, 4> sums{};
        bool summed = false;
        bool ownRow = false;
    };
    QVector<TotallingAccount> accounts_;
    QVector<QString> codes_;          // owns the texts the keys below view
    QHash<QStringView, Code> byCode_;
    QVector<qsizetype> lengths_;      // the code lengths, each once
};

// The group level of the box: the leading number with blanks ignored, rounded half to
// even; nullopt when it is negative or too large for 32 bits.
std::optional<int> GroupLevel(const QString& text);

// Group rows through the shared group step (common::PrefixGroupSums): every balance row
// counts in the group of its prefix wherever it stands; the groups with rows in list order,
// then each prefix that is no group of the list on a row of its own. A group without rows
// gets no row; a row without an account counts nowhere. Rows are numbered 1, 2, 3 ... in
// that order. Amounts are added in whole cents; a group sum past the amount limit throws
// common::AmountPastLimit.
QVector<ReportRow> SumPrefixGroups(const QVector<common::PrefixGroup>& groups, int level,
                                   const QVector<SourceRow>& balance);

// The balance rows with each amount rounded to two decimals (monthly synthetic balance).
QVector<SourceRow> RoundedRows(QVector<SourceRow> rows);

}  // namespace kestra

// Rows of a large balance grow without copying their texts.
Q_DECLARE_TYPEINFO(kestra::ReportRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kestra::SourceRow, Q_RELOCATABLE_TYPE);
