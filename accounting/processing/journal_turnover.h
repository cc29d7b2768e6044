// The turnover of a month journal: what each account was debited and credited, summed in
// cents as the journal stores its notes. Only read here; what the processing run books
// and refuses from it is the processing session's.
#pragma once

#include "accounting/processing/byte_key_index.h"
#include "common/stored_amount.h"

#include <QString>
#include <QVector>

namespace platform {
class Database;
}

namespace talmer {

// The sums of one account, in whole cents (exactly what adding each rounded amount to a
// rounded cell gives), and whether a note named it on each side.
struct AccountTurnover {
    qint64 debit = 0, credit = 0;
    bool onDebit = false, onCredit = false;
};

struct JournalTurnover {
    enum class Status {
        Read,            // every note read
        Missing,         // no journal table, or a table without notes
        Unreadable,      // stopped at a note without both accounts or without an amount
        AmountRefused,   // stopped at a note whose amount is no amount (common::StoredAmount)
        AccountRefused,  // stopped at a note whose account cannot be carried (CarriedAccount)
    };
    Status status = Status::Read;
    // The accounts as the journal stores them (a number as its decimal text), numbered in
    // the order the notes first name them, and their sums (`sums[n]` for account n): every
    // note read before the one the reading stopped at. Each is a text of UTF-8 or a number:
    // CarriedAccount gives its text.
    ByteKeyIndex accounts;
    QVector<AccountTurnover> sums;
    int notesRead = 0;
    // AmountRefused and AccountRefused: the refused note's accounts as its message names
    // them (trimmed of blanks, a refused account as RefusedAccountFigure).
    QString refusedDebit, refusedCredit;
    // AmountRefused: why, and the amount as it is stored (common::StoredValueFigure).
    common::StoredAmountFault amountFault = common::StoredAmountFault::NotNumber;
    QString refusedAmount;
    // AccountRefused: the refused account stands on the debit side (else the credit side).
    bool refusedOnDebit = true;
};

// Reads the notes of the month journal table `table` in table order. A note is read when
// it has both accounts, each a text of UTF-8 or a number, and an amount
// (common::StoredAmount: a number within the amount limit). Throws platform::DbError when
// the database cannot be read: that is no missing journal.
JournalTurnover ReadJournalTurnover(platform::Database& db, const QString& table);

}  // namespace talmer
