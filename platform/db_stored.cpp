#include "platform/db_stored.h"

#include "platform/text_decoding.h"

#include <QDate>
#include <cmath>
#include <cstring>

namespace platform {

// Values moved between statements as they are stored

namespace {

// "yyyy-mm-dd" of a valid date, exactly: the form a date column stores.
bool isStoredDate(const char* p, int n)
{
    if (n != 10 || p[4] != '-' || p[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const int start[3] = {0, 5, 8};
    const int length[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int c = start[k]; c < start[k] + length[k]; ++c) {
            if (p[c] < '0' || p[c] > '9')
                return false;
            parts[k] = parts[k] * 10 + (p[c] - '0');
        }
    return QDate(parts[0], parts[1], parts[2]).isValid();
}

// Whether a double holds the whole number exactly.
bool exactAsDouble(qint64 i)
{
    const double d = double(i);
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && qint64(d) == i;
}

}  // namespace

StoredValue storedText(const QString& text)
{
    StoredValue value;
    value.storage = StorageClass::Text;
    value.bytes = text.toUtf8();
    return value;
}

QVariant storedVariant(const StoredValue& value)
{
    switch (value.storage) {
    case StorageClass::Null:
        return {};
    case StorageClass::Integer:
        return value.integer;
    case StorageClass::Real:
        return value.real;
    case StorageClass::Text:
        return decodeStoredText(value.bytes);
    case StorageClass::Blob:
        return value.bytes;
    }
    return {};
}

qsizetype storedCharacters(QByteArrayView bytes)
{
    const qsizetype characters = utf8CodePoints(bytes);
    return characters < 0 ? bytes.size() : characters;
}

std::optional<QString> storedUtf8Text(QByteArrayView bytes)
{
    if (utf8CodePoints(bytes) < 0)
        return std::nullopt;
    return decodeStoredText(bytes);
}

QByteArray firstStoredCharacters(QByteArrayView bytes, qsizetype count)
{
    const qsizetype all = storedCharacters(bytes);
    if (all <= count)
        return bytes.toByteArray();
    if (all == bytes.size()) {  // one character a byte
        const QByteArrayView cut = bytes.first(count);
        // Another code page's bytes whose first `count` happen to be well-formed UTF-8 with
        // more than ASCII in them would read as other characters once cut: the cut is then
        // stored as the UTF-8 of the characters it held (count code points all the same).
        const qsizetype cutCharacters = utf8CodePoints(cut);
        if (cutCharacters >= 0 && cutCharacters != cut.size())
            return decodeWindows1250(cut).toUtf8();
        return cut.toByteArray();
    }
    // Well-formed UTF-8: a character begins at every byte that is no continuation byte.
    qsizetype seen = 0;
    qsizetype end = 0;
    for (; end < bytes.size(); ++end)
        if ((static_cast<unsigned char>(bytes.at(end)) & 0xC0) != 0x80 && seen++ == count)
            break;
    return bytes.first(end).toByteArray();
}

bool keepsAsItStands(const StoredView& value, const ColumnInfo& column, int maxCharacters)
{
    if (value.storage == StorageClass::Null || column.kind == ColumnKind::Other)
        return true;
    if (value.storage == StorageClass::Integer || value.storage == StorageClass::Real) {
        const bool whole = value.storage == StorageClass::Integer;
        const double d = whole ? double(value.integer) : value.real;
        switch (column.kind) {
        case ColumnKind::Double:
            return whole ? exactAsDouble(value.integer) : std::isfinite(d);
        case ColumnKind::SmallInt:
        case ColumnKind::Long: {
            const double low = column.kind == ColumnKind::SmallInt ? -32768.0 : -2147483648.0;
            const double high = column.kind == ColumnKind::SmallInt ? 32767.0 : 2147483647.0;
            return d == std::trunc(d) && d >= low && d <= high;
        }
        case ColumnKind::YesNo:
            return d == 0 || d == 1;
        default:
            return false;
        }
    }
    // A text or a blob: its bytes as stored.
    switch (column.kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo: {
        const qsizetype characters = storedCharacters(QByteArrayView(value.bytes, value.size));
        if (column.kind == ColumnKind::Text && column.textSize > 0 && characters > column.textSize)
            return false;
        return maxCharacters < 0 || characters <= maxCharacters;
    }
    case ColumnKind::DateTime:
        return value.storage == StorageClass::Text && isStoredDate(value.bytes, value.size);
    default:
        return false;
    }
}

bool sameStoredValue(const StoredView& a, const StoredView& b)
{
    if (a.storage != b.storage)
        return false;
    switch (a.storage) {
    case StorageClass::Null:
        return true;
    case StorageClass::Integer:
        return a.integer == b.integer;
    case StorageClass::Real:
        return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
    default:
        return a.size == b.size && (a.size == 0 || std::memcmp(a.bytes, b.bytes, size_t(a.size)) == 0);
    }
}

}  // namespace platform
