// Emptying the journal or the balance table of one month.
#pragma once

#include <QString>

namespace common {
struct Month;
}

namespace talmer {

enum class MonthTableKind { Journal, Balance };

enum class ClearResult {
    Done,             // every row deleted (committed)
    NothingToDelete,  // the table holds no rows
    InUse,            // another program holds the database past the busy timeout, or
                      // under its exclusive file lock; nothing deleted
    Failed,           // the database or the table cannot be used; nothing deleted
};

// Deletes every row of the month's journal or balance table of TALMER.MDB in one
// transaction. Touches no other table.
ClearResult EmptyMonthTable(const QString& workingFolder, const common::Month& month,
                            MonthTableKind kind);

}  // namespace talmer
