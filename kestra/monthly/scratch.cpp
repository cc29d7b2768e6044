#include "kestra/monthly/scratch.h"

#include "common/money.h"
#include "common/schema_reports.h"
#include "common/stored_amount.h"
#include "platform/db.h"
#include "platform/db_copy.h"
#include "platform/filelock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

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

ScratchReset MakeScratchDatabase(const QString& workingFolder)
{
    const QString live = workingFolder + QLatin1Char('/') + QLatin1String(kScratchFile);
    const QString templ = workingFolder + QLatin1Char('/') + QLatin1String(kScratchTemplate);
    if (!QFile::exists(templ))
        return ScratchReset::TemplateMissing;
    const std::unique_ptr<platform::Database> source = wholeTemplate(templ);
    if (!source)
        return ScratchReset::TemplateDamaged;
    // A lock on a file that is not there holds nothing: two programs could both make it,
    // the second removing the journal of the first one's rows. A missing file is first made
    // by an exclusive create, empty, and then locked as one that is there: of the programs
    // making it together, the one that holds the lock makes it, and the others wait for it
    // to open it. No program opens an empty file, so its journals belong to nobody.
    bool created = false;
    if (!QFile::exists(live)) {
        QFile made(live);
        created = made.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!created && !QFile::exists(live))
            return ScratchReset::CopyFailed;
    }
    platform::FileLock lock(live, platform::FileLock::Kind::Exclusive);
    if (!lock.held())
        return ScratchReset::InUse;
    // A hot journal of the old file belongs to the old contents only: rolled back by
    // opening the file, or removed with the other leftovers, it never meets the new copy.
    if (QFile::exists(live)) {
        try {
            platform::Database::openLocked(live, lock);
        } catch (const platform::DbError& e) {
            if (e.busy())
                return ScratchReset::InUse;  // a program outside the suite is writing it
        }
    }
    ScratchReset result = ScratchReset::CopyFailed;
    if (platform::removeJournals(live)) {
        switch (platform::copyDatabase(*source, live)) {
        case platform::DatabaseCopy::Done:
            return ScratchReset::Done;
        case platform::DatabaseCopy::Busy:
            result = ScratchReset::InUse;
            break;
        case platform::DatabaseCopy::Failed:
            break;
        }
    }
    // The empty file made here goes again: there was no file before. Only while it is still
    // empty: another report program may have put its copy in its place before this one
    // took the lock, and that copy is whole.
    if (created && QFileInfo(live).size() == 0)
        QFile::remove(live);
    return result;
}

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

bool ResetScratchDatabase(const QString& workingFolder)
{
    return MakeScratchDatabase(workingFolder) == ScratchReset::Done;
}

std::shared_ptr<platform::Database> OpenScratchDatabase(const QString& workingFolder)
{
    const QString path = workingFolder + QLatin1Char('/') + QLatin1String(kScratchFile);
    // Another report program making the file again holds it exclusively while it copies the
    // template: the open waits for it as long as for the database's own lock.
    return platform::Database::open(path, platform::Database::Mode::ReadWrite,
                                    platform::busyTimeoutMs());
}

void ClearReportRows(platform::Database& db)
{
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM ") + table());
    tx.commit();
}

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

void ReportRowWriter::add(const ReportRow& r)
{
    for (int k = 0; k < 8; ++k) {
        const __int128 cents = RowAmountCents(r, k);
        if (!r.isTotalling())
            totals_[std::size_t(k)].addCents(cents);
    }
    // Every parameter is bound again for each row.
    insert_.reset();
    insert_.bind(1, r.text1).bind(2, r.text2).bind(3, r.text3);
    for (int k = 0; k < 8; ++k)
        insert_.bind(4 + k, r.d[k]);
    insert_.bind(12, r.numari1);
    insert_.run();
}

void ReportRowWriter::checkTotals() const
{
    for (int k = 0; k < 8; ++k)
        common::SumWithinLimit(totals_[std::size_t(k)].cents(), true, QString(), k);
}

void ReportRowWriter::commit()
{
    insert_ = platform::Statement();
    transaction_.commit();
}

namespace {

// Value `sc` of the statement's row as value `col` of row `row` of `data`, of the kind it
// has in the table, and as value `copy` too unless that is -1.
void putValue(platform::report::DataSource& data, qsizetype row, const platform::Statement& st,
              int sc, int col, int copy = -1)
{
    const auto put = [&](const auto& set) {
        set(col);
        if (copy >= 0)
            set(copy);
    };
    switch (st.storageClass(sc)) {
    case platform::StorageClass::Real: {
        const double value = st.real(sc);
        put([&](int c) { data.setNumber(row, c, value); });
        return;
    }
    case platform::StorageClass::Integer: {
        const qint64 value = st.integer(sc);
        put([&](int c) { data.setInteger(row, c, value); });
        return;
    }
    case platform::StorageClass::Text: {
        const QByteArrayView value = st.bytes(sc);
        put([&](int c) { data.setText(row, c, value); });
        return;
    }
    case platform::StorageClass::Null:
        return;  // a value not set is null
    case platform::StorageClass::Blob: {
        const QVariant value = st.value(sc);
        put([&](int c) { data.setValue(row, c, value); });
        return;
    }
    }
}

// Amount `sc` of the statement's row (NUMARD1..NUMARD8) as value `col` of row `row` of
// `data`, and as value `copy` too unless that is -1: read through the one reader of a stored
// amount, so a text, a blob or a number past the amount limit fails the read
// (common::StoredAmountRefused); a whole number stays one, a missing amount stays null.
void putAmount(platform::report::DataSource& data, qsizetype row, const platform::Statement& st,
               int sc, int col, int copy = -1)
{
    const std::optional<double> amount = common::StoredAmount(st, sc);
    if (!amount)
        return;
    if (st.storageClass(sc) == platform::StorageClass::Integer) {
        putValue(data, row, st, sc, col, copy);
        return;
    }
    data.setNumber(row, col, *amount);
    if (copy >= 0)
        data.setNumber(row, copy, *amount);
}

}  // namespace

platform::report::DataSource ReadReportRows(platform::Database& db, RowOrder order)
{
    const char* orderBy = order == RowOrder::AccountThenNumber ? "TEXT1, NUMARI1, rowid"
                          : order == RowOrder::Number          ? "NUMARI1, rowid"
                                                               : "TEXT1, rowid";
    // The rows are read in table order and each put in its place in the layout's order,
    // which a read of the row ids alone gives: the sort moves keys, not whole rows. The
    // read of the rows is under way while the ids are read, so that both see the table as
    // one: a statement keeps its read transaction until it ends.
    constexpr int kShown = 11;  // TEXT1 to NUMARI1
    auto rows = db.prepare(QStringLiteral("SELECT rowid, TEXT1, TEXT2, NUMARD1, NUMARD2, NUMARD3, "
                                          "NUMARD4, NUMARD5, NUMARD6, NUMARD7, NUMARD8, NUMARI1, "
                                          "%2 FROM %1 ORDER BY rowid")
                               .arg(table(), QLatin1String(kTotallingRow)));
    QStringList columns;
    for (int c = 1; c <= kShown; ++c)
        columns << rows.columnName(c);
    for (int k = 1; k <= 8; ++k)
        columns << QLatin1String(kAccountSumPrefix) + QString::number(k);
    if (!rows.step())
        return platform::report::DataSource(columns);

    // Each row id with its place, in the order of the ids.
    std::vector<std::pair<qint64, qsizetype>> places;
    auto ids = db.prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY %2")
                              .arg(table(), QLatin1String(orderBy)));
    while (ids.step())
        places.emplace_back(ids.integer(0), qsizetype(places.size()));
    std::sort(places.begin(), places.end());

    platform::report::DataSource data(columns, qsizetype(places.size()));
    std::size_t next = 0;
    do {
        if (next >= places.size() || places[next].first != rows.integer(0))
            throw platform::DbError(QStringLiteral("the report rows changed while read"));
        const qsizetype row = places[next++].second;
        // The account sums: the amounts of an account row (NUMARD1..NUMARD8, columns 2 to
        // 9), 0 on a totalling row.
        const bool totalling = rows.integer(kShown + 1) != 0;
        for (int c = 0; c < kShown; ++c) {
            const bool amount = c >= 2 && c < 10;
            if (!amount) {
                putValue(data, row, rows, c + 1, c);
                continue;
            }
            putAmount(data, row, rows, c + 1, c, totalling ? -1 : kShown + c - 2);
            if (totalling)
                data.setInteger(row, kShown + c - 2, 0);
        }
    } while (rows.step());
    if (next != places.size())
        throw platform::DbError(QStringLiteral("the report rows changed while read"));
    return data;
}

}  // namespace kestra
