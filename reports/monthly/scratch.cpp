/*
 * Keeps the scratch database that holds report rows. MakeScratchDatabase replaces the live scratch
 * file with a copy of the template, under an exclusive file lock. The other functions work on the
 * report row table of an opened scratch database. ReportRowWriter empties the table and inserts
 * rows within one transaction that commit() ends. ReadReportRows returns the rows as a DataSource
 * in a chosen order, with extra columns that zero the totalling rows. ControlTotals sums the
 * amount columns of the non-totalling rows. kTotallingRow is the one SQL test for the "T" mark
 * that both readers use.
 */
#include "reports/monthly/scratch.h"

#include "common/schema_reports.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "platform/files.h"

#include <QFile>

namespace kestra {

namespace {
QString table() { return platform::quoteIdentifier(QString::fromLatin1(common::kReportRowTable)); }

// A totalling row ("T" in TEXT3) repeats sums of account rows already in the table.
const char* const kTotallingRow = "TRIM(COALESCE(TEXT3, '')) = 'T'";
}  // namespace

namespace {

// The template opened, when it opens as a database and holds the report row table with
// its fields; the copy is then made through the same connection.
std::unique_ptr<platform::Database> wholeTemplate(const QString& path)
{
    // The LIMIT 0 select fails when the table or any of the twelve columns is missing. A template
    // that opens but lacks them is therefore treated like one that will not open: any
    // std::exception gives nullptr.
    try {
        auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        db->prepare(QStringLiteral("SELECT TEXT1, TEXT2, TEXT3, NUMARD1, NUMARD2, NUMARD3, NUMARD4, "
                                   "NUMARD5, NUMARD6, NUMARD7, NUMARD8, NUMARI1 FROM %1 LIMIT 0")
                        .arg(table()));
        return db;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// The template is checked before the lock is taken, so a missing or damaged template returns
// without touching the live file.
ScratchReset MakeScratchDatabase(const QString& workingFolder)
{
    const QString live = workingFolder + QLatin1Char('/') + QLatin1String(kScratchFile);
    const QString templ = workingFolder + QLatin1Char('/') + QLatin1String(kScratchTemplate);
    if (!QFile::exists(templ))
        return ScratchReset::TemplateMissing;
    const std::unique_ptr<platform::Database> source = wholeTemplate(templ);
    if (!source)
        return ScratchReset::TemplateDamaged;
    // The lock is held until return, covering the journal cleanup and the copy.
    platform::FileLock lock(live, platform::FileLock::Kind::Exclusive);
    if (!lock.held())
        return ScratchReset::InUse;
    // A hot journal of the old file belongs to the old contents only: rolled back by
    // opening the file, or removed with the other leftovers, it never meets the new copy.
    if (QFile::exists(live)) {
        try {
            // Only a busy error stops the reset; any other DbError from the old file is passed
            // over, because the copy overwrites that file.
            platform::Database::openLocked(live, lock);
        } catch (const platform::DbError& e) {
            if (e.busy())
                return ScratchReset::InUse;  // a program outside the suite is writing it
        }
    }
    if (!platform::removeJournals(live))
        return ScratchReset::CopyFailed;
    // Busy is reported as InUse, like a lock that is not held; Failed leaves the switch and
    // returns CopyFailed.
    switch (platform::copyDatabase(*source, live)) {
    case platform::DatabaseCopy::Done:
        return ScratchReset::Done;
    case platform::DatabaseCopy::Busy:
        return ScratchReset::InUse;
    case platform::DatabaseCopy::Failed:
        break;
    }
    return ScratchReset::CopyFailed;
}

// There is one fixed message for each result; a value outside the enum gives an empty string.
QString ScratchResetMessage(ScratchReset result)
{
    switch (result) {
    case ScratchReset::Done:
        return QStringLiteral("Comanda executata.");
    case ScratchReset::InUse:
        return QStringLiteral("Aceasta comanda are efect numai la inceputul sesiunii de rapoarte.");
    case ScratchReset::TemplateMissing:
        return QStringLiteral("Lipseste fisierul DUNSO.MCO. Operatiune abandonata.");
    case ScratchReset::TemplateDamaged:
        return QStringLiteral("Fisierul DUNSO.MCO este deteriorat. Operatiune abandonata.");
    case ScratchReset::CopyFailed:
        return QStringLiteral("Fisierul DUNSO.MDB nu a putut fi scris. Operatiune abandonata.");
    }
    return QString();
}

// The reason is dropped; callers that need the message use MakeScratchDatabase and
// ScratchResetMessage.
bool ResetScratchDatabase(const QString& workingFolder)
{
    return MakeScratchDatabase(workingFolder) == ScratchReset::Done;
}

// The path is built as in MakeScratchDatabase; no mode is passed, unlike the read-only opens of
// the template.
std::shared_ptr<platform::Database> OpenScratchDatabase(const QString& workingFolder)
{
    return platform::Database::open(workingFolder + QLatin1Char('/') + QLatin1String(kScratchFile));
}

void ClearReportRows(platform::Database& db)
{
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM ") + table());
    tx.commit();
}

// The writer empties the table first, so these rows replace all earlier ones in a single
// transaction.
void WriteReportRows(platform::Database& db, const QVector<ReportRow>& rows)
{
    ReportRowWriter writer(db);
    for (const ReportRow& r : rows)
        writer.add(r);
    writer.commit();
}

namespace {
platform::Statement emptiedAndPrepared(platform::Database& db)
{
    // The DELETE runs when the writer is built, so every row added afterwards lands in an empty
    // table.
    db.exec(QStringLiteral("DELETE FROM ") + table());
    return db.prepare(
        QStringLiteral("INSERT INTO %1 (TEXT1, TEXT2, TEXT3, NUMARD1, NUMARD2, NUMARD3, NUMARD4, "
                       "NUMARD5, NUMARD6, NUMARD7, NUMARD8, NUMARI1) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table()));
}
}  // namespace

ReportRowWriter::ReportRowWriter(platform::Database& db)
    : transaction_(db), insert_(emptiedAndPrepared(db))
{
}

// The twelve parameters follow the column list: the texts go to 1-3, d[0..7] to 4-11 and numari1
// to 12.
void ReportRowWriter::add(const ReportRow& r)
{
    // Every parameter is bound again for each row.
    insert_.reset();
    insert_.bind(1, r.text1).bind(2, r.text2).bind(3, r.text3);
    for (int k = 0; k < 8; ++k)
        insert_.bind(4 + k, r.d[k]);
    insert_.bind(12, r.numari1);
    insert_.run();
}

void ReportRowWriter::commit()
{
    // The prepared insert is released before the transaction commits.
    insert_ = platform::Statement();
    transaction_.commit();
}

platform::report::DataSource ReadReportRows(platform::Database& db, RowOrder order)
{
    // The rowid comes last in each order, so rows that tie keep the order in which they were
    // written.
    const char* orderBy = order == RowOrder::AccountThenNumber ? "TEXT1, NUMARI1, rowid"
                          : order == RowOrder::Number          ? "NUMARI1, rowid"
                                                               : "TEXT1, rowid";
    QString accountSums;
    // This adds eight columns named kAccountSumPrefix1 to 8. Each holds NUMARDk, or 0 on a
    // totalling row, so a report can sum them without counting totalling rows twice.
    for (int k = 1; k <= 8; ++k)
        accountSums += QStringLiteral(", CASE WHEN %1 THEN 0 ELSE NUMARD%2 END AS %3")
                           .arg(QLatin1String(kTotallingRow), QString::number(k),
                                QLatin1String(kAccountSumPrefix) + QString::number(k));
    auto st = db.prepare(QStringLiteral("SELECT TEXT1, TEXT2, NUMARD1, NUMARD2, NUMARD3, NUMARD4, "
                                        "NUMARD5, NUMARD6, NUMARD7, NUMARD8, NUMARI1%3 FROM %1 "
                                        "ORDER BY %2")
                             .arg(table(), QLatin1String(orderBy), accountSums));
    platform::report::DataSource data;
    // Column names are taken from the statement, so the extra sum columns carry their aliases.
    for (int c = 0; c < st.columnCount(); ++c)
        data.columns << st.columnName(c);
    while (st.step()) {
        QVector<QVariant> row;
        row.reserve(st.columnCount());
        for (int c = 0; c < st.columnCount(); ++c)
            row.append(st.value(c));
        data.rows.append(row);
    }
    return data;
}

std::optional<std::array<double, 8>> ControlTotals(platform::Database& db)
{
    auto st = db.prepare(QStringLiteral("SELECT SUM(NUMARD1), SUM(NUMARD2), SUM(NUMARD3), "
                                        "SUM(NUMARD4), SUM(NUMARD5), SUM(NUMARD6), SUM(NUMARD7), "
                                        "SUM(NUMARD8) FROM %1 WHERE NOT (%2)")
                             .arg(table(), QLatin1String(kTotallingRow)));
    // SQL SUM over no rows is NULL, so an empty table, or one holding only totalling rows, gives
    // nullopt. Only the first column is checked.
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    std::array<double, 8> totals{};
    for (int k = 0; k < 8; ++k)
        totals[k] = st.real(k);
    return totals;
}

}  // namespace kestra
