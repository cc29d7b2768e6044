#include "common/schema.h"

#include "common/months.h"
#include "platform/db.h"
#include "platform/db_copy.h"


namespace common {

namespace {

// A memo column: "TEXT" in the declared type gives SQLite text affinity, so a memo whose
// whole text looks like a number is stored exactly as written.
constexpr const char* kMemo = "MEMO TEXT";

const QVector<ColumnDef> kJournalColumns = {
    {"DAT", "TEXT(10)"},    {"DOC", "TEXT(10)"},   {"EXPLIC", "TEXT(40)"},
    {"CONTD", "TEXT(15)"},  {"CONTC", "TEXT(15)"}, {"SUME", "DOUBLE"},
};

const QVector<ColumnDef> kBalanceColumns = {
    {"CONT", "TEXT(15)"}, {"IND", "DOUBLE"}, {"INC", "DOUBLE"}, {"RUD", "DOUBLE"}, {"RUC", "DOUBLE"},
};

DatabaseDef makeAccountingSchema()
{
    DatabaseDef def;
    def.templateName = QStringLiteral("TALMER.MCO");
    for (int m = 1; m <= 12; ++m)
        def.tables.append({monthAt(m).journalTable(), kJournalColumns});
    for (int m = 1; m <= 12; ++m)
        def.tables.append({monthAt(m).balanceTable(), kBalanceColumns});
    def.tables.append({QStringLiteral("DENOMINARE_BAL"), kBalanceColumns});
    // Journal archive: the month journal's fields with DAT as a date.
    def.tables.append({QStringLiteral("arhiva"),
                       {{"DAT", "DATETIME"}, {"DOC", "TEXT(10)"}, {"EXPLIC", "TEXT(40)"},
                        {"CONTD", "TEXT(15)"}, {"CONTC", "TEXT(15)"}, {"SUME", "DOUBLE"}}});
    def.tables.append({QStringLiteral("balanta"), {{"DAT", "DATETIME"}, {"BALANTA", kMemo}}});
    def.tables.append({QStringLiteral("NOTE TIP"), {{"DENUMIRE", "TEXT(50)"}, {"NOTATIP", kMemo}}});
    def.tables.append(
        {QStringLiteral("INCHIDERE TIP"), {{"DENUMIRE", "TEXT(50)"}, {"INCHIDERE", kMemo}}});
    def.tables.append({QStringLiteral("TOTALIZARI"), {{"CONT", "TEXT(10)"}, {"DENUMIRE", "TEXT(100)"}}});
    // Journal sort table: the debit account keeps the grid cell's whole text.
    def.tables.append({QStringLiteral("ORDONARE"),
                       {{"DAT", "DATETIME"}, {"DOC", "TEXT(10)"}, {"EXPLIC", "TEXT(40)"},
                        {"CONTD", "TEXT(255)"}, {"CONTC", "TEXT(15)"}, {"SUME", "DOUBLE"}}});
    def.tables.append({QStringLiteral("RAP"), {{"TEXT1", "TEXT(50)"}, {"NUMARD1", "DOUBLE"}}});
    def.tables.append({QStringLiteral("fcontului"),
                       {{"DAT", "DATETIME"}, {"DOC", "TEXT(10)"}, {"EXPLIC", "TEXT(40)"},
                        {"CONT", "TEXT(15)"}, {"CCORESP", "TEXT(15)"},
                        {"SUMED", "DOUBLE", "0"}, {"SUMEC", "DOUBLE", "0"}}});
    return def;
}

}  // namespace

const DatabaseDef& AccountingSchema()
{
    static const DatabaseDef def = makeAccountingSchema();
    return def;
}

QString CreateTableSql(const TableDef& table)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (").arg(platform::quoteIdentifier(table.name));
    for (int i = 0; i < table.columns.size(); ++i) {
        const ColumnDef& c = table.columns[i];
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += platform::quoteIdentifier(QString::fromLatin1(c.name)) + QLatin1Char(' ') +
               QString::fromLatin1(c.type);
        if (c.defaultValue)
            sql += QStringLiteral(" DEFAULT ") + QString::fromLatin1(c.defaultValue);
    }
    sql += QLatin1Char(')');
    return sql;
}

void CreateDatabaseFile(const DatabaseDef& def, const QString& path)
{
    // An earlier file goes with its journals: a leftover journal beside the new file would
    // be taken for its own.
    if (!platform::removeDatabaseFile(path))
        throw platform::DbError(QStringLiteral("cannot remove the earlier %1").arg(path));
    const auto db = platform::Database::create(path);
    platform::Transaction transaction(*db);
    for (const TableDef& t : def.tables)
        db->exec(CreateTableSql(t));
    transaction.commit();
}

}  // namespace common
