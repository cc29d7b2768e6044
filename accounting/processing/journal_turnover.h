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
        Unreadable,      // stopped at a note without both accounts or without an amount (a
                         // NULL), named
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
    // Unreadable, AmountRefused and AccountRefused: the refused note's accounts as its
    // message names them (trimmed of blanks, a refused account as RefusedAccountFigure, a
    // missing one as the empty text).
    QString refusedDebit, refusedCredit;
    // AmountRefused: why, and the amount as it is stored (common::StoredValueFigure).
    common::StoredAmountFault amountFault = common::StoredAmountFault::NotNumber;
    QString refusedAmount;
    // AccountRefused: the refused account stands on the debit side (else the credit side).
    bool refusedOnDebit = true;
    // Unreadable: what the note lacks.
    bool lacksDebit = false, lacksCredit = false, lacksAmount = false;
};

// The refusal of an operation on the journal of the month `monthName` for the amount of its
// `note`-th note (from 1, in table order), named by its accounts as the message shows them,
// one wording with every refused stored amount (common::StoredAmountRefusalText):
// "Jurnalul lunii <month> are la nota <note> (<debit> / <credit>) suma <figure>, care ...
// <outcome>".
QString JournalNoteAmountRefusalText(const QString& monthName, int note, const QString& debit,
                                     const QString& credit, common::StoredAmountFault fault,
                                     const QString& figure, const QString& outcome);

// Reads the notes of the month journal table `table` in table order. A note is read when
// it has both accounts, each a text of UTF-8 or a number, and an amount
// (common::StoredAmount: a number within the amount limit). Throws platform::DbError when
// the database cannot be read: that is no missing journal.
JournalTurnover ReadJournalTurnover(platform::Database& db, const QString& table);

}  // namespace talmer
