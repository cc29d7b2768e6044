// Archiving the working year: a month's notes into `arhiva` (each under a day of the
// month in the archive year) and its balance into `balanta` as one BalanceLine memo.
// Archiving a month or a year again replaces what the archive held for it.
#pragma once

#include "common/months.h"

#include <QString>
#include <QVector>
#include <optional>

namespace platform {
class Database;
}

namespace talmer {

// The date under which a note of the month is archived: the day that the note's DAT
// begins with (its first two characters, after the blanks around it are removed) in the
// given month and year; the first of the month when that forms no calendar date.
// nullopt when not even the first of the month can be formed (a year text such as
// "2005abc").
std::optional<QDate> ArchiveDate(const QString& noteDate, const QString& monthCode,
                                 const QString& yearText);

// The two halves of archiving one month, each run inside the caller's transaction.
// Journal half: every note of the month journal table, in table order, added to `arhiva`
// with DOC, EXPLIC, CONTD and CONTC as they are stored and SUME rounded. False (and nothing
// added) when the table has no rows, a note has no date or amount, or no archive date can be
// formed; a note whose amount is no amount (common::StoredAmount) throws RowAmountRefused
// naming the note and its amount, nothing added.
bool ArchiveMonthNotes(platform::Database& db, const common::Month& month, const QString& yearText);
// Balance half: the month balance table as one `balanta` row dated the first of the
// month, each account in the memo as its stored bytes. False (and nothing added) when the
// table has no rows, a row lacks a value, or an account is none the memo can carry as it
// stands (not stored as a text, or none a record can carry: common::StoredBalanceMemo); a
// row whose amount is no amount throws RowAmountRefused naming the row and its amount,
// nothing added.
bool ArchiveMonthBalance(platform::Database& db, const common::Month& month,
                         const QString& yearText);

enum class MonthArchiveResult {
    Done,       // notes and balance archived
    NoJournal,  // nothing changed: no notes, or a note could not be archived
    NoBalance,  // nothing changed: no balance rows, or a balance row could not be archived
};

// Replaces the month's rows of both archive tables by the month's notes and balance,
// in one transaction committed only when both are archived: a refused month leaves the
// archive as it was. Throws platform::DbError when the database fails, RowAmountRefused
// for an amount that is no amount (nothing changed either way).
MonthArchiveResult ArchiveOneMonth(platform::Database& db, const common::Month& month,
                                   const QString& yearText);

// Replaces the year's rows of both archive tables by the notes and balances of all
// twelve months, in one transaction committed only when every month was archived whole:
// a month whose journal or balance table is empty (or not in the database) adds nothing
// for that half. Returns nullptr when done; otherwise the first month with a note or a
// balance row that could not be archived, and nothing changed. Throws platform::DbError
// when the database fails, RowAmountRefused for an amount that is no amount (nothing
// changed either way).
const common::Month* ArchiveYear(platform::Database& db, const QString& yearText);

// The message of a year's archive that stopped at `month`.
QString YearArchiveFailedText(const common::Month& month);

}  // namespace talmer
