// What the files of the migration share: the copy modes read, a value as SQLite stores it
// from a check's result, the column lists, the column digests of what a copy gave, and the
// changes the migration may make to a value (the comparison's rule, which the copy also
// keeps to).
#pragma once

#include "common/migrate_copy.h"
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace common::migrate_parts {

bool isNull(const QVariant& v);

// The first `width` characters (code points) of a text; of bytes (a text that is no UTF-8
// as read, or a cut of one) as a text column counts them (platform::firstStoredCharacters);
// other values as they are.
QVariant firstChars(const QVariant& v, int width);

bool isFirst40(CopyMode mode);

// A value as SQLite stores it from the QVariant a check gave (`text`: bytes that are no
// UTF-8 stay a text).
platform::StoredValue storedOf(const QVariant& v, bool text);

// A value that holds nothing: a null, or a text of blanks only.
bool holdsNothing(const platform::StoredValue& v);

bool namedIn(const QStringList& names, const QString& name);

// The columns of `table` that the step writes anew.
QStringList rewrittenBy(const AfterStep& step, const QString& table);

// The quoted names of the carried columns, on the live side or the new table's.
QString columnList(const QVector<CarriedColumn>& columns, bool live);

// A column digest taking one more value, in row order.
void addToDigest(quint64& digest, const platform::StoredView& v);

// Whether `copy` is `live` as the migration may store it: the same value, or changed only
// as the migration changes values (converted, cut, normalised, an empty value made blank
// or left to the column's default). In migrate_compare.cpp.
bool changeAllowed(const CarriedColumn& c, const platform::StoredValue& live,
                   const platform::StoredValue& copy);

}  // namespace common::migrate_parts
