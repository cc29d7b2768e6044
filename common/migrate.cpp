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
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <map>
#include <sqlite3.h>

namespace common {

namespace {

int findColumn(const QList<platform::ColumnInfo>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The first `width` characters (code points) of a text; other values as they are.
QVariant firstChars(const QVariant& v, int width)
{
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

// The date of a text written in one of the other forms the old engine read into a date
// field: "yyyy-mm-dd hh:mm:ss", "dd.mm.yyyy", "dd/mm/yyyy" (and "dd-mm-yyyy", "yyyy-mm-dd"
// with one-digit parts), each optionally followed by a time of day, which the stored
// date leaves out. An invalid date or time gives a null date.
QDate dateOfText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^ *(?:([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})|([0-9]{1,2})([./-])([0-9]{1,2})\\5([0-9]{4}))"
        "(?:[ T]([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)? *$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    if (m.hasCaptured(8) &&
        !QTime(m.captured(8).toInt(), m.captured(9).toInt(), m.captured(10).toInt()).isValid())
        return {};
    if (m.hasCaptured(1))
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate(m.captured(7).toInt(), m.captured(6).toInt(), m.captured(4).toInt());
}

}  // namespace

bool acceptConverted(const platform::ColumnInfo& column, const QVariant& value, QVariant& stored)
{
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
    case platform::ColumnKind::DateTime: {
        const QDate date = dateOfText(text);
        return date.isValid() && platform::acceptValue(column, date, stored);
    }
    default:
        return false;
    }
}

QVariant LiveValue(const platform::Statement& read, int col)
{
    if (sqlite3_column_type(read.handle(), col) != SQLITE_TEXT)
        return read.value(col);
    const QByteArrayView bytes = read.bytes(col);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return bytes.toByteArray();
    return text;
}

namespace {

// A value that holds something: not null, and not a text of blanks only (an empty text
// in a number or date field was never more than an empty field).
bool carriesData(const QVariant& v)
{
    if (isNull(v))
        return false;
    return v.typeId() != QMetaType::QString || !trimBlanks(v.toString()).isEmpty();
}

// A text stored shorter than it was in a text column, losing more than blanks.
bool textCut(const platform::ColumnInfo& column, const QVariant& old, const QVariant& stored)
{
    if ((column.kind != platform::ColumnKind::Text && column.kind != platform::ColumnKind::Memo) ||
        old.typeId() != QMetaType::QString || stored.typeId() != QMetaType::QString)
        return false;
    const QString before = old.toString();
    const QString after = stored.toString();
    return after.size() < before.size() && before.startsWith(after) &&
           !trimBlanks(before.mid(after.size())).isEmpty();
}

// How one value of a row goes into the new row: as the value acceptValue and
// acceptConverted made of it (Checked), or taken straight from the read statement in the
// form those would have stored, without a QVariant.
struct Move {
    enum Kind { Checked, Null, Integer, Real, Text } kind = Checked;
    qint64 integer = 0;
    double real = 0;
    const char* text = nullptr;
    int size = 0;
};

// A whole number as a SMALLINT or LONG column stores it: rounded to the nearest integer
// (ties to even), within the column's range; false when out of it.
bool integerFits(platform::ColumnKind kind, double d, qint64& out)
{
    const double r = std::nearbyint(d);
    const double low = kind == platform::ColumnKind::SmallInt ? -32768.0 : -2147483648.0;
    const double high = kind == platform::ColumnKind::SmallInt ? 32767.0 : 2147483647.0;
    if (r < low || r > high)
        return false;
    out = qint64(r);
    return true;
}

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

// The characters (code points) of a text that reads as UTF-8 and comes back from a QString
// as the same bytes: well-formed UTF-8 (no overlong form, no surrogate, nothing beyond
// U+10FFFF) holding no U+FEFF (which the decoding may drop) and no noncharacter (which
// decoders have replaced). -1 for any other text.
int plainTextCharacters(const char* p, int n)
{
    int characters = 0;
    for (int k = 0; k < n; ++characters) {
        const auto c = static_cast<unsigned char>(p[k]);
        if (c < 0x80) {
            ++k;
            continue;
        }
        int length = 0;
        char32_t point = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            point = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            point = c & 0x0F;
            if (c == 0xE0)
                low = 0xA0;  // no overlong form
            if (c == 0xED)
                high = 0x9F;  // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            point = c & 0x07;
            if (c == 0xF0)
                low = 0x90;  // no overlong form
            if (c == 0xF4)
                high = 0x8F;  // nothing beyond U+10FFFF
        } else {
            return -1;  // a continuation byte first, or no UTF-8 lead byte
        }
        if (n - k < length)
            return -1;
        for (int b = 1; b < length; ++b) {
            const auto next = static_cast<unsigned char>(p[k + b]);
            if (next < (b == 1 ? low : 0x80) || next > (b == 1 ? high : 0xBF))
                return -1;
            point = (point << 6) | (next & 0x3F);
        }
        if (point == 0xFEFF || (point >= 0xFDD0 && point <= 0xFDEF) || (point & 0xFFFE) == 0xFFFE)
            return -1;
        k += length;
    }
    return characters;
}

// The value of column `col` of the current row of `read` when the new column takes it as
// it stands and stores it unchanged in the same type, exactly as acceptValue would after
// the field's copy mode (a null, a number into a number or yes/no column, a plain UTF-8
// text that fits the column's width, a stored-form date into a date column). False for
// every other value (a text too long or that is no plain UTF-8, a number written as a
// text, a conversion, ...): that one goes through the checks value by value.
bool movesAsItStands(sqlite3_stmt* read, int col, const platform::ColumnInfo& column,
                     CopyMode mode, Move& move)
{
    using platform::ColumnKind;
    const bool first40 = mode == CopyMode::First40 || mode == CopyMode::First40NullToBlank;
    switch (sqlite3_column_type(read, col)) {
    case SQLITE_NULL:
        if (mode == CopyMode::NullToBlank || mode == CopyMode::First40NullToBlank)
            return false;
        move.kind = Move::Null;
        return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const bool whole = sqlite3_column_type(read, col) == SQLITE_INTEGER;
        const qint64 i = whole ? sqlite3_column_int64(read, col) : 0;
        const double d = whole ? double(i) : sqlite3_column_double(read, col);
        if (!std::isfinite(d))
            return false;
        switch (column.kind) {
        case ColumnKind::Double:
            move.kind = Move::Real;
            move.real = d;
            return true;
        case ColumnKind::SmallInt:
        case ColumnKind::Long:
            move.kind = Move::Integer;
            return integerFits(column.kind, d, move.integer);
        case ColumnKind::YesNo:
            move.kind = Move::Integer;
            move.integer = d != 0 ? 1 : 0;
            return true;
        case ColumnKind::Other:
            move.kind = whole ? Move::Integer : Move::Real;
            move.integer = i;
            move.real = d;
            return true;
        default:
            return false;
        }
    }
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, col));
        const int n = sqlite3_column_bytes(read, col);
        if (!p)
            return false;
        const int characters = plainTextCharacters(p, n);
        if (characters < 0 || (first40 && characters > 40))
            return false;
        switch (column.kind) {
        case ColumnKind::Text:
            if (column.textSize > 0 && characters > column.textSize)
                return false;
            break;
        case ColumnKind::Memo:
        case ColumnKind::Other:
            break;
        case ColumnKind::DateTime:
            if (!isStoredDate(p, n))
                return false;
            break;
        default:
            return false;
        }
        move.kind = Move::Text;
        move.text = p;
        move.size = n;
        return true;
    }
    default:
        return false;
    }
}

void checkBind(platform::Database& db, int rc)
{
    if (rc != SQLITE_OK)
        throw platform::DbError(QStringLiteral("cannot bind a parameter: %1")
                                    .arg(QString::fromUtf8(sqlite3_errmsg(db.handle()))),
                                rc);
}

}  // namespace

TableCopyResult CopyTable(platform::Database& live, platform::Database& copy,
                          const TableEntry& entry)
{
    TableCopyResult result;
    const QString oldName = live.tableName(entry.table);
    if (oldName.isEmpty()) {
        result.status = TableCopyStatus::MissingInLive;
        return result;
    }
    const QString newName = copy.tableName(entry.table);
    if (newName.isEmpty()) {
        result.status = TableCopyStatus::MissingInCopy;
        return result;
    }

    // The fields present on both sides, in list order; the others are never written.
    struct Field {
        platform::ColumnInfo column;  // the new table's column
        CopyMode mode;
    };
    const QList<platform::ColumnInfo> oldColumns = live.columns(oldName);
    const QList<platform::ColumnInfo> newColumns = copy.columns(newName);
    QVector<Field> fields;
    QStringList selected;
    QVector<int> usedNew;
    for (const FieldEntry& f : entry.fields) {
        const int o = findColumn(oldColumns, f.name);
        const int n = findColumn(newColumns, f.name);
        if (o < 0 || n < 0 || usedNew.contains(n))
            continue;
        usedNew.append(n);
        fields.append({newColumns[n], f.mode});
        selected.append(platform::quoteIdentifier(oldColumns[o].name));
    }

    platform::Statement read = live.prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(selected.isEmpty() ? QStringLiteral("NULL") : selected.join(QStringLiteral(", ")),
                 platform::quoteIdentifier(oldName)));
    if (!read.step()) {
        result.status = TableCopyStatus::EmptyInLive;
        return result;
    }

    // One prepared INSERT per set of accepted fields: nearly every row uses the first.
    std::map<QByteArray, platform::Statement> inserts;
    auto insertFor = [&](const QByteArray& mask) -> platform::Statement& {
        auto it = inserts.find(mask);
        if (it != inserts.end())
            return it->second;
        QStringList columns, marks;
        for (int i = 0; i < fields.size(); ++i) {
            if (mask[i] != '1')
                continue;
            columns.append(platform::quoteIdentifier(fields[i].column.name));
            marks.append(QStringLiteral("?%1").arg(columns.size()));
        }
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(platform::quoteIdentifier(newName))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(platform::quoteIdentifier(newName), columns.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        return inserts.emplace(mask, copy.prepare(sql)).first->second;
    };

    platform::Transaction transaction(copy);
    sqlite3_stmt* const row = read.handle();
    QVector<Move> moves(fields.size());
    QVector<QVariant> stored(fields.size());
    QVector<qint64> refused(fields.size(), 0);
    QVector<qint64> cut(fields.size(), 0);
    QByteArray mask(fields.size(), '0');
    QByteArray lastMask;
    platform::Statement* insert = nullptr;
    do {
        for (int i = 0; i < fields.size(); ++i) {
            mask[i] = '1';
            if (movesAsItStands(row, i, fields[i].column, fields[i].mode, moves[i]))
                continue;
            moves[i].kind = Move::Checked;
            const QVariant old = LiveValue(read, i);
            const QVariant value = applyMode(fields[i].mode, old);
            if (platform::acceptValue(fields[i].column, value, stored[i]) ||
                acceptConverted(fields[i].column, value, stored[i])) {
                if (textCut(fields[i].column, old, stored[i]))
                    ++cut[i];
            } else {
                mask[i] = '0';
                if (carriesData(old))
                    ++refused[i];
            }
        }
        if (!insert || mask != lastMask) {
            insert = &insertFor(mask);
            lastMask = mask;
        }
        sqlite3_stmt* const target = insert->handle();
        int param = 0;
        for (int i = 0; i < fields.size(); ++i) {
            if (mask[i] != '1')
                continue;
            ++param;
            const Move& m = moves[i];
            switch (m.kind) {
            case Move::Checked:
                insert->bind(param, stored[i]);
                break;
            case Move::Null:
                checkBind(copy, sqlite3_bind_null(target, param));
                break;
            case Move::Integer:
                checkBind(copy, sqlite3_bind_int64(target, param, m.integer));
                break;
            case Move::Real:
                checkBind(copy, sqlite3_bind_double(target, param, m.real));
                break;
            case Move::Text:
                // The read statement's bytes stay valid until its next step, after this
                // row's insert has run.
                checkBind(copy, sqlite3_bind_text(target, param, m.text, m.size, SQLITE_STATIC));
                break;
            }
        }
        try {
            insert->run();
            ++result.rowsAdded;
        } catch (const platform::DbError&) {
            // A refused row costs that row; a lost transaction ends the copy.
            if (sqlite3_get_autocommit(copy.handle()))
                throw;
            ++result.rowsLeftOut;
        }
    } while (read.step());
    transaction.commit();
    for (int i = 0; i < fields.size(); ++i)
        if (refused[i] > 0)
            result.refused.append({entry.table, fields[i].column.name, refused[i]});
    for (int i = 0; i < fields.size(); ++i)
        if (cut[i] > 0)
            result.cut.append({entry.table, fields[i].column.name, cut[i]});
    return result;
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

// Whether a column of a table holds something: a value that is not null and not a text
// of blanks only (as carriesData judges a single value).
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
    QStringList tables;
    {
        platform::Statement list = live.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' ORDER BY name"));
        while (list.step())
            tables.append(list.text(0));
    }
    for (const QString& table : tables) {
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

}  // namespace

MigrationOutcome RunMigration(const QString& workingFolder, const MigrationProfile& profile,
                              QVector<RefusedValues>* refusedOut, QVector<RefusedValues>* cutOut)
{
    QVector<RefusedValues> refused;
    QVector<RefusedValues> cut;
    const QString livePath = platform::pathIn(workingFolder, profile.liveFile);
    const QString templatePath = platform::pathIn(workingFolder, profile.templateFile);
    const QString copyPath = platform::pathIn(workingFolder, profile.copyFile);

    if (!QFileInfo(templatePath).isFile())
        return MigrationOutcome::TemplateMissing;
    if (!QFileInfo(livePath).isFile())
        return MigrationOutcome::LiveAbsent;

    // The live database is held from its first read until its new contents are in place:
    // the exclusive file lock keeps the suite's programs out, the write transaction of
    // the live connection every other writer (opening it rolls back a hot journal first).
    platform::FileLock lock(livePath, platform::FileLock::Kind::Exclusive);
    if (!lock.held())
        return lock.busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
    std::unique_ptr<platform::Database> live;
    try {
        live = platform::Database::openLocked(livePath, lock);
        live->exec(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const platform::DbError& e) {
        // Held by another program, or a file that cannot be read as a database.
        return e.busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
    }

    QVector<bool> inLive;
    try {
        for (const TableEntry& entry : profile.tables)
            inLive.append(live->hasTable(entry.table));
    } catch (const platform::DbError& e) {
        return e.busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
    }

    // The template must be a database holding every table of the copy list that the
    // live database holds, every table the program works on, and a place for every table
    // and column of the live database that holds data: what it lacks would be lost.
    std::unique_ptr<platform::Database> copy;
    try {
        auto templ = platform::Database::open(templatePath, platform::Database::Mode::ReadOnly);
        for (int index = 0; index < profile.tables.size(); ++index)
            if (inLive[index] && !templ->hasTable(profile.tables[index].table))
                return MigrationOutcome::TemplateMissing;
        if (profile.definition && !TemplateHoldsDefinition(*templ, *profile.definition))
            return MigrationOutcome::TemplateMissing;
        try {
            if (!templateTakesLiveData(*live, *templ))
                return MigrationOutcome::TemplateMissing;
        } catch (const platform::DbError& e) {
            // The live database cannot be read.
            return e.busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
        }

        // A fresh migration copy: a leftover of an earlier run goes first with its
        // journal, which would otherwise be rolled back into the new copy.
        {
            platform::FileLock copyLock(copyPath, platform::FileLock::Kind::Exclusive);
            if (!copyLock.held())
                return copyLock.busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
            if (!platform::removeDatabaseFile(copyPath))
                return MigrationOutcome::Failed;
        }
        switch (platform::copyDatabase(*templ, copyPath)) {
        case platform::DatabaseCopy::Done:
            break;
        case platform::DatabaseCopy::Busy:
            return MigrationOutcome::InUse;
        case platform::DatabaseCopy::Failed:
            return MigrationOutcome::Failed;
        }
    } catch (const platform::DbError& e) {
        // A template held by another program, or one that is no database.
        return e.busy() ? MigrationOutcome::InUse : MigrationOutcome::TemplateMissing;
    }
    try {
        copy = platform::Database::open(copyPath);
    } catch (const platform::DbError&) {
        return MigrationOutcome::Failed;
    }

    int tablesOnBothSides = 0;
    try {
        for (int index = 0; index < profile.tables.size(); ++index) {
            const TableEntry& entry = profile.tables[index];
            const TableCopyResult r = CopyTable(*live, *copy, entry);
            refused += r.refused;
            if (r.rowsLeftOut > 0)
                refused.append({entry.table, QString(), r.rowsLeftOut});
            cut += r.cut;
            if (r.status == TableCopyStatus::Copied || r.status == TableCopyStatus::EmptyInLive)
                ++tablesOnBothSides;
            if (r.status == TableCopyStatus::Copied && entry.afterCopy) {
                try {
                    entry.afterCopy(*live, *copy);
                } catch (...) {
                    // After-copy steps never stop the migration.
                }
            }
            if (profile.tableDone) {
                try {
                    profile.tableDone(index, r.status);
                } catch (...) {
                    // Nor does reporting a table's outcome.
                }
            }
        }
    } catch (const std::exception&) {
        return MigrationOutcome::Failed;
    }

    // Values that fit no column of the new structure, or rows no table of it takes:
    // installing the copy would lose them.
    if (!refused.isEmpty()) {
        if (refusedOut)
            *refusedOut = refused;
        return MigrationOutcome::ValuesRefused;
    }

    // A copy into which no table could be copied would only lose the live database.
    if (tablesOnBothSides == 0 && !profile.tables.isEmpty())
        return MigrationOutcome::NothingCopied;

    // The copy's contents into the live database itself, in one journalled transaction
    // of it: a failure (a full disk) or a kill leaves the live database as it was.
    switch (platform::replaceDatabase(*live, *copy)) {
    case platform::DatabaseCopy::Done:
        break;
    case platform::DatabaseCopy::Busy:
        return MigrationOutcome::InUse;
    case platform::DatabaseCopy::Failed:
        return MigrationOutcome::Failed;
    }
    if (cutOut)
        *cutOut = cut;
    return MigrationOutcome::Replaced;
}

QString RefusedValuesText(const QVector<RefusedValues>& refused)
{
    QString text = QString::fromLatin1(kRefusedValuesHead);
    for (const RefusedValues& r : refused) {
        if (r.field.isEmpty())
            text += QStringLiteral("\n%1: %2 randuri").arg(r.table).arg(r.count);
        else
            text += QStringLiteral("\n%1.%2: %3").arg(r.table, r.field).arg(r.count);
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
        text += QStringLiteral("\n%1.%2: %3").arg(c.table, c.field).arg(c.count);
    return text;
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
