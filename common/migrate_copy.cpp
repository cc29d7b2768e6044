#include "common/migrate_copy.h"

#include "common/migrate_parts.h"
#include "common/money.h"
#include "platform/db.h"
#include "platform/text_decoding.h"

#include <algorithm>
#include <map>

namespace common {

using migrate_parts::addToDigest;
using migrate_parts::changeAllowed;
using migrate_parts::columnList;
using migrate_parts::firstChars;
using migrate_parts::holdsNothing;
using migrate_parts::isFirst40;
using migrate_parts::isNull;
using migrate_parts::namedIn;
using migrate_parts::rewrittenBy;
using migrate_parts::storedOf;
using platform::findColumn;

namespace {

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
    // A text whose bytes are no UTF-8 (LiveValue), or a first-40 cut of one, is cut as its
    // column counts it (firstChars); nothing else of it is converted.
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
    if (std::optional<QString> text = platform::storedUtf8Text(bytes))
        return *text;
    return bytes.toByteArray();
}

namespace {

using platform::ColumnKind;
using platform::StorageClass;
using platform::StoredValue;

bool isNullToBlank(CopyMode mode)
{
    return mode == CopyMode::NullToBlank || mode == CopyMode::First40NullToBlank;
}

// The characters of a text as every reader reads it: a QString as it is, bytes that are no
// UTF-8 as a stored text is read (platform::decodeStoredText); false for any other value.
bool textCharacters(const QVariant& v, QString& text)
{
    if (v.typeId() == QMetaType::QString)
        text = v.toString();
    else if (v.typeId() == QMetaType::QByteArray)
        text = platform::decodeStoredText(v.toByteArray());
    else
        return false;
    return true;
}

// A text stored shorter than it was in a text column, losing more than blanks, as its
// characters read before and after (a cut of another code page's bytes may be stored as
// the UTF-8 of its characters).
bool textCut(const platform::ColumnInfo& column, const QVariant& old, const QVariant& stored)
{
    QString before, after;
    if ((column.kind != ColumnKind::Text && column.kind != ColumnKind::Memo) ||
        !textCharacters(old, before) || !textCharacters(stored, after))
        return false;
    return after.size() < before.size() && before.startsWith(after) &&
           std::any_of(before.cbegin() + after.size(), before.cend(),
                       [](QChar c) { return c != u' '; });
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

platform::StoredView viewOf(const StoredValue& v)
{
    return {v.storage, v.integer, v.real, v.bytes.constData(), int(v.bytes.size())};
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

}  // namespace common
