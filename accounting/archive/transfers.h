// Replacing a month journal or a month balance by another month's rows or by an archived
// month. Each transfer empties the target and fills it in one transaction, and only once
// its source is known to hold the month: a refused transfer changes nothing.
#pragma once

#include "common/months.h"
#include "common/stored_amount.h"

#include <QString>
#include <array>
#include <stdexcept>

namespace platform {
class Database;
class Statement;
}

namespace talmer {

// An archive operation, a transfer or a redenomination refused whole because a stored
// amount is no amount (common::StoredAmount: a text or a blob, which is no number; a number
// past the amount limit, which rounded to the cent would be stored changed). `message`
// names the row (a note by its number and accounts, a balance row by its account) and the
// amount as it is stored (common::StoredAmountRefusalText); nothing was changed.
class RowAmountRefused : public std::runtime_error {
public:
    RowAmountRefused(common::StoredAmountFault fault, const QString& message);
    common::StoredAmountFault fault;
    QString message() const;
};

// The four amounts (IND, INC, RUD, RUC: columns 1 to 4) of the balance row of `month` that
// `read` stands on, its account in column 0, each read by common::StoredAmount, a missing
// one 0: one that is no amount throws RowAmountRefused naming the month, the account and
// the amount, its message ending in `outcome` ("Balanta nu a fost transferata.").
std::array<double, 4> BalanceRowAmounts(const platform::Statement& read, const common::Month& month,
                                        const QString& outcome);

// The month journal table `target` becomes a copy of `source`'s notes, in table order,
// texts as they are stored (bytes and storage class) and SUME rounded. False (nothing
// changed) when both are the same month or the source has no rows; RowAmountRefused when a
// note's amount is no amount.
bool TransferJournalFromMonth(platform::Database& db, const common::Month& source,
                              const common::Month& target);

// The month journal table `target` becomes the archived notes of the month whose code
// and year are given, in archive order; DAT is written "dd-mm-yyyy", the texts move as
// they are stored and SUME is rounded. False (nothing
// changed) when the archive holds no note of that month and year; RowAmountRefused when a
// note's amount is no amount.
bool TransferJournalFromArchive(platform::Database& db, const QString& monthCode,
                                const QString& yearText, const common::Month& target);

// The month balance table `target` becomes `source`'s rows that have an amount other
// than 0 (a missing amount counts as 0), values as they are stored, in table order. Each
// amount is read through common::StoredAmount first: one that is no amount refuses the
// transfer with RowAmountRefused naming the row. False (nothing changed) when both are the same month or the
// source has no rows.
bool TransferBalanceFromMonth(platform::Database& db, const common::Month& source,
                              const common::Month& target);

enum class ArchiveTransferResult { Done, NotFound, Unreadable };

// The month balance table `target` becomes the records of the first archived balance
// of the month and year that have an amount other than 0 (tested before rounding),
// accounts as the memo holds their bytes, cut to 15 characters and trimmed, amounts
// rounded. NotFound, or Unreadable (a memo that is no BalanceLine text,
// ReadArchivedBalance), change nothing.
ArchiveTransferResult TransferBalanceFromArchive(platform::Database& db, const QString& monthCode,
                                                 const QString& yearText,
                                                 const common::Month& target);

}  // namespace talmer
