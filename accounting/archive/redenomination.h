// Converting a month balance, or the archived balance of a month, at 10,000 old units to
// one new unit into DENOMINARE_BAL, with the rounding differences booked on a chosen
// account; and reloading a month balance from its work-area file BALANTA.<ext>.
#pragma once

#include "common/balanceline.h"
#include "common/months.h"

#include <QString>
#include <QVector>

namespace platform {
class Database;
}

namespace talmer {

// One amount in new units: the old amount divided by 10000, rounded to two decimals.
double RedenominatedAmount(double oldAmount);

// Books the rounding differences of DENOMINARE_BAL on `account` (trimmed of blanks):
// the rounded IND, INC, RUD and RUC of every row are added up; where the debit and
// credit sums of a pair differ, their rounded difference is added on the smaller side
// of the first row of the account, or on a new last row when the account has none.
// Runs inside the caller's transaction when there is one.
void SettleRoundingDifferences(platform::Database& db, const QString& account);

// Rewrites DENOMINARE_BAL from the month balance table: one row per source row with an
// amount other than 0 (a missing amount counts as 0), accounts as stored, amounts
// converted, then settles the differences; all in one transaction. False (nothing changed)
// when the source has no rows. An amount that is no amount refuses it with
// RowAmountRefused naming the row; nothing changed.
bool RedenominateMonth(platform::Database& db, const common::Month& month, const QString& account);

enum class RedenominationResult { Done, NotFound, Unreadable };

// The same from the first archived balance of the month and year; accounts as the memo
// holds their bytes, cut to 15 characters and trimmed. NotFound, and Unreadable (a memo that is no BalanceLine text,
// ReadArchivedBalance), change nothing.
RedenominationResult RedenominateArchived(platform::Database& db, const QString& monthCode,
                                          const QString& yearText, const QString& account);

// The work-area balance file of a month: "BALANTA" and the month's extension.
QString WorkAreaFileName(const common::Month& month);

enum class ReloadResult { Done, Unreadable };

// Replaces the month balance table by the records of the month's work-area file that
// have an amount other than 0, in file order: accounts cut to 15 characters and trimmed,
// amounts stored as read. The whole file is read and checked first, one record a line
// (an account and four numbers); a missing file, or a line that is no such record,
// gives Unreadable and leaves the table as it was.
ReloadResult LoadWorkAreaBalance(platform::Database& db, const QString& workingFolder,
                                 const common::Month& month);

enum class ReloadRedenomination {
    Done,
    NoWorkArea,  // the work-area file is missing or unreadable
    NoRows,      // the reloaded month balance has no rows to convert
};

// The month balance reloaded from its work-area file, then redenominated into
// DENOMINARE_BAL: one transaction for both, so that a failure of either (a missing
// table, a full disk) leaves the month balance and DENOMINARE_BAL as they were. Throws
// platform::DbError when the database cannot be read or written.
ReloadRedenomination ReloadAndRedenominateMonth(platform::Database& db, const QString& workingFolder,
                                                const common::Month& month, const QString& account);

}  // namespace talmer
