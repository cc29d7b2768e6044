// The turnover of a month journal: what each account was debited and credited, summed in
// cents as the journal stores its notes. Only read here; what the processing run books
// and refuses from it is the processing session's.
#pragma once

#include "accounting/processing/byte_key_index.h"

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
        Read,        // every note read
        Missing,     // no journal table, or a table without notes
        Unreadable,  // stopped at a note without both accounts or a number for its amount
        PastLimit,   // stopped at a note whose amount is past the amount limit
    };
    Status status = Status::Read;
    // The accounts as the journal stores them, numbered in the order the notes first name
    // them, and their sums (`sums[n]` for account n): every note read before the one the
    // reading stopped at.
    ByteKeyIndex accounts;
    QVector<AccountTurnover> sums;
    int notesRead = 0;
    // PastLimit: the note's accounts trimmed of blanks, and its amount.
    QString refusedDebit, refusedCredit;
    double refusedAmount = 0;
};

// Reads the notes of the month journal table `table` in table order. A note is read when
// it has both accounts and a number within the amount limit (common::AmountInRange) for
// its amount. Throws platform::DbError when the database cannot be read: that is no
// missing journal.
JournalTurnover ReadJournalTurnover(platform::Database& db, const QString& table);

}  // namespace talmer
