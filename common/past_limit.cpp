/*
 * Turns the amounts a report reads and the cent sums it makes into plain doubles, throwing
 * AmountPastLimit or AmountNotNumber when one cannot be shown, and builds the refusal texts the
 * report shows instead. The reading is layered: StoredAmount reads the cell, ReportAmount turns
 * its past-limit refusal into AmountPastLimit, and ReportAmountOrRefusal turns whatever
 * StoredAmountRefused remains into AmountNotNumber. AmountPastLimit derives only from
 * std::runtime_error, so the outer catch never mistakes it for a StoredAmountRefused.
 */
#include "common/past_limit.h"

#include "common/money.h"
#include "common/stored_amount.h"

#include <algorithm>

namespace common {

AmountPastLimit::AmountPastLimit(bool total, QString account, int column, QString figure)
    : std::runtime_error("an amount of the report is past the amount limit"),
      total(total),
      account(std::move(account)),
      column(column),
      figure(std::move(figure))
{
}

double SumWithinLimit(__int128 cents, bool total, const QString& account, int column)
{
    if (!CentsInRange(cents))
        throw AmountPastLimit(total, account, column, FormatCentsGrouped(cents));
    return MoneyFromCents(cents);
}

double AmountWithinLimit(double amount, const QString& account, int column)
{
    if (!AmountInRange(amount))
        throw AmountPastLimit(false, account, column, StoredNumberText(amount));
    return amount;
}

std::optional<double> ReportAmount(const platform::Statement& st, int col, const QString& account,
                                   int column)
{
    try {
        return StoredAmount(st, col);
    } catch (const StoredAmountRefused& e) {
        // Only the PastLimit fault is turned into AmountPastLimit here; the bare throw rethrows
        // the same StoredAmountRefused object, with its fault and figure, for the caller or
        // ReportAmountOrRefusal.
        if (e.fault == StoredAmountFault::PastLimit)
            throw AmountPastLimit(false, account, column, e.figure);
        throw;
    }
}

AmountNotNumber::AmountNotNumber(QString account, int column, QString figure)
    : std::runtime_error("an amount of the report is no number"),
      account(std::move(account)),
      column(column),
      figure(std::move(figure))
{
}

std::optional<double> ReportAmountOrRefusal(const platform::Statement& st, int col,
                                            const QString& account, int column)
{
    try {
        return ReportAmount(st, col, account, column);
    } catch (const StoredAmountRefused& e) {
        throw AmountNotNumber(account, column, e.figure);
    }
}

QString ReportAmountRefusalText(StoredAmountFault fault, const QString& figure, const QString& where)
{
    return QStringLiteral("Suma %1 %2 %3. Raportul nu a fost afisat.")
        .arg(figure, where, StoredAmountFaultText(fault));
}

namespace {

QString accountColumn(const QString& account, const QString& columnName)
{
    return QStringLiteral("a contului %1 (%2)").arg(account, columnName);
}

}  // namespace

QString AmountNotNumberText(const AmountNotNumber& refusal, const QString& columnName)
{
    return ReportAmountRefusalText(StoredAmountFault::NotNumber, refusal.figure,
                                   accountColumn(refusal.account, columnName));
}

QString AmountPastLimitText(const AmountPastLimit& refusal, const QString& columnName)
{
    // A column total belongs to no account row, so it has its own wording, naming the column first
    // and then the sum.
    if (refusal.total)
        return QStringLiteral("Totalul coloanei %1, %2, %3. Raportul nu a fost afisat.")
            .arg(columnName, refusal.figure, OverAmountLimitText());
    return ReportAmountRefusalText(StoredAmountFault::PastLimit, refusal.figure,
                                   accountColumn(refusal.account, columnName));
}

QString BalanceColumnName(int column, bool period)
{
    const char* const heads[4] = {period ? "SUME INITIALE" : "SUME PRECEDENTE",
                                  period ? "RULAJE IN PERIOADA" : "RULAJE IN LUNA", "TOTAL SUME",
                                  "SOLD"};
    // The column divided by two picks one of the four heads and its parity picks the side: column
    // 5 gives heads[2] and "CREDITOR", so "TOTAL SUME CREDITOR". The clamp keeps the head index
    // within 0..3.
    return QStringLiteral("%1 %2").arg(QLatin1String(heads[std::clamp(column, 0, 7) / 2]),
                                       QLatin1String(column % 2 == 0 ? "DEBITOR" : "CREDITOR"));
}

}  // namespace common
