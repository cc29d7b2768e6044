// The comparison of a table's copy with the live table: what the copy does not hold as
// the migration may store it.
#pragma once

#include "common/migrate_copy.h"

#include <QStringList>
#include <QVector>

namespace common {

// Compares the rows a table's copy added with the live rows: the number of rows, and every
// carried value (except the `rewritten` columns) by its storage class and bytes. Only the
// changes the migration makes pass: a conversion or a date normalised as CopyTable does
// them, a text cut to its width exactly as CopyTable cuts it (its first characters, UTF-8
// by code points, other bytes one a character), a number stored in another storage class at the same
// value, an empty value made blank or left to the column's default. Returns the values
// that differ otherwise, counted per field, and the rows missing or added, counted as
// "randuri"; empty when the copy holds the live table whole.
QVector<RefusedValues> CompareCopiedTable(platform::Database& live, platform::Database& copy,
                                          const TableCopyResult& copied,
                                          const QStringList& rewritten = {});

}  // namespace common
