// Running balance of a cash or bank book: every row of the book, in table order, gets the
// balance after it (SOLD) and its order number (ORDINEA), both rebuilt from DEBIT and
// CREDIT. Runs on the migration copy right after the book's rows were appended.
#pragma once

#include "common/migrate.h"

#include <QString>

namespace platform {
class Database;
}

namespace updater {

enum class BalanceForm {
    Plain,    // the sum as computed
    Rounded,  // the sum rounded to two decimals before it is stored and carried on
};

// One pass over `table` of `db`, in one transaction. An empty DEBIT or CREDIT counts as 0,
// in both forms, so every row's SOLD is a number. A row whose DEBIT or CREDIT is no number
// keeps its SOLD and the balance goes on from that SOLD when it holds a number; it still
// gets its ORDINEA. A missing SOLD or ORDINEA column leaves the other one written. A row
// is saved by one statement: a row whose save the table refuses (a constraint, a trigger)
// keeps what it held, SOLD and ORDINEA both, and the walk goes on with the balance
// computed for it. Throws platform::DbError when the
// walk cannot go on at all (the transaction is lost: a full disk, an I/O error); nothing
// is then changed.
void RecomputeRunningBalance(platform::Database& db, const QString& table, BalanceForm form);

// The same as the step attached to a table of a copy list: it writes SOLD and ORDINEA
// anew, so the migration neither carries nor compares them.
common::AfterStep RunningBalanceStep(const QString& table, BalanceForm form);

}  // namespace updater
