// A stored amount read as a number only: the one reading of an amount column (IND, INC,
// RUD, RUC of a month balance, SUME of a month journal or of the archived notes) by every
// reader of it: the processing, the archive, the transfers, the redenomination and the
// balance pages of TALMER and KESTRA alike.
#pragma once

#include <optional>
#include <stdexcept>

namespace platform {
class Statement;
}

namespace common {

// A stored amount that is no number: a text, even one that spells a number ("12.5",
// "12abc"), or a blob in an amount column. It is damage, never an amount: the operation
// that meets it is refused whole, with its own failure message.
class StoredAmountNotNumber : public std::runtime_error {
public:
    explicit StoredAmountNotNumber(int column);
    int column;  // the statement's column that holds it
};

// The amount in column `col` of the statement's current row: an integer or a real is that
// number as it stands; a NULL gives nullopt, which each reader takes by its own rule (the
// processing and the archive refuse the table or the note, TALMER's balance pages end at
// that row, KESTRA, the journal transfer and the redenomination read 0); a text or a blob
// throws StoredAmountNotNumber.
std::optional<double> StoredAmount(const platform::Statement& st, int col);

}  // namespace common
