#include "common/migrate_parts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace common::migrate_parts {

using platform::StorageClass;
using platform::StoredValue;

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QVariant firstChars(const QVariant& v, int width)
{
    if (v.typeId() == QMetaType::QByteArray)
        return platform::firstStoredCharacters(v.toByteArray(), width);
    if (isNull(v) || v.typeId() != QMetaType::QString)
        return v;
    // Cut where the first `width` code points end, in the text itself: a text made again
    // from its code points (QString::fromUcs4) would lose a leading U+FEFF.
    const QString s = v.toString();
    qsizetype end = 0;
    for (int taken = 0; taken < width && end < s.size(); ++taken)
        end += s.at(end).isHighSurrogate() && end + 1 < s.size() && s.at(end + 1).isLowSurrogate() ? 2 : 1;
    if (end >= s.size())
        return v;
    return s.left(end);
}

bool isFirst40(CopyMode mode)
{
    return mode == CopyMode::First40 || mode == CopyMode::First40NullToBlank;
}

// A value as SQLite stores it from the QVariant a check gave (`text`: bytes that are no
// UTF-8 stay a text).
StoredValue storedOf(const QVariant& v, bool text)
{
    StoredValue s;
    if (!v.isValid() || v.isNull())
        return s;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        s.storage = StorageClass::Integer;
        s.integer = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        s.storage = StorageClass::Real;
        s.real = v.toDouble();
        break;
    case QMetaType::QByteArray:
        s.storage = text ? StorageClass::Text : StorageClass::Blob;
        s.bytes = v.toByteArray();
        break;
    default:
        s.storage = StorageClass::Text;
        s.bytes = v.toString().toUtf8();
        break;
    }
    return s;
}

// A value that holds nothing: a null, or a text of blanks only.
bool holdsNothing(const StoredValue& v)
{
    if (v.storage == StorageClass::Null)
        return true;
    return v.storage == StorageClass::Text &&
           std::all_of(v.bytes.cbegin(), v.bytes.cend(), [](char c) { return c == ' '; });
}

bool namedIn(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// The columns of `table` that the step writes anew.
QStringList rewrittenBy(const AfterStep& step, const QString& table)
{
    QStringList columns;
    for (const RewrittenColumns& r : step.rewrites)
        if (r.table.compare(table, Qt::CaseInsensitive) == 0)
            columns += r.columns;
    return columns;
}


QString columnList(const QVector<CarriedColumn>& columns, bool live)
{
    QStringList names;
    for (const CarriedColumn& c : columns)
        names.append(platform::quoteIdentifier(live ? c.live : c.column.name));
    return names.join(QStringLiteral(", "));
}

namespace {

// A digest of bytes, eight at a time: it only has to tell a changed value from the one
// given, never to stand against a value made to collide.
quint64 bytesDigest(const char* p, int n, quint64 seed)
{
    quint64 h = seed ^ (quint64(n) * 0x9e3779b97f4a7c15ULL);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word = 0;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    quint64 rest = 0;
    if (n > 0)
        std::memcpy(&rest, p, size_t(n));
    h = (h ^ rest) * 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 29);
}

// One value's part of a column digest: its storage class and bytes, a number by its value
// (a whole number the same in either class, as a column's type may store it either way).
quint64 valueDigest(const platform::StoredView& v)
{
    switch (v.storage) {
    case StorageClass::Null:
        return 0x9e3779b97f4a7c15ULL;
    case StorageClass::Integer:
        return bytesDigest(reinterpret_cast<const char*>(&v.integer), 8, 1);
    case StorageClass::Real: {
        if (v.real == std::trunc(v.real) && std::fabs(v.real) < 9007199254740992.0) {
            const qint64 whole = qint64(v.real);
            return bytesDigest(reinterpret_cast<const char*>(&whole), 8, 1);
        }
        return bytesDigest(reinterpret_cast<const char*>(&v.real), 8, 2);
    }
    case StorageClass::Text:
        return bytesDigest(v.bytes, v.size, 3);
    case StorageClass::Blob:
        return bytesDigest(v.bytes, v.size, 4);
    }
    return 0;
}

}  // namespace

// A column digest taking one more value, in row order.
void addToDigest(quint64& digest, const platform::StoredView& v)
{
    digest = (digest ^ valueDigest(v)) * 0x100000001b3ULL + 0x2545f4914f6cdd1dULL;
}

}  // namespace common::migrate_parts
