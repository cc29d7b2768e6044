// What the files of the database layer share: the forms of a value that a statement's
// binding and the value acceptance of the declared column kinds both read.
#pragma once

#include <QString>
#include <QVariant>

namespace platform::db_parts {

// Whether a value is of an integer kind that fits a 64-bit signed integer.
bool isIntegerType(const QVariant& v);
// A value as text; a date, or a date and time, as its date "yyyy-MM-dd".
QString valueText(const QVariant& value);

}  // namespace platform::db_parts
