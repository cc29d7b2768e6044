/*
 * Holds a whole table (in rowid order, each row beside its rowid) or a SELECT's result in memory,
 * with a cursor over it: pos_ runs from -1 (before the first row) to rows_.size() (after the
 * last), and gap_ marks the place a deleted row left. Reads and finds work on the held rows.
 * Changes to a table go through a buffered row: addNew or edit starts it, setField fills it,
 * update writes only the fields that were set and reads the stored row back. cancelUpdate or any
 * move drops the buffer. A query's rows cannot be changed.
 */
#include "platform/binding.h"

namespace platform {

namespace {

// "SELECT" followed by a blank starts a query; anything else names a table.
bool isQuery(const QString& source)
{
    // The size check lets at(6) be read: "SELECT" alone or "SELECTED" names a table, while "select
    // *" is a query.
    const QString s = source.trimmed();
    return s.size() > 6 && s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
           s.at(6).isSpace();
}

// The text a find compares: numbers in their shortest form, everything else as text.
QString compareText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A NULL and an unset value both compare as "", so finding "" also matches NULL fields.
    return v.toString();
}

}  // namespace

Binding::Binding(Database& db, const QString& source) : db_(db), source_(source)
{
    isTable_ = !isQuery(source);
    if (isTable_) {
        // The name as the database stores it replaces the name given, so later SQL uses the stored
        // spelling.
        const QString stored = db_.tableName(source);
        if (stored.isEmpty())
            throw DbError(QStringLiteral("no table %1").arg(source));
        source_ = stored;
    }
    requery();
}

void Binding::requery()
{
    load();
    // The cursor starts on the first row; with no rows, bof and eof are both true.
    pos_ = 0;
    gap_ = false;
    pending_ = Pending::None;
}

void Binding::load()
{
    rows_.clear();
    rowids_.clear();
    index_.clear();
    if (isTable_) {
        columns_ = db_.columns(source_);
        if (columns_.isEmpty())
            throw DbError(QStringLiteral("no table %1").arg(source_));
        // rowid comes first, so the table's column c is read from st.value(c + 1).
        Statement st = db_.prepare(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid")
                                       .arg(quoteIdentifier(source_)));
        const int n = int(columns_.size());
        while (st.step()) {
            rowids_.append(st.integer(0));
            QVector<QVariant> row(n);
            for (int c = 0; c < n; ++c)
                row[c] = st.value(c + 1);
            rows_.append(std::move(row));
        }
    } else {
        Statement st = db_.prepare(source_);
        // A query's columns carry only names, so they have no defaults to fill a new row with.
        columns_.clear();
        const int n = st.columnCount();
        for (int c = 0; c < n; ++c) {
            ColumnInfo info;
            info.name = st.columnName(c);
            columns_.append(info);
        }
        while (st.step()) {
            QVector<QVariant> row(n);
            for (int c = 0; c < n; ++c)
                row[c] = st.value(c);
            rows_.append(std::move(row));
        }
    }
    for (int c = 0; c < columns_.size(); ++c) {
        // Names are keyed upper-case, so columnIndex, field and findFirst match them in any case.
        const QString key = columns_[c].name.toUpper();
        if (!index_.contains(key))  // the first of two equal names wins
            index_.insert(key, c);
    }
}

bool Binding::bof() const
{
    // While gap_ is set, neither bof nor eof reports true unless the set is empty, even when the
    // deleted row was the last one.
    return rows_.isEmpty() || (!gap_ && pos_ < 0);
}

bool Binding::eof() const
{
    return rows_.isEmpty() || (!gap_ && pos_ >= rows_.size());
}

int Binding::recordCount() const
{
    return int(rows_.size());
}

void Binding::moveFirst()
{
    pending_ = Pending::None;
    gap_ = false;
    pos_ = 0;
}

void Binding::moveNext()
{
    pending_ = Pending::None;
    if (gap_)
        gap_ = false;  // pos_ already is the row after the deleted one
    else if (pos_ < rows_.size())
        ++pos_;
}

void Binding::movePrevious()
{
    pending_ = Pending::None;
    gap_ = false;
    if (pos_ >= 0)
        --pos_;
}

void Binding::moveLast()
{
    pending_ = Pending::None;
    gap_ = false;
    // With no rows, 0 is already past the end, and eof holds.
    pos_ = rows_.isEmpty() ? 0 : int(rows_.size()) - 1;
}

int Binding::columnIndex(const QString& name) const
{
    return index_.value(name.toUpper(), -1);
}

const QVector<QVariant>& Binding::currentRow() const
{
    if (gap_ || pos_ < 0 || pos_ >= rows_.size())
        throw DbError(QStringLiteral("no current record"));
    return rows_[pos_];
}

QVariant Binding::field(const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("no field %1").arg(name));
    return currentRow()[c];
}

QString Binding::text(const QString& name) const
{
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

double Binding::number(const QString& name) const
{
    const QVariant v = field(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Binding::findFirst(const QString& column, const QString& value)
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("no field %1").arg(column));
    // The search always starts at the first row. On a miss the cursor stays where it was and only
    // noMatch_ records the failure.
    const QString wanted = caseFolded(value);
    for (int i = 0; i < rows_.size(); ++i) {
        if (caseFolded(compareText(rows_[i][c])) == wanted) {
            pending_ = Pending::None;
            gap_ = false;
            pos_ = i;
            noMatch_ = false;
            return true;
        }
    }
    noMatch_ = true;
    return false;
}

void Binding::addNew()
{
    if (!isTable_)
        throw DbError(QStringLiteral("a query cannot be changed"));
    // The new row starts from each column's default, but only the fields later set through
    // setField go into the INSERT.
    pendingRow_ = QVector<QVariant>(columns_.size());
    for (int c = 0; c < columns_.size(); ++c)
        pendingRow_[c] = columns_[c].defaultValue;
    pendingSet_ = QVector<bool>(columns_.size(), false);
    pending_ = Pending::Add;
}

void Binding::edit()
{
    if (!isTable_)
        throw DbError(QStringLiteral("a query cannot be changed"));
    pendingRow_ = currentRow();
    pendingSet_ = QVector<bool>(columns_.size(), false);
    pending_ = Pending::Edit;
}

bool Binding::setField(const QString& name, const QVariant& value)
{
    if (pending_ == Pending::None)
        throw DbError(QStringLiteral("no addNew or edit before setting %1").arg(name));
    const int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("no field %1").arg(name));
    QVariant stored;
    // A value acceptValue turns down leaves the buffered field as it was and returns false; the
    // pending change stays open.
    if (!acceptValue(columns_[c], value, stored))
        return false;
    pendingRow_[c] = stored;
    pendingSet_[c] = true;
    return true;
}

void Binding::update()
{
    if (pending_ == Pending::None)
        throw DbError(QStringLiteral("update without addNew or edit"));
    QStringList names;
    QVector<int> set;
    for (int c = 0; c < columns_.size(); ++c) {
        if (pendingSet_[c]) {
            names.append(quoteIdentifier(columns_[c].name));
            set.append(c);
        }
    }
    const QString table = quoteIdentifier(source_);
    if (pending_ == Pending::Add) {
        QString sql;
        if (set.isEmpty()) {
            // With no field set, the table fills every column itself.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < set.size(); ++i)
                marks.append(QStringLiteral("?%1").arg(i + 1));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        Statement st = db_.prepare(sql);
        for (int i = 0; i < set.size(); ++i)
            st.bind(i + 1, pendingRow_[set[i]]);
        st.run();
        const qint64 rowid = db_.lastInsertRowId();
        const QVector<QVariant> row = readRow(rowid);
        // A new rowid is above every existing one: the row belongs at the end of table order.
        int at = int(rowids_.size());
        // The scan runs back from the end and passes only larger rowids, so the held rows keep
        // rowid order.
        while (at > 0 && rowids_[at - 1] > rowid)
            --at;
        rowids_.insert(at, rowid);
        rows_.insert(at, row);
        pos_ = at;
        gap_ = false;
    } else {
        currentRow();  // throws when the row is gone
        // With no field set, nothing is written, but the held row is still read back from the
        // table.
        if (!set.isEmpty()) {
            QStringList assignments;
            for (int i = 0; i < set.size(); ++i)
                assignments.append(names[i] + QStringLiteral(" = ?%1").arg(i + 1));
            // With two fields set, this gives "UPDATE t SET a = ?1, b = ?2 WHERE rowid = ?3".
            Statement st = db_.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                           .arg(table, assignments.join(QStringLiteral(", ")))
                                           .arg(set.size() + 1));
            for (int i = 0; i < set.size(); ++i)
                st.bind(i + 1, pendingRow_[set[i]]);
            st.bind(int(set.size()) + 1, rowids_[pos_]);
            st.run();
        }
        rows_[pos_] = readRow(rowids_[pos_]);
    }
    pending_ = Pending::None;
}

// A row as the table holds it (values the table filled in or converted included).
QVector<QVariant> Binding::readRow(qint64 rowid)
{
    // It selects without rowid, so column c is at st.value(c), unlike in load.
    Statement st = db_.prepare(
        QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(source_)));
    st.bind(1, rowid);
    QVector<QVariant> row(columns_.size());
    // When the rowid finds no row, the buffered row is held instead.
    if (!st.step())
        return pendingRow_;
    for (int c = 0; c < columns_.size(); ++c)
        row[c] = st.value(c);
    return row;
}

void Binding::cancelUpdate()
{
    // The buffer's contents stay, but update throws until addNew or edit starts a new change.
    pending_ = Pending::None;
}

void Binding::deleteCurrent()
{
    if (!isTable_)
        throw DbError(QStringLiteral("a query cannot be changed"));
    currentRow();  // throws without a current row
    pending_ = Pending::None;
    Statement st = db_.prepare(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(source_)));
    st.bind(1, rowids_[pos_]);
    st.run();
    rowids_.remove(pos_);
    rows_.remove(pos_);
    // pos_ now names the row that followed the deleted one: moveNext only clears gap_, so that row
    // is not skipped. currentRow throws until the next move.
    gap_ = true;
}

}  // namespace platform
