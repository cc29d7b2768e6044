// One stored value as SQLite holds it, seen in a statement's row or held apart, and moved
// between statements as it stands: whether a column of a declared kind keeps it so, and
// whether two are the same.
#pragma once

#include "platform/db_columns.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform {

// How SQLite holds one stored value.
enum class StorageClass { Null, Integer, Real, Text, Blob };

// One stored value as SQLite holds it: its storage class and its bytes (a text's bytes as
// stored, UTF-8 or not).
struct StoredValue {
    StorageClass storage = StorageClass::Null;
    qint64 integer = 0;  // Integer
    double real = 0;     // Real
    QByteArray bytes;    // Text and Blob
};

// A text typed or composed by the program, as a bound text is stored: its UTF-8 bytes.
StoredValue storedText(const QString& text);

// A stored value as a QVariant, as a statement's value() gives it: an invalid QVariant for
// NULL, a qint64 or a double for a number, a text as a stored text is read
// (decodeStoredText: UTF-8, a leading U+FEFF kept, else Windows-1250), a blob's bytes.
QVariant storedVariant(const StoredValue& value);

// One stored value of a statement's current row, seen where the statement holds it: good
// until the statement steps on or is reset.
struct StoredView {
    StorageClass storage = StorageClass::Null;
    qint64 integer = 0;           // Integer
    double real = 0;              // Real
    const char* bytes = nullptr;  // Text and Blob
    int size = 0;
};

// The characters of a stored text or blob as a text column's width counts them: the code
// points of well-formed UTF-8, else one a byte (a text of another code page).
qsizetype storedCharacters(QByteArrayView bytes);

// The text of stored bytes that are well-formed UTF-8, as decodeStoredText reads them (every
// character as stored, a leading U+FEFF included); nullopt for bytes that are no UTF-8 (a
// text of another code page), for a reader that takes such a text as its bytes.
std::optional<QString> storedUtf8Text(QByteArrayView bytes);

// The first `count` characters of a stored text or blob as a text column counts them
// (storedCharacters) and as every reader reads them (decodeStoredText): the code points of
// well-formed UTF-8, else one a byte, those bytes kept unless they would read as other
// characters once cut (well-formed UTF-8 by chance), when they are the UTF-8 of the
// characters they held. The whole of it when it holds no more.
QByteArray firstStoredCharacters(QByteArrayView bytes, qsizetype count);

// Whether a column of `column`'s declared kind keeps `value` exactly as it stands, with its
// storage class and bytes, or as a number at its exact value: a null; a number for DOUBLE
// when a double holds it exactly, a whole number within the range for SMALLINT and LONG, 0
// or 1 for YESNO; a text or a blob within the column's width (and `maxCharacters`, when not
// negative) for a text or memo column; a date in its stored form for a date column;
// anything for a column of no declared kind. False for every other value: it needs a check
// of its own (acceptValue).
bool keepsAsItStands(const StoredView& value, const ColumnInfo& column, int maxCharacters = -1);

// Whether two stored values are the same: the same storage class and the same bytes (a
// number the same bits).
bool sameStoredValue(const StoredView& a, const StoredView& b);

}  // namespace platform
