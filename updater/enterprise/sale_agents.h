// Fill of missing sales agents in the enterprise-management database: when the first sale
// line (IESIRI) still carries the marker "\/" in AGENT, every sale line that carries it
// gets the agent of the first client receivable (INCASARI) of its document (NRNIR equal to
// the line's NRINIE), as it is stored there (storage class and bytes), or "NECUNOSCUT" when
// the document has none. A line that holds an agent keeps it: only a text stored exactly as
// the marker is marked.
#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace updater {

inline constexpr const char* kUnknownAgent = "NECUNOSCUT";

// Works on TIRBALONE.MDB of the folder. Shows nothing. Stops at the first marked sale line
// whose document number is empty or not a number; the lines before it keep their new
// agents.
// Throws platform::DbError when the database cannot be read or written; no line is then
// changed.
void FillSaleAgents(const QString& workingFolder);
void FillSaleAgents(platform::Database& db);

// Whether the fill still has lines to fill: the first sale line carries the marker and a
// document number (a fill cut short by a kill leaves every line marked, since it is one
// transaction). False when TIRBALONE.MDB or either table is missing. Throws
// platform::DbError when the database cannot be read. The second reads `db`, an open
// connection of it (the test's read-only one).
bool SaleAgentsToFill(const QString& workingFolder);
bool SaleAgentsToFill(platform::Database& db);

}  // namespace updater
