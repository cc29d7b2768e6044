/*
 * Empties one month's journal or balance table of TALMER.MDB. The month's table is looked up by
 * name, an empty table is reported on its own, and the DELETE runs in one committed transaction.
 * Database errors become InUse or Failed.
 */
#include "accounting/settings/month_clear.h"

#include "common/months.h"
#include "platform/db.h"

namespace talmer {

ClearResult EmptyMonthTable(const QString& workingFolder, const common::Month& month,
                            MonthTableKind kind)
{
    // A denominare month is refused before the database is opened.
    if (month.isDenominare())
        return ClearResult::Failed;
    const QString table =
        kind == MonthTableKind::Journal ? month.journalTable() : month.balanceTable();
    try {
        auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"));
        const QString name = db->tableName(table);
        // An empty name means the database holds no such table.
        if (name.isEmpty())
            return ClearResult::Failed;
        if (db->count(name) == 0)
            return ClearResult::NothingToDelete;
        // If exec throws, commit is never reached and the error handlers below give the result, so
        // no row is reported deleted.
        platform::Transaction transaction(*db);
        db->exec(QStringLiteral("DELETE FROM ") + platform::quoteIdentifier(name));
        transaction.commit();
        return ClearResult::Done;
    } catch (const platform::DbError& e) {
        return e.busy() ? ClearResult::InUse : ClearResult::Failed;
    } catch (const std::exception&) {
        return ClearResult::Failed;
    }
}

}  // namespace talmer
