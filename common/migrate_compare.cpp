#include "common/migrate_compare.h"

#include "common/fields.h"
#include "common/migrate_parts.h"
#include "common/money.h"
#include "platform/db.h"

#include <QDate>
#include <cmath>

namespace common {

using migrate_parts::addToDigest;
using migrate_parts::columnList;
using migrate_parts::holdsNothing;
using migrate_parts::isFirst40;
using migrate_parts::namedIn;
using migrate_parts::storedOf;

namespace {

using platform::ColumnKind;
using platform::StorageClass;
using platform::StoredValue;

bool isNumber(const StoredValue& v)
{
    return v.storage == StorageClass::Integer || v.storage == StorageClass::Real;
}

// Two numbers of the same value, whatever their storage classes.
bool sameNumber(const StoredValue& a, const StoredValue& b)
{
    if (a.storage == StorageClass::Integer && b.storage == StorageClass::Integer)
        return a.integer == b.integer;
    if (a.storage == StorageClass::Real && b.storage == StorageClass::Real)
        return a.real == b.real;
    const qint64 i = a.storage == StorageClass::Integer ? a.integer : b.integer;
    const double d = a.storage == StorageClass::Real ? a.real : b.real;
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && qint64(d) == i &&
           double(i) == d;
}

// The same value: the same storage class and bytes, or two numbers of the same value.
bool sameValue(const StoredValue& a, const StoredValue& b)
{
    if (isNumber(a) && isNumber(b))
        return sameNumber(a, b);
    return a.storage == b.storage && a.bytes == b.bytes;
}

// Whether a text reads as exactly `number`: written plainly ("12.5") or as the old
// engine's Romanian form ("12,5", "1.234,50"); for a yes/no column also "true", "yes",
// "false", "no".
bool readsAsNumber(const QByteArray& bytes, const StoredValue& number, bool yesNo)
{
    const std::optional<QString> decoded = platform::storedUtf8Text(bytes);
    if (!decoded)
        return false;
    const QString& text = *decoded;
    StoredValue read;
    read.storage = StorageClass::Real;
    if (yesNo) {
        const QString word = trimBlanks(text).toLower();
        if (word == QLatin1String("true") || word == QLatin1String("yes") ||
            word == QLatin1String("false") || word == QLatin1String("no")) {
            read.real = word == QLatin1String("true") || word == QLatin1String("yes") ? 1 : 0;
            return sameNumber(read, number);
        }
    }
    platform::ColumnInfo plain;
    plain.kind = ColumnKind::Double;
    QVariant stored;
    if (platform::acceptValue(plain, text, stored)) {
        read.real = stored.toDouble();
        if (sameNumber(read, number))
            return true;
    }
    return ParseRomanianNumber(text, read.real) && sameNumber(read, number);
}

// A text cut to the copy mode's 40 characters or to its column's width, exactly as the
// copy cuts it (platform::firstStoredCharacters, whose cut of another code page's bytes may
// be their characters' UTF-8): nothing else passes for a cut.
bool isCut(const CarriedColumn& c, const QByteArray& before, const QByteArray& after)
{
    using platform::firstStoredCharacters;
    if (after == before)
        return false;
    const QByteArray modeCut = isFirst40(c.mode) ? firstStoredCharacters(before, 40) : before;
    if (after == modeCut)
        return true;
    return c.column.kind == ColumnKind::Text && c.column.textSize > 0 &&
           after == firstStoredCharacters(modeCut, c.column.textSize);
}

// Whether a date text and a stored date name the same day (a date written another way,
// normalised to the stored form).
bool sameDate(const QByteArray& text, const QByteArray& stored)
{
    const QDate date = QDate::fromString(QString::fromLatin1(stored), QStringLiteral("yyyy-MM-dd"));
    const std::optional<QString> written = platform::storedUtf8Text(text);
    return date.isValid() && written && platform::dateOfText(*written) == date;
}

}  // namespace

namespace migrate_parts {

// Whether `copy` is `live` as the migration may store it: the same value, or changed only
// as the migration changes values (converted, cut, normalised, an empty value made blank
// or left to the column's default).
bool changeAllowed(const CarriedColumn& c, const StoredValue& live, const StoredValue& copy)
{
    if (sameValue(live, copy))
        return true;
    if (holdsNothing(live)) {
        StoredValue fallback = storedOf(c.column.defaultValue, true);
        return holdsNothing(copy) || sameValue(copy, fallback);
    }
    const ColumnKind kind = c.column.kind;
    switch (live.storage) {
    case StorageClass::Integer:
    case StorageClass::Real:
        // A number into a text column: the text of that very number.
        return copy.storage == StorageClass::Text &&
               (kind == ColumnKind::Text || kind == ColumnKind::Memo) &&
               readsAsNumber(copy.bytes, live, false);
    case StorageClass::Text:
        if (copy.storage == StorageClass::Text)
            return isCut(c, live.bytes, copy.bytes) ||
                   (kind == ColumnKind::DateTime && sameDate(live.bytes, copy.bytes));
        return isNumber(copy) &&
               (kind == ColumnKind::Double || kind == ColumnKind::SmallInt ||
                kind == ColumnKind::Long || kind == ColumnKind::YesNo) &&
               readsAsNumber(live.bytes, copy, kind == ColumnKind::YesNo);
    default:
        return false;  // a blob only as it is
    }
}

}  // namespace migrate_parts

using migrate_parts::changeAllowed;

namespace {

// Whether the new rows hold, column by column, exactly the values the copy gave them, and
// as many rows: read from the copy alone, by the digests the copy took.
bool copiedAsGiven(platform::Database& copy, const TableCopyResult& copied,
                   const QStringList& rewritten)
{
    if (!copied.leftOut.isEmpty() || copied.digests.size() != copied.carried.size())
        return false;
    QVector<int> compared;
    for (int i = 0; i < copied.carried.size(); ++i)
        if (!namedIn(rewritten, copied.carried[i].live) &&
            !namedIn(rewritten, copied.carried[i].column.name))
            compared.append(i);
    QVector<CarriedColumn> columns;
    for (int i : compared)
        columns.append(copied.carried[i]);
    platform::Statement read = copy.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ?1 ORDER BY rowid")
            .arg(columns.isEmpty() ? QStringLiteral("NULL") : columnList(columns, false),
                 platform::quoteIdentifier(copied.copyTable)));
    read.bind(1, copied.templateLastRow);
    QVector<quint64> digests(columns.size(), 0);
    qint64 rows = 0;
    while (read.step()) {
        ++rows;
        for (int j = 0; j < columns.size(); ++j)
            addToDigest(digests[j], read.view(j));
    }
    if (rows != copied.rowsAdded)
        return false;
    for (int j = 0; j < columns.size(); ++j)
        if (digests[j] != copied.digests[compared[j]])
            return false;
    return true;
}

}  // namespace

QVector<RefusedValues> CompareCopiedTable(platform::Database& live, platform::Database& copy,
                                          const TableCopyResult& copied,
                                          const QStringList& rewritten)
{
    if (copied.status != TableCopyStatus::Copied)
        return {};
    QVector<CarriedColumn> columns;
    for (const CarriedColumn& c : copied.carried)
        if (!namedIn(rewritten, c.live) && !namedIn(rewritten, c.column.name))
            columns.append(c);
    const QString copyName = platform::quoteIdentifier(copied.copyTable);
    if (copiedAsGiven(copy, copied, rewritten))
        return {};
    platform::Statement liveRead = live.prepare(
        QStringLiteral("SELECT rowid%1 FROM %2 ORDER BY rowid")
            .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columnList(columns, true),
                 platform::quoteIdentifier(copied.liveTable)));
    platform::Statement copyRead = copy.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ?1 ORDER BY rowid")
            .arg(columns.isEmpty() ? QStringLiteral("NULL") : columnList(columns, false), copyName));
    copyRead.bind(1, copied.templateLastRow);

    QVector<qint64> differ(columns.size(), 0);
    qint64 liveRows = 0;
    qint64 copyRows = 0;
    bool paired = true;
    int leftOut = 0;
    while (liveRead.step()) {
        ++liveRows;
        if (leftOut < copied.leftOut.size() && copied.leftOut[leftOut] == liveRead.integer(0)) {
            ++leftOut;
            continue;
        }
        if (!paired)
            continue;
        if (!copyRead.step()) {
            paired = false;
            continue;
        }
        ++copyRows;
        for (int i = 0; i < columns.size(); ++i)
            if (!platform::sameStoredValue(liveRead.view(i + 1), copyRead.view(i)) &&
                !changeAllowed(columns[i], liveRead.stored(i + 1), copyRead.stored(i)))
                ++differ[i];
    }
    if (paired) {
        while (copyRead.step())
            ++copyRows;
    } else {
        platform::Statement count = copy.prepare(
            QStringLiteral("SELECT count(*) FROM %1 WHERE rowid > ?1").arg(copyName));
        count.bind(1, copied.templateLastRow);
        count.step();
        copyRows = count.integer(0);
    }

    QVector<RefusedValues> refused;
    const qint64 expected = liveRows - copied.leftOut.size();
    if (copyRows != expected) {
        // Rows dropped or added on the way: the rows no longer pair, only their count tells.
        refused.append({copied.table, QString(),
                        qAbs(expected - copyRows) + qint64(copied.leftOut.size())});
        return refused;
    }
    for (int i = 0; i < columns.size(); ++i)
        if (differ[i] > 0)
            refused.append({copied.table, columns[i].column.name, differ[i]});
    if (!copied.leftOut.isEmpty())
        refused.append({copied.table, QString(), qint64(copied.leftOut.size())});
    return refused;
}

}  // namespace common
