// Schema definitions of the suite's databases. Templates (*.MCO) are generated from
// these at build time; the programs never create tables at run time.
#pragma once

#include <QString>
#include <QVector>

namespace common {

struct ColumnDef {
    const char* name;
    const char* type;  // declared type: "TEXT(10)", "DOUBLE", "MEMO", "DATETIME", ...
    const char* defaultValue = nullptr;  // SQL literal, or nullptr
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns;
};

struct DatabaseDef {
    QString templateName;  // e.g. "TALMER.MCO"
    QVector<TableDef> tables;
};

// The accounting database TALMER.MDB / TALMER.MCO.
const DatabaseDef& AccountingSchema();

// CREATE TABLE statement of one table (identifiers quoted).
QString CreateTableSql(const TableDef& table);
// Creates a fresh database file at `path` holding every table of `def` (empty). An earlier
// file there goes first with its leftover journals; throws platform::DbError when one remains.
void CreateDatabaseFile(const DatabaseDef& def, const QString& path);

}  // namespace common
