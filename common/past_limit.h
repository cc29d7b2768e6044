// A report refused for an amount or a sum past the amount limit: what it names, and the
// message the report shows instead of its page.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace platform {
class Statement;
}

namespace common {

enum class StoredAmountFault;

// An amount a report reads, or a sum it makes, past the amount limit (AmountInRange,
// CentsInRange): the report is refused, naming it, and writes nothing. `total` marks a
// column total, else it stands on the row of `account`; `column` is its place among the
// report's columns, which the report names (BalanceColumnName for the eight balance
// columns); `figure` the amount as stored (StoredNumberText) or the sum to the cent
// (FormatCentsGrouped).
class AmountPastLimit : public std::runtime_error {
public:
    AmountPastLimit(bool total, QString account, int column, QString figure);
    bool total;
    QString account;
    int column;
    QString figure;
};

// A sum a report shows, in whole cents, as an amount (MoneyFromCents); past the amount
// limit it throws AmountPastLimit naming it to the cent: a column total when `total`, else
// on the row of `account`.
double SumWithinLimit(__int128 cents, bool total, const QString& account, int column);

// An amount a report reads on the row of `account`, in its `column`, as it stands; past the
// amount limit (AmountInRange) it throws AmountPastLimit naming it as stored
// (StoredNumberText).
double AmountWithinLimit(double amount, const QString& account, int column);

// An amount a report reads from column `col` of the statement's current row
// (StoredAmount), standing on the row of `account` in its `column`: one past the amount
// limit throws AmountPastLimit naming it as stored; a text or a blob throws
// StoredAmountRefused; a NULL gives nullopt.
std::optional<double> ReportAmount(const platform::Statement& st, int col, const QString& account,
                                   int column);

// An amount a report reads that is no number (a text, a blob: StoredAmountRefused with
// NotNumber), on the row of `account` in its `column`: the report is refused, naming it as
// it stands (`figure`, StoredValueFigure), and writes nothing.
class AmountNotNumber : public std::runtime_error {
public:
    AmountNotNumber(QString account, int column, QString figure);
    QString account;
    int column;
    QString figure;
};

// The same reading as ReportAmount, one that is no number throwing AmountNotNumber.
std::optional<double> ReportAmountOrRefusal(const platform::Statement& st, int col,
                                            const QString& account, int column);

// A report's refusal of an amount, one wording for every report: "Suma <figure> <where>
// <why>. Raportul nu a fost afisat.", `where` placing it ("a contului 401 (DEBIT)") and
// <why> as StoredAmountFaultText says it.
QString ReportAmountRefusalText(StoredAmountFault fault, const QString& figure, const QString& where);
// "Suma <figure> a contului <account> (<column>) nu este stocata ca numar. Raportul nu a
// fost afisat.", the column named `columnName`.
QString AmountNotNumberText(const AmountNotNumber& refusal, const QString& columnName);

// The refusal (title platform::kAttentionTitle), the column named `columnName`:
// "Suma <figure> a contului <account> (<column>) depaseste limita sumelor: ..." or
// "Totalul coloanei <column>, <figure>, depaseste limita sumelor: ...", each ending
// "Raportul nu a fost afisat.".
QString AmountPastLimitText(const AmountPastLimit& refusal, const QString& columnName);

// The eight columns of a balance, as the refusals name them: opening sums, turnover, total
// sums and final balance, each debit then credit ("SUME PRECEDENTE DEBITOR" ...
// "SOLD CREDITOR"); between two months (`period`) the first two are "SUME INITIALE" and
// "RULAJE IN PERIOADA".
QString BalanceColumnName(int column, bool period = false);

}  // namespace common
