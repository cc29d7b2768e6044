// The copy of one table of a live database into the migration copy: its rows appended,
// each value moved as it is stored, or converted or cut as the old engine stored it.
#pragma once

#include "common/migrate.h"
#include "platform/db.h"

#include <QVariant>
#include <QVector>

namespace common {

// A value the new column refuses as it stands, brought into a form it takes as the old
// engine did when it saved a row: a date or a number written another way is converted
// (a Romanian "1.234,50" included), a text longer than the column is cut to its width (a
// text whose bytes are no UTF-8, given as those bytes, a byte a character, the bytes kept).
// False when no form fits.
bool acceptConverted(const platform::ColumnInfo& column, const QVariant& value, QVariant& stored);

// A live value of column `col` of the current row as the migration's checks take it: a
// text of UTF-8 as every character it stores, a leading U+FEFF included
// (platform::storedUtf8Text); a text whose bytes are no UTF-8 (a code-page text an older
// program stored as text) as those bytes, which a text column keeps as they are
// (acceptValue), never as replacement characters; every other value as the statement
// gives it.
QVariant LiveValue(const platform::Statement& read, int col);

// A column a table's copy carries: the live column's name, the new table's column and the
// copy mode.
struct CarriedColumn {
    QString live;
    platform::ColumnInfo column;
    CopyMode mode = CopyMode::Direct;
};

struct TableCopyResult {
    TableCopyStatus status = TableCopyStatus::Copied;
    QString table;      // as the copy list names it (a table outside it: the live spelling)
    QString liveTable;  // the stored spellings on each side
    QString copyTable;
    QVector<CarriedColumn> carried;
    qint64 rowsAdded = 0;
    // Rows whose insert the new table refused, by their live row id in table order.
    QVector<qint64> leftOut;
    // The last row id the template's own rows took in the new table: the copied rows follow.
    qint64 templateLastRow = 0;
    // Texts stored shorter than they were (cut to the column or by the copy mode), losing
    // more than blanks, counted per field.
    QVector<RefusedValues> cut;
    // Per carried column, a digest of the values the copy gave the new rows, in row order,
    // when every live value was given as it stood or changed only as the migration may: a
    // copy that holds them as given needs no value-by-value comparison. Empty when a value
    // that held something was left out.
    QVector<quint64> digests;
};

// Appends every row of `entry`'s table of `live`, in table order, to the same table of
// `copy`. It carries the fields of the list in their copy modes and every other column the
// live table and the new one both have, as it stands, except the columns the entry's own
// after-step writes anew. A value the new column does not keep as it stands is converted
// as the old engine converted it (dates as platform::dateOfText reads them, whatever the
// precision of their time; numbers as "12,5", "1.234,50") or, a text too long for its
// column or the copy mode, cut to that width and counted; a value that would be stored changed in any other way (a
// fraction into an integer column, anything but 0 and 1 into a yes/no column, a whole
// number a double does not hold exactly) or not at all is left out of its row, which
// CompareCopiedTable then counts. A row the new table refuses is left out. One transaction
// for the table. Throws platform::DbError only when the copy cannot go on at all (the
// transaction is lost: disk full, I/O error).
TableCopyResult CopyTable(platform::Database& live, platform::Database& copy,
                          const TableEntry& entry);

}  // namespace common
