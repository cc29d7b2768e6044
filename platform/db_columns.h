// The declared column kinds of the databases and the acceptance of a value by a column of
// each kind: the form a value is stored in, and the one reader of a date text.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

// Declared column kinds of the databases (the original engine's kinds).
enum class ColumnKind { Text, Memo, Double, SmallInt, Long, DateTime, YesNo, Other };

struct ColumnInfo {
    QString name;
    ColumnKind kind = ColumnKind::Other;
    int textSize = 0;       // n of TEXT(n); 0 when unbounded
    QVariant defaultValue;  // declared default, null when none
};

// Parses a declared type such as "TEXT(10)", "DOUBLE", "DATETIME".
ColumnInfo parseColumnType(const QString& name, const QString& declaredType);

// The date a text names, whatever the precision of its time: "yyyy-mm-dd", "dd-mm-yyyy",
// "dd.mm.yyyy" or "dd/mm/yyyy" (a one-digit day or month too; day first, whatever the
// time), optionally followed by a time of day ("10:30", "10:30:00", "10:30:00.123456",
// after a blank or a "T"), "AM" or "PM" (a 12-hour clock: hours 1 to 12) and a zone, after
// a blank or none ("Z", "+02:00", "-0500", "UTC", "GMT+2", "EET" ...), which the date
// leaves out. A null date when the text names no date (no such day, no such time of day,
// anything else): the one reader of a date text.
QDate dateOfText(const QString& text);

// Checks that `value` fits a column of that kind and converts it to the form stored
// (numbers as numbers, dates as YYYY-MM-DD text read by dateOfText, yes/no as 0/1). Bytes
// that are no UTF-8 text stay bytes in a text or memo column, one character a byte.
// Returns false, leaving `stored` untouched, when the column cannot hold the value:
// non-numeric text in a number column, text longer than n, a text that names no date.
bool acceptValue(const ColumnInfo& column, const QVariant& value, QVariant& stored);

// The index of the column named `name` (matched without regard to case); -1 when none.
int findColumn(const QList<ColumnInfo>& columns, const QString& name);
// Whether the column named `name` is among `columns` and takes `value` as a new row would
// store it (acceptValue, the stored form in `stored`); false when it is missing or refuses it.
bool columnTakes(const QList<ColumnInfo>& columns, const QString& name, const QVariant& value,
                 QVariant& stored);

}  // namespace platform
