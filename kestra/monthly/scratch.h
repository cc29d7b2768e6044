// The report scratch database DUNSO.MDB: made again from its template DUNSO.MCO, its row
// table RAPOARTE_A rewritten by each report and read back in a layout's order.
#pragma once

#include "platform/db.h"
#include "platform/report.h"
#include "kestra/monthly/report_rows.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace kestra {

inline constexpr const char* kScratchFile = "DUNSO.MDB";
inline constexpr const char* kScratchTemplate = "DUNSO.MCO";

// What making the scratch database again came to.
enum class ScratchReset {
    Done,
    TemplateMissing,  // no DUNSO.MCO
    TemplateDamaged,  // DUNSO.MCO is no database holding the report row table
    InUse,            // a preview still holds DUNSO.MDB
    CopyFailed,       // the copy could not be written whole (a full disk)
};

// Makes DUNSO.MDB a fresh copy of DUNSO.MCO: the copy is written beside it and renamed
// over it, so a failure leaves the old file whole. A template that is missing or damaged
// is never copied. The file is made again only under its exclusive file lock, while no
// program holds it (InUse otherwise), and a journal is removed only then; a missing file is
// first made empty by an exclusive create, so that two programs making it together take
// turns on its lock.
ScratchReset MakeScratchDatabase(const QString& workingFolder);
// The message of REFRESH for each outcome (title "VERIFICARE"): a failure names what failed.
QString ScratchResetMessage(ScratchReset result);
// The same, true when done: the report runs go on with the file as it stands otherwise.
bool ResetScratchDatabase(const QString& workingFolder);

// Opens DUNSO.MDB, waiting up to the busy timeout while another program holds it
// exclusively (making it again); throws platform::DbError when it cannot (busy() when it
// was held all that time).
std::shared_ptr<platform::Database> OpenScratchDatabase(const QString& workingFolder);

// Empties RAPOARTE_A.
void ClearReportRows(platform::Database& db);
// Empties RAPOARTE_A and writes `rows` in order, in one transaction.
void WriteReportRows(platform::Database& db, const QVector<ReportRow>& rows);
// The same for rows handed over one by one: RAPOARTE_A is emptied when it is made, each row
// added in order, and nothing is kept unless commit() is reached (the transaction is rolled
// back when the writer goes without it). Throws platform::DbError, and
// common::AmountPastLimit for a row holding an amount past the amount limit (nothing is kept).
class ReportRowWriter {
public:
    explicit ReportRowWriter(platform::Database& db);
    void add(const ReportRow& row);
    // The column totals of the account rows added, as the footers add them (whole cents):
    // one past the amount limit throws common::AmountPastLimit. A report run checks them
    // before it keeps its rows.
    void checkTotals() const;
    void commit();

private:
    platform::Transaction transaction_;
    platform::Statement insert_;
    std::array<common::CentsSum, 8> totals_;  // NUMARD1..NUMARD8 of the account rows
};

// The row orders of the layouts.
enum class RowOrder {
    AccountThenNumber,  // ORDER BY TEXT1, NUMARI1
    Number,             // ORDER BY NUMARI1
    Account,            // ORDER BY TEXT1
};
// Columns ACCOUNTD1..ACCOUNTD8: NUMARD1..NUMARD8 of an account row, 0 on a totalling row,
// whose sums the account rows already hold. Footer sums add these, so the totals count
// every account once.
inline constexpr const char* kAccountSumPrefix = "ACCOUNTD";
// TEXT1, TEXT2, NUMARD1..NUMARD8, NUMARI1, ACCOUNTD1..ACCOUNTD8 of every row in that order
// (ties in table order), each amount through the one reader of a stored amount; throws
// platform::DbError when they cannot be read whole, common::StoredAmountRefused for an
// amount that is no amount (a text, a blob, a number past the amount limit).
platform::report::DataSource ReadReportRows(platform::Database& db, RowOrder order);

}  // namespace kestra
