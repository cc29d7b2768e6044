// Stored amounts that are no number, as another program may leave them in an amount column
// of a month balance or in SUME of a journal: texts (with a leading number, without one, a
// Romanian number, a plain decimal number kept as a text) and a blob. Every reader of an
// amount refuses them.
#pragma once

#include <QString>

#include "platform/db.h"

namespace testsupport {

struct NoNumberAmount {
    const char* label;
    const char* sql;      // the value as an SQL literal
    const char* storage;  // typeof() of the value as stored
    // A plain decimal text is kept a text only by a column without a declared type (a
    // DOUBLE column stores it as a number): the table's amount columns are made anew
    // without one, as a table made by another program may have them.
    bool untypedColumns;
};

inline constexpr NoNumberAmount kNoNumberAmounts[] = {
    {"a text with a leading number", "'12abc'", "text", false},
    {"a text without a number", "'abc'", "text", false},
    {"a Romanian number", "'12,5'", "text", false},
    {"a plain number kept as a text", "'12.5'", "text", true},
    {"a blob", "x'3132'", "blob", false},
};

// The balance table's amount columns, each one a case puts its value into.
inline constexpr const char* kBalanceAmountColumns[] = {"IND", "INC", "RUD", "RUC"};

// Makes `table` anew with the columns `definition` (amount columns without a declared
// type, as another program might make them, so that a text spelling a number stays a
// text), its rows copied over in table order.
inline void RemakeTable(platform::Database& db, const QString& table, const char* definition,
                        const char* columns)
{
    const QString quoted = platform::quoteIdentifier(table);
    const QString kept = platform::quoteIdentifier(table + QStringLiteral("_KEPT"));
    platform::Transaction tx(db);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted, kept));
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, QLatin1String(definition)));
    db.exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2 ORDER BY rowid")
                .arg(quoted, kept, QLatin1String(columns)));
    db.exec(QStringLiteral("DROP TABLE %1").arg(kept));
    tx.commit();
}

// Puts `amount` into `column` of the rows of `table` whose trimmed CONT is `account`, the
// other rows and values kept. False when no row took it or it is not stored as the case
// says.
inline bool StoreNoNumberAmount(const QString& databasePath, const QString& table,
                                const QString& account, const char* column,
                                const NoNumberAmount& amount)
{
    auto db = platform::Database::open(databasePath);
    const QString quoted = platform::quoteIdentifier(table);
    if (amount.untypedColumns)
        RemakeTable(*db, table, "CONT TEXT(15), IND, INC, RUD, RUC", "CONT, IND, INC, RUD, RUC");
    const QString name = platform::quoteIdentifier(QLatin1String(column));
    platform::Statement update = db->prepare(
        QStringLiteral("UPDATE %1 SET %2 = %3 WHERE trim(CONT) = ?").arg(quoted, name, QLatin1String(amount.sql)));
    update.bind(1, account);
    update.run();
    if (db->changes() == 0)
        return false;
    platform::Statement check = db->prepare(
        QStringLiteral("SELECT typeof(%2) FROM %1 WHERE trim(CONT) = ?").arg(quoted, name));
    check.bind(1, account);
    while (check.step())
        if (check.text(0) != QLatin1String(amount.storage))
            return false;
    return true;
}

// Puts `amount` into SUME of every note of the journal table `table` (a month's journal or
// the archived notes), the other values kept. False when no note took it or it is not
// stored as the case says.
inline bool StoreNoNumberNoteAmount(const QString& databasePath, const QString& table,
                                    const NoNumberAmount& amount)
{
    auto db = platform::Database::open(databasePath);
    const QString quoted = platform::quoteIdentifier(table);
    if (amount.untypedColumns)
        RemakeTable(*db, table,
                    "DAT TEXT(10), DOC TEXT(10), EXPLIC TEXT(40), CONTD TEXT(15), CONTC TEXT(15), SUME",
                    "DAT, DOC, EXPLIC, CONTD, CONTC, SUME");
    db->exec(QStringLiteral("UPDATE %1 SET SUME = %2").arg(quoted, QLatin1String(amount.sql)));
    if (db->changes() == 0)
        return false;
    platform::Statement check = db->prepare(QStringLiteral("SELECT typeof(SUME) FROM %1").arg(quoted));
    while (check.step())
        if (check.text(0) != QLatin1String(amount.storage))
            return false;
    return true;
}

}  // namespace testsupport
