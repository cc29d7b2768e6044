// A data binding: a window's cursor over one table or one query of a Database,
// with move, end tests, find-first, add, edit, delete and field access by name.
// Rows are taken in table order (rowid) for a table binding.
#pragma once

#include "db.h"

#include <QHash>
#include <QVariant>
#include <QVector>

namespace platform {

class Binding {
public:
    // `source` is a table name (quoted by the binding) or an SQL text starting with SELECT.
    Binding(Database& db, const QString& source);

    void requery();  // reads the row set again; positions on the first row

    bool bof() const;
    bool eof() const;
    int recordCount() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    QVariant field(const QString& name) const;  // current row; throws DbError at bof/eof
                                                // or on a deleted row
    QString text(const QString& name) const;    // NULL gives ""
    double number(const QString& name) const;   // NULL gives 0

    // Case-insensitive find of the first row whose `column` equals `value`; returns
    // true and moves there when found, else returns false and keeps the position.
    bool findFirst(const QString& column, const QString& value);
    bool noMatch() const { return noMatch_; }

    // Pending row: addNew() or edit(), then setField() for each value, then update().
    void addNew();
    void edit();
    // Returns false when the column cannot hold the value (the field keeps its default).
    bool setField(const QString& name, const QVariant& value);
    void update();        // writes the pending row; a new row becomes the current row
    void cancelUpdate();
    void deleteCurrent(); // deletes the current row; the position stays on the gap
                          // (moveNext goes to the row after it, movePrevious to the one before)
    // Moving cancels a pending row. Only a table binding can be changed; addNew/edit on a
    // query, edit/delete without a current row, and setField/update without addNew/edit
    // throw DbError. A missing table or a wrong query throws DbError from the constructor.
    bool hasField(const QString& name) const { return columnIndex(name) >= 0; }
    const QList<ColumnInfo>& columns() const { return columns_; }

    bool isTable() const { return isTable_; }

private:
    void load();
    QVector<QVariant> readRow(qint64 rowid);
    const QVector<QVariant>& currentRow() const;
    int columnIndex(const QString& name) const;

    Database& db_;
    QString source_;
    bool isTable_ = false;
    QList<ColumnInfo> columns_;
    QHash<QString, int> index_;  // upper-case column name -> index
    QVector<qint64> rowids_;
    QVector<QVector<QVariant>> rows_;
    int pos_ = 0;
    bool gap_ = false;  // the current row was deleted; pos_ is the row after it
    bool noMatch_ = false;
    enum class Pending { None, Add, Edit } pending_ = Pending::None;
    QVector<QVariant> pendingRow_;
    QVector<bool> pendingSet_;
};

}  // namespace platform
