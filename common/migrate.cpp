#include "common/migrate.h"

#include "common/fields.h"
#include "common/money.h"
#include "common/months.h"
#include "common/schema.h"
#include "platform/db.h"
#include "platform/file_names.h"
#include "platform/filelock.h"
#include "platform/messages.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace common {

using platform::findColumn;

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The first `width` characters (code points) of a text, bytes that are no UTF-8 counted
// one a character; other values as they are.
QVariant firstChars(const QVariant& v, int width)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().left(width);
    if (isNull(v) || v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    const QList<uint> points = s.toUcs4();
    if (points.size() <= width)
        return v;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), width);
}

QVariant applyMode(CopyMode mode, QVariant v)
{
    if (mode == CopyMode::First40 || mode == CopyMode::First40NullToBlank)
        v = firstChars(v, 40);
    if ((mode == CopyMode::NullToBlank || mode == CopyMode::First40NullToBlank) && isNull(v))
        v = QStringLiteral(" ");
    return v;
}

}  // namespace

bool acceptConverted(const platform::ColumnInfo& column, const QVariant& value, QVariant& stored)
{
    // A text whose bytes are no UTF-8 (LiveValue) is cut as it is counted, a byte a
    // character; nothing else of it is converted.
    if (value.typeId() == QMetaType::QByteArray)
        return column.kind == platform::ColumnKind::Text && column.textSize > 0 &&
               platform::acceptValue(column, firstChars(value, column.textSize), stored);
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    switch (column.kind) {
    case platform::ColumnKind::Text:
        return column.textSize > 0 &&
               platform::acceptValue(column, firstChars(value, column.textSize), stored);
    case platform::ColumnKind::Double:
    case platform::ColumnKind::SmallInt:
    case platform::ColumnKind::Long: {
        double number = 0;
        return ParseRomanianNumber(text, number) && platform::acceptValue(column, number, stored);
    }
    case platform::ColumnKind::DateTime:
        // A date is read as the date it names, in any of its written forms, by acceptValue.
        return platform::acceptValue(column, text, stored);
    default:
        return false;
    }
}

QVariant LiveValue(const platform::Statement& read, int col)
{
    if (read.storageClass(col) != platform::StorageClass::Text)
        return read.value(col);
    const QByteArrayView bytes = read.bytes(col);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return bytes.toByteArray();
    return text;
}

namespace {

using platform::ColumnKind;
using platform::StorageClass;
using platform::StoredValue;

bool isFirst40(CopyMode mode)
{
    return mode == CopyMode::First40 || mode == CopyMode::First40NullToBlank;
}

bool isNullToBlank(CopyMode mode)
{
    return mode == CopyMode::NullToBlank || mode == CopyMode::First40NullToBlank;
}

// The bytes of a text (UTF-8 for a QString, as they are for bytes that are no UTF-8);
// false for any other value.
bool textBytes(const QVariant& v, QByteArray& bytes)
{
    if (v.typeId() == QMetaType::QString)
        bytes = v.toString().toUtf8();
    else if (v.typeId() == QMetaType::QByteArray)
        bytes = v.toByteArray();
    else
        return false;
    return true;
}

// A text stored shorter than it was in a text column, losing more than blanks: a text of
// UTF-8 or one whose bytes are no UTF-8, cut a byte a character.
bool textCut(const platform::ColumnInfo& column, const QVariant& old, const QVariant& stored)
{
    QByteArray before, after;
    if ((column.kind != ColumnKind::Text && column.kind != ColumnKind::Memo) ||
        !textBytes(old, before) || !textBytes(stored, after))
        return false;
    return after.size() < before.size() && before.startsWith(after) &&
           std::any_of(before.cbegin() + after.size(), before.cend(),
                       [](char c) { return c != ' '; });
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

// A value that holds nothing: a null, or a text of blanks only.
bool holdsNothing(const StoredValue& v)
{
    if (v.storage == StorageClass::Null)
        return true;
    return v.storage == StorageClass::Text &&
           std::all_of(v.bytes.cbegin(), v.bytes.cend(), [](char c) { return c == ' '; });
}

// Whether a text reads as exactly `number`: written plainly ("12.5") or as the old
// engine's Romanian form ("12,5", "1.234,50"); for a yes/no column also "true", "yes",
// "false", "no".
bool readsAsNumber(const QByteArray& bytes, const StoredValue& number, bool yesNo)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return false;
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

// The first `width` characters of a stored text's bytes as the copy cuts them (LiveValue,
// firstChars): the code points of UTF-8, else a byte a character.
QByteArray firstStoredChars(const QByteArray& bytes, int width)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return bytes.left(width);
    return firstChars(text, width).toString().toUtf8();
}

// A text cut to the copy mode's 40 characters or to its column's width, exactly as the
// copy cuts it: nothing else passes for a cut.
bool isCut(const CarriedColumn& c, const QByteArray& before, const QByteArray& after)
{
    if (after.size() >= before.size() || !before.startsWith(after))
        return false;
    const QByteArray modeCut = isFirst40(c.mode) ? firstStoredChars(before, 40) : before;
    if (after == modeCut)
        return true;
    return c.column.kind == ColumnKind::Text && c.column.textSize > 0 &&
           after == firstStoredChars(modeCut, c.column.textSize);
}

// Whether a date text and a stored date name the same day (a date written another way,
// normalised to the stored form).
bool sameDate(const QByteArray& text, const QByteArray& stored)
{
    const QDate date = QDate::fromString(QString::fromLatin1(stored), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() && platform::dateOfText(QString::fromUtf8(text)) == date;
}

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

// The columns a table's copy carries: the fields of the list present on both sides, in
// list order and copy mode, then every other column of the live table that the new table
// has, as it stands, except those the table's own step writes anew.
QVector<CarriedColumn> carriedColumns(const QList<platform::ColumnInfo>& oldColumns,
                                      const QList<platform::ColumnInfo>& newColumns,
                                      const TableEntry& entry)
{
    QVector<CarriedColumn> carried;
    QVector<bool> oldUsed(oldColumns.size(), false), newUsed(newColumns.size(), false);
    auto carry = [&](int o, int n, CopyMode mode) {
        oldUsed[o] = newUsed[n] = true;
        carried.append({oldColumns[o].name, newColumns[n], mode});
    };
    for (const FieldEntry& f : entry.fields) {
        const int o = findColumn(oldColumns, f.name);
        const int n = findColumn(newColumns, f.name);
        if (o >= 0 && n >= 0 && !oldUsed[o] && !newUsed[n])
            carry(o, n, f.mode);
    }
    const QStringList rewritten = rewrittenBy(entry.afterCopy, entry.table);
    for (int o = 0; o < oldColumns.size(); ++o) {
        const int n = findColumn(newColumns, oldColumns[o].name);
        if (!oldUsed[o] && n >= 0 && !newUsed[n] && !namedIn(rewritten, oldColumns[o].name))
            carry(o, n, CopyMode::Direct);
    }
    return carried;
}

QString columnList(const QVector<CarriedColumn>& columns, bool live)
{
    QStringList names;
    for (const CarriedColumn& c : columns)
        names.append(platform::quoteIdentifier(live ? c.live : c.column.name));
    return names.join(QStringLiteral(", "));
}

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

platform::StoredView viewOf(const StoredValue& v)
{
    return {v.storage, v.integer, v.real, v.bytes.constData(), int(v.bytes.size())};
}

// A column digest taking one more value, in row order.
void addToDigest(quint64& digest, const platform::StoredView& v)
{
    digest = (digest ^ valueDigest(v)) * 0x100000001b3ULL + 0x2545f4914f6cdd1dULL;
}

}  // namespace

namespace {

// One prepared INSERT of the new table per set of fields a row gives it (nearly every row
// uses the first).
class Inserts {
public:
    Inserts(platform::Database& copy, const QString& table, const QVector<CarriedColumn>& fields)
        : copy_(copy), table_(platform::quoteIdentifier(table)), fields_(fields)
    {
    }

    // The INSERT of the fields `mask` marks '1'.
    platform::Statement& forFields(const QByteArray& mask)
    {
        if (last_ && mask == lastMask_)
            return *last_;
        lastMask_ = mask;
        auto it = inserts_.find(mask);
        if (it != inserts_.end())
            return *(last_ = &it->second);
        QStringList columns, marks;
        for (int i = 0; i < fields_.size(); ++i) {
            if (mask[i] != '1')
                continue;
            columns.append(platform::quoteIdentifier(fields_[i].column.name));
            marks.append(QStringLiteral("?%1").arg(columns.size()));
        }
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table_, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        return *(last_ = &inserts_.emplace(mask, copy_.prepare(sql)).first->second);
    }

private:
    platform::Database& copy_;
    QString table_;
    const QVector<CarriedColumn>& fields_;
    std::map<QByteArray, platform::Statement> inserts_;
    QByteArray lastMask_;
    platform::Statement* last_ = nullptr;
};

// The values of one live row on their way into the new row: each moved as it is stored,
// or converted, cut or made blank as its column and copy mode ask and kept only when that
// is a change the migration may make, or else left out (the column's default). Counts the
// texts cut and keeps the column digests of what the new rows were given.
class RowValues {
public:
    explicit RowValues(const QVector<CarriedColumn>& fields)
        : fields_(fields), views_(fields.size()), stored_(fields.size()), moved_(fields.size()),
          defaults_(fields.size()), mask_(fields.size(), '0'), digests(fields.size(), 0),
          cut(fields.size(), 0)
    {
        for (int i = 0; i < fields.size(); ++i)
            defaults_[i] = storedOf(fields[i].column.defaultValue, true);
    }

    // Takes the current row of `read`: its carried fields from column 1 on.
    void take(const platform::Statement& read)
    {
        for (int i = 0; i < fields_.size(); ++i) {
            const int col = i + 1;
            const CarriedColumn& f = fields_[i];
            mask_[i] = '1';
            views_[i] = read.view(col);
            moved_[i] = !(isNullToBlank(f.mode) && views_[i].storage == StorageClass::Null) &&
                        platform::keepsAsItStands(views_[i], f.column, isFirst40(f.mode) ? 40 : -1);
            if (moved_[i])
                continue;
            const QVariant old = LiveValue(read, col);
            QVariant checked;
            if ((platform::acceptValue(f.column, applyMode(f.mode, old), checked) ||
                 acceptConverted(f.column, applyMode(f.mode, old), checked)) &&
                changeAllowed(f, read.stored(col),
                              stored_[i] = storedOf(checked, views_[i].storage == StorageClass::Text))) {
                if (textCut(f.column, old, checked))
                    ++cut[i];
            } else {
                mask_[i] = '0';
                // A value that held something is lost here: only the comparison value by
                // value can count it.
                if (!holdsNothing(read.stored(col)))
                    valuesLost = true;
            }
        }
    }

    const QByteArray& mask() const { return mask_; }

    // Binds the row's values to the INSERT of its mask.
    void bind(platform::Statement& insert) const
    {
        int param = 0;
        for (int i = 0; i < fields_.size(); ++i) {
            if (mask_[i] != '1')
                continue;
            ++param;
            if (moved_[i])
                insert.bind(param, views_[i]);
            else
                insert.bind(param, stored_[i]);
        }
    }

    // The row was stored: its values go into the column digests.
    void stored()
    {
        for (int i = 0; i < fields_.size(); ++i)
            addToDigest(digests[i], mask_[i] != '1' ? viewOf(defaults_[i])
                                    : moved_[i]     ? views_[i]
                                                    : viewOf(stored_[i]));
    }

private:
    const QVector<CarriedColumn>& fields_;
    QVector<platform::StoredView> views_;
    QVector<StoredValue> stored_;
    QVector<bool> moved_;
    QVector<StoredValue> defaults_;
    QByteArray mask_;

public:
    QVector<quint64> digests;
    QVector<qint64> cut;
    bool valuesLost = false;
};

}  // namespace

TableCopyResult CopyTable(platform::Database& live, platform::Database& copy,
                          const TableEntry& entry)
{
    TableCopyResult result;
    result.table = entry.table;
    result.liveTable = live.tableName(entry.table);
    result.copyTable = copy.tableName(entry.table);
    if (result.liveTable.isEmpty() || result.copyTable.isEmpty()) {
        result.status = result.liveTable.isEmpty() ? TableCopyStatus::MissingInLive
                                                   : TableCopyStatus::MissingInCopy;
        return result;
    }
    result.carried = carriedColumns(live.columns(result.liveTable), copy.columns(result.copyTable), entry);
    const QVector<CarriedColumn>& fields = result.carried;
    {
        platform::Statement last = copy.prepare(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1")
                                                    .arg(platform::quoteIdentifier(result.copyTable)));
        last.step();
        result.templateLastRow = last.integer(0);
    }
    // Column 0 is the live row id; the carried fields follow.
    platform::Statement read = live.prepare(
        QStringLiteral("SELECT rowid%1 FROM %2 ORDER BY rowid")
            .arg(fields.isEmpty() ? QString() : QStringLiteral(", ") + columnList(fields, true),
                 platform::quoteIdentifier(result.liveTable)));
    if (!read.step()) {
        result.status = TableCopyStatus::EmptyInLive;
        return result;
    }

    Inserts inserts(copy, result.copyTable, fields);
    RowValues row(fields);
    platform::Transaction transaction(copy);
    do {
        row.take(read);
        platform::Statement& insert = inserts.forFields(row.mask());
        row.bind(insert);
        try {
            insert.run();
            ++result.rowsAdded;
            row.stored();
        } catch (const platform::DbError& e) {
            // A refused row costs that row; any other failure ends the copy.
            if (!e.refused() || !copy.inTransaction())
                throw;
            result.leftOut.append(read.integer(0));
        }
    } while (read.step());
    transaction.commit();
    if (!row.valuesLost)
        result.digests = row.digests;
    for (int i = 0; i < fields.size(); ++i)
        if (row.cut[i] > 0)
            result.cut.append({entry.table, fields[i].column.name, row.cut[i]});
    return result;
}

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

bool TemplateHoldsDefinition(platform::Database& templ, const DatabaseDef& def)
{
    for (const TableDef& table : def.tables) {
        const QList<platform::ColumnInfo> columns = templ.columns(table.name);
        if (columns.isEmpty())
            return false;
        for (const ColumnDef& column : table.columns)
            if (findColumn(columns, QString::fromLatin1(column.name)) < 0)
                return false;
    }
    return true;
}

bool TemplateHoldsDefinition(const QString& path, const DatabaseDef& def)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        auto templ = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        return TemplateHoldsDefinition(*templ, def);
    } catch (const platform::DbError&) {
        return false;
    }
}

namespace {

// The tables of a database in name order (SQLite's own left out).
QStringList tablesOf(platform::Database& db)
{
    QStringList tables;
    platform::Statement list = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY name"));
    while (list.step())
        tables.append(list.text(0));
    return tables;
}

// Whether a column of a table holds something: a value that is not null and not a text
// of blanks only.
bool columnHoldsData(platform::Database& db, const QString& table, const QString& column)
{
    const QString c = platform::quoteIdentifier(column);
    platform::Statement probe = db.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL AND "
                       "(typeof(%2) <> 'text' OR trim(%2, ' ') <> '') LIMIT 1")
            .arg(platform::quoteIdentifier(table), c));
    return probe.step();
}

// Whether every table and every column of the live database that holds data has a place
// in the template: a table of the same name, a column of the same name in it.
bool templateTakesLiveData(platform::Database& live, platform::Database& templ)
{
    for (const QString& table : tablesOf(live)) {
        const QString inTemplate = templ.tableName(table);
        if (inTemplate.isEmpty()) {
            if (live.count(table) > 0)
                return false;
            continue;
        }
        const QList<platform::ColumnInfo> templateColumns = templ.columns(inTemplate);
        for (const platform::ColumnInfo& column : live.columns(table))
            if (findColumn(templateColumns, column.name) < 0 &&
                columnHoldsData(live, table, column.name))
                return false;
    }
    return true;
}

// What a copy of a database came to, as the migration's outcome: none when it was made.
std::optional<MigrationOutcome> outcomeOf(platform::DatabaseCopy copy)
{
    switch (copy) {
    case platform::DatabaseCopy::Done:
        return std::nullopt;
    case platform::DatabaseCopy::Busy:
        return MigrationOutcome::InUse;
    case platform::DatabaseCopy::Failed:
        break;
    }
    return MigrationOutcome::Failed;
}

std::optional<MigrationOutcome> outcomeOf(const platform::DbError& e,
                                          MigrationOutcome otherwise = MigrationOutcome::Failed)
{
    return e.busy() ? MigrationOutcome::InUse : otherwise;
}

// The live database held from its first read until its new contents are in place: the
// exclusive file lock keeps the suite's programs out, the write transaction of the live
// connection every other writer (opening it rolls back a hot journal first).
struct LiveHold {
    std::unique_ptr<platform::FileLock> lock;
    std::unique_ptr<platform::Database> db;
};

std::optional<MigrationOutcome> holdLive(const QString& path, LiveHold& hold)
{
    if (!QFileInfo(path).isFile())
        return MigrationOutcome::LiveAbsent;
    hold.lock = std::make_unique<platform::FileLock>(path, platform::FileLock::Kind::Exclusive);
    if (!hold.lock->held())
        return hold.lock->busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
    try {
        hold.db = platform::Database::openLocked(path, *hold.lock);
        hold.db->exec(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const platform::DbError& e) {
        // Held by another program, or a file that cannot be read as a database.
        return outcomeOf(e);
    }
    return std::nullopt;
}

// The template must hold every table of the copy list that the live database holds,
// every table the program works on, and a place for every table and column of the live
// database that holds data: what it lacks would be lost.
std::optional<MigrationOutcome> templateRefusal(platform::Database& live, platform::Database& templ,
                                                const MigrationProfile& profile)
{
    try {
        for (const TableEntry& entry : profile.tables)
            if (live.hasTable(entry.table) && !templ.hasTable(entry.table))
                return MigrationOutcome::TemplateMissing;
        if (profile.definition && !TemplateHoldsDefinition(templ, *profile.definition))
            return MigrationOutcome::TemplateMissing;
        if (!templateTakesLiveData(live, templ))
            return MigrationOutcome::TemplateMissing;
    } catch (const platform::DbError& e) {
        return outcomeOf(e);
    }
    return std::nullopt;
}

// A fresh migration copy of the template: a leftover of an earlier run goes first with
// its journal, which would otherwise be rolled back into the new copy.
std::optional<MigrationOutcome> freshCopy(platform::Database& templ, const QString& copyPath)
{
    {
        platform::FileLock copyLock(copyPath, platform::FileLock::Kind::Exclusive);
        if (!copyLock.held())
            return copyLock.busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
        if (!platform::removeDatabaseFile(copyPath))
            return MigrationOutcome::Failed;
    }
    return outcomeOf(platform::copyDatabase(templ, copyPath));
}

struct FilledCopy {
    QVector<TableCopyResult> tables;
    QVector<QStringList> rewritten;  // per table: the columns after-steps write anew
    int onBothSides = 0;
    QVector<RefusedValues> cut;
};

// Every table of the copy list, then every other live table the template has, copied into
// the migration copy, each list table's after-step right after its rows, the profile's
// own after-step last. Throws when a copy or a step fails.
FilledCopy fillCopy(platform::Database& live, platform::Database& copy,
                    const MigrationProfile& profile)
{
    FilledCopy filled;
    auto add = [&](const TableEntry& entry) -> const TableCopyResult& {
        filled.tables.append(CopyTable(live, copy, entry));
        const TableCopyResult& r = filled.tables.last();
        QStringList rewritten = rewrittenBy(profile.afterCopy, entry.table);
        for (const TableEntry& other : profile.tables)
            rewritten += rewrittenBy(other.afterCopy, entry.table);
        filled.rewritten.append(rewritten);
        filled.cut += r.cut;
        if (r.status == TableCopyStatus::Copied || r.status == TableCopyStatus::EmptyInLive)
            ++filled.onBothSides;
        return r;
    };
    QStringList listed;
    for (int index = 0; index < profile.tables.size(); ++index) {
        const TableEntry& entry = profile.tables[index];
        listed.append(entry.table);
        const TableCopyStatus status = add(entry).status;
        if (status == TableCopyStatus::Copied && entry.afterCopy)
            entry.afterCopy.run(copy);
        if (profile.tableDone)
            profile.tableDone(index, status);
    }
    for (const QString& table : tablesOf(live))
        if (!namedIn(listed, table) && copy.hasTable(table))
            add(TableEntry{table, {}, {}});
    if (profile.afterCopy)
        profile.afterCopy.run(copy);
    return filled;
}

}  // namespace

MigrationOutcome RunMigration(const QString& workingFolder, const MigrationProfile& profile,
                              QVector<RefusedValues>* refusedOut, QVector<RefusedValues>* cutOut)
{
    const QString livePath = platform::pathIn(workingFolder, profile.liveFile);
    const QString templatePath = platform::pathIn(workingFolder, profile.templateFile);
    const QString copyPath = platform::pathIn(workingFolder, profile.copyFile);
    if (!QFileInfo(templatePath).isFile())
        return MigrationOutcome::TemplateMissing;

    // 1. The live database held; the template checked and copied afresh.
    LiveHold live;
    if (const auto stop = holdLive(livePath, live))
        return *stop;
    try {
        auto templ = platform::Database::open(templatePath, platform::Database::Mode::ReadOnly);
        if (const auto stop = templateRefusal(*live.db, *templ, profile))
            return *stop;
        if (const auto stop = freshCopy(*templ, copyPath))
            return *stop;
    } catch (const platform::DbError& e) {
        // A template held by another program, or one that is no database.
        return *outcomeOf(e, MigrationOutcome::TemplateMissing);
    }

    // 2. The copy filled, its after-steps run, and compared with the live database.
    FilledCopy filled;
    QVector<RefusedValues> refused;
    std::unique_ptr<platform::Database> copy;
    try {
        copy = platform::Database::open(copyPath);
        filled = fillCopy(*live.db, *copy, profile);
        for (int t = 0; t < filled.tables.size(); ++t)
            refused += CompareCopiedTable(*live.db, *copy, filled.tables[t], filled.rewritten[t]);
    } catch (const std::exception&) {
        return MigrationOutcome::Failed;
    }
    if (!refused.isEmpty()) {
        if (refusedOut)
            *refusedOut = refused;
        return MigrationOutcome::ValuesRefused;
    }
    // A copy into which no table could be copied would only lose the live database.
    if (filled.onBothSides == 0 && !profile.tables.isEmpty())
        return MigrationOutcome::NothingCopied;

    // 3. The copy's contents into the live database itself, in one journalled transaction
    // of it: a failure (a full disk) or a kill leaves the live database as it was.
    if (const auto stop = outcomeOf(platform::replaceDatabase(*live.db, *copy)))
        return *stop;
    if (cutOut)
        *cutOut = filled.cut;
    return MigrationOutcome::Replaced;
}

MigrationOutcome RunAfterStepAlone(const QString& workingFolder, const MigrationProfile& profile)
{
    LiveHold live;
    if (const auto stop = holdLive(platform::pathIn(workingFolder, profile.liveFile), live))
        return *stop;
    try {
        if (profile.afterCopy)
            profile.afterCopy.run(*live.db);
        live.db->exec(QStringLiteral("COMMIT"));
    } catch (const platform::DbError& e) {
        return *outcomeOf(e);
    } catch (const std::exception&) {
        return MigrationOutcome::Failed;
    }
    return MigrationOutcome::Replaced;
}

QString RefusedValuesText(const QVector<RefusedValues>& refused)
{
    QString text = QString::fromLatin1(kRefusedValuesHead);
    for (const RefusedValues& r : refused) {
        if (r.field.isEmpty())
            text += QStringLiteral("\n%1: %2 randuri").arg(r.table, QString::number(r.count));
        else
            text += QStringLiteral("\n%1.%2: %3").arg(r.table, r.field, QString::number(r.count));
    }
    return text + QLatin1Char('\n') + QString::fromLatin1(kRefusedValuesTail);
}

QString MigrationDoneText(const QVector<RefusedValues>& cut)
{
    QString text = QString::fromLatin1(kMigrationDoneText);
    if (cut.isEmpty())
        return text;
    text += QLatin1Char('\n') + QString::fromLatin1(kCutTextsHead);
    for (const RefusedValues& c : cut)
        text += QStringLiteral("\n%1.%2: %3").arg(c.table, c.field, QString::number(c.count));
    return text;
}

QString DatabaseFailureText(const std::exception& failure, const QString& otherwise)
{
    const auto* db = dynamic_cast<const platform::DbError*>(&failure);
    return db && db->busy() ? QString::fromLatin1(kNotExclusiveText) : otherwise;
}

QString MigrationMessage(MigrationOutcome outcome, const QVector<RefusedValues>& refused,
                         const QVector<RefusedValues>& cut)
{
    switch (outcome) {
    case MigrationOutcome::ValuesRefused:
        return RefusedValuesText(refused);
    case MigrationOutcome::Replaced:
        return MigrationDoneText(cut);
    case MigrationOutcome::TemplateMissing:
        return QString::fromLatin1(kMissingFileText);
    case MigrationOutcome::InUse:
    case MigrationOutcome::LiveAbsent:  // a live database that is not there cannot be replaced
        return QString::fromLatin1(kNotExclusiveText);
    case MigrationOutcome::NothingCopied:
    case MigrationOutcome::Failed:
        break;
    }
    return QString::fromLatin1(kMigrationFailedText);
}

bool MigrateDatabase(const QString& workingFolder, const MigrationProfile& profile)
{
    MigrationOutcome outcome = MigrationOutcome::Failed;
    QVector<RefusedValues> refused;
    QVector<RefusedValues> cut;
    try {
        outcome = RunMigration(workingFolder, profile, &refused, &cut);
    } catch (const std::exception&) {
        outcome = MigrationOutcome::Failed;
    }
    platform::showMessage(MigrationMessage(outcome, refused, cut), profile.messageTitle,
                          platform::MessageIcon::Information);
    return outcome == MigrationOutcome::Replaced;
}

namespace {

MigrationProfile makeAccountingProfile()
{
    auto direct = [](std::initializer_list<const char*> names) {
        QVector<FieldEntry> fields;
        for (const char* n : names)
            fields.append({QString::fromLatin1(n), CopyMode::Direct});
        return fields;
    };
    const QVector<FieldEntry> journal = direct({"DAT", "DOC", "EXPLIC", "CONTD", "CONTC", "SUME"});
    const QVector<FieldEntry> balance = direct({"CONT", "IND", "INC", "RUD", "RUC"});

    MigrationProfile p;
    p.liveFile = QStringLiteral("TALMER.MDB");
    p.templateFile = QStringLiteral("TALMER.MCO");
    p.copyFile = QStringLiteral("TALMER.TMP");
    p.tables.append({QStringLiteral("ARHIVA"), journal, {}});
    p.tables.append({QStringLiteral("BALANTA"), direct({"DAT", "BALANTA"}), {}});
    p.tables.append({QStringLiteral("INCHIDERE TIP"), direct({"DENUMIRE", "INCHIDERE"}), {}});
    p.tables.append({QStringLiteral("NOTE TIP"), direct({"DENUMIRE", "NOTATIP"}), {}});
    for (int m = 1; m <= 12; ++m)
        p.tables.append({monthAt(m).balanceTable(), balance, {}});
    for (int m = 1; m <= 12; ++m)
        p.tables.append({monthAt(m).journalTable(), journal, {}});
    p.tables.append({QStringLiteral("TOTALIZARI"), direct({"CONT", "DENUMIRE"}), {}});
    p.definition = &AccountingSchema();
    return p;
}

}  // namespace

const MigrationProfile& AccountingProfile()
{
    static const MigrationProfile profile = makeAccountingProfile();
    return profile;
}

}  // namespace common
