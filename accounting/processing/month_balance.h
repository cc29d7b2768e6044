// The month balance tables (IANUARIE_BAL .. DECEMBRIE_BAL, DENOMINARE_BAL): one row per
// account with opening sums (IND, INC) and turnover (RUD, RUC); totals are computed.
#pragma once

#include "common/balanceline.h"
#include "common/stored_amount.h"
#include "platform/db.h"

#include <QString>
#include <QVector>

namespace talmer {

// What reading a balance table came to.
enum class MonthBalanceRead {
    Read,            // every row is in `rows`
    Missing,         // the table is not in the database
    Unreadable,      // a row holds no account
    AmountMissing,   // a row holds no amount (a NULL), its account named in `refusal`
    AmountRefused,   // a row holds an amount that is no amount (common::StoredAmount: a text,
                     // a blob, a number not finite or past the amount limit)
};

// The amount an AmountRefused reading stopped at: the row's account (trimmed), why, and the
// amount as it is stored (common::StoredValueFigure); for AmountMissing only the account.
struct MonthBalanceRefusal {
    QString account;
    common::StoredAmountFault fault = common::StoredAmountFault::NotNumber;
    QString figure;
};

// The refusal of an operation on the balance of the month `monthName` for the amount of
// `refusal`, ending with what came of the operation (`outcome`), one wording with every
// refused stored amount (common::StoredAmountRefusalText): "Balanta lunii <month> are la
// contul <account> suma <figure>, care nu este stocata ca numar. <outcome>" or "..., care
// depaseste limita sumelor: o suma poate avea cel mult 9,999,999,999,999.99. <outcome>".
QString BalanceAmountRefusalText(const QString& monthName, const MonthBalanceRefusal& refusal,
                                 const QString& outcome);
// The same refusal for a row that stores no amount (AmountMissing): "Balanta lunii <month>
// are la contul <account> o suma nestocata, care nu poate fi prelucrata. <outcome>".
QString BalanceAmountMissingText(const QString& monthName, const QString& account,
                                 const QString& outcome);

// Reads every row of a balance table in table order into `rows` (accounts as stored), each
// amount through common::StoredAmount. A missing table gives Missing; the reading stops at
// the first row that holds no account with Unreadable, at one holding a missing amount with
// AmountMissing, at one holding an amount that is no amount with AmountRefused (each of the
// last two named in `refusal` when given), `rows` then holding the rows before. A
// database that cannot be read (busy, locked, damaged) throws platform::DbError: that is
// no missing balance. With `accounts`, each row's CONT also goes there as it is stored
// (its storage class and bytes), one for each row of `rows`.
MonthBalanceRead ReadMonthBalance(platform::Database& db, const QString& table,
                                  QVector<common::BalanceRow>& rows,
                                  QVector<platform::StoredValue>* accounts = nullptr,
                                  MonthBalanceRefusal* refusal = nullptr);

// Replaces the whole table by `rows` in one transaction: on any failure nothing has
// changed and platform::DbError is thrown. `table` must be one of the balance tables.
void StoreMonthBalance(platform::Database& db, const QString& table,
                       const QVector<common::BalanceRow>& rows);

}  // namespace talmer
