// How the archive tables are addressed: the year typed by the user, the rows of a month
// ("mm-yyyy") and of a year ("yyyy"), and the first archived balance of a month.
#pragma once

#include "common/balanceline.h"

#include <QDate>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

namespace talmer {

// The year box passes when its leading number (blanks, tabs and line breaks anywhere
// ignored; 0 when there is none) lies in 1900..2050, both accepted.
bool YearAccepted(const QString& yearBoxText);

// The year text used in every comparison and date: the box trimmed of blanks.
QString YearText(const QString& yearBoxText);

// The key of a month's rows: month code trimmed, "-", year text ("03-2005").
QString MonthKey(const QString& monthCode, const QString& yearText);

// SQL conditions on a DAT column stored as "yyyy-mm-dd": one parameter, the key.
QString MonthKeyCondition(const QString& column = QStringLiteral("DAT"));
QString YearKeyCondition(const QString& column = QStringLiteral("DAT"));

// The day, month code and year text as a calendar date; nullopt when they form none
// (a year text that is not a whole number, a day past the month's end).
std::optional<QDate> CalendarDate(int day, const QString& monthCode, const QString& yearText);

// The memo of the first archived balance (table order) of the month, its bytes as stored
// (a NULL memo gives an empty one); nullopt when the archive holds none for that month and
// year.
std::optional<QByteArray> FindArchivedBalance(platform::Database& db, const QString& monthCode,
                                              const QString& yearText);

enum class ArchivedBalanceRead { Read, NotFound, Unreadable };

// The records of the first archived balance of the month, as common::ReadBalanceRecords
// reads a memo (a record may run over lines), each account as the memo holds its bytes
// (common::ReadStoredBalanceRecords: cut to 15 characters and trimmed). NotFound when the
// archive holds no balance of that month and year; Unreadable, with `rows` empty, when
// the memo is no BalanceLine text: a record short of five values, an amount that is no
// bare number within the amount limit, an account that is no account.
ArchivedBalanceRead ReadArchivedBalance(platform::Database& db, const QString& monthCode,
                                        const QString& yearText,
                                        QVector<common::StoredBalanceRow>& rows);

// True when the text, trimmed of blanks, reads "NONE" (a month box never chosen).
bool IsNoneText(const QString& boxText);

}  // namespace talmer
