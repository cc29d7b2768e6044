/*
 * Copies journal notes and balance rows into a month's tables, from another month or from the
 * archive. Each transfer opens a platform::Transaction, checks or reads its source, empties the
 * target and inserts row by row. It commits only as its last step, so every early return and every
 * RowAmountRefused thrown mid-copy leaves before the commit. The helpers empty a table, probe it
 * for a row and prepare the target inserts. roundedAmount and BalanceRowAmounts read stored
 * amounts through common::StoredAmount and turn a refused amount into a RowAmountRefused that
 * names the row.
 */
#include "accounting/archive/transfers.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/processing/month_balance.h"
#include "common/balanceline.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/stored_amount.h"
#include "platform/db.h"

#include <QDate>

namespace talmer {

namespace {

using platform::quoteIdentifier;

void emptyTable(platform::Database& db, const QString& table)
{
    // No WHERE clause: every row of the table is deleted.
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table)));
}

bool hasRows(platform::Database& db, const QString& table)
{
    // step() is true only when the table holds at least one row.
    platform::Statement probe =
        db.prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoteIdentifier(table)));
    return probe.step();
}

platform::Statement journalInsert(platform::Database& db, const common::Month& target)
{
    // Parameters 1 to 6 follow this column list, the same order as the journal SELECTs, so column
    // c of a read binds to parameter c + 1.
    return db.prepare(QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                                     "VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(quoteIdentifier(target.journalTable())));
}

platform::Statement balanceInsert(platform::Database& db, const common::Month& target)
{
    return db.prepare(QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) "
                                     "VALUES (?, ?, ?, ?, ?)")
                          .arg(quoteIdentifier(target.balanceTable())));
}

// The amount of the `note`-th note read (from 1), rounded to the cent: a missing amount is
// 0; one that is no amount refuses the transfer, naming the note.
double roundedAmount(const platform::Statement& read, int note)
{
    // Column 5 is SUME in both journal SELECTs; a missing value becomes 0 before rounding.
    try {
        return common::RoundMoney(common::StoredAmount(read, 5).value_or(0.0));
    } catch (const common::StoredAmountRefused& e) {
        // The message names the note by its number and by its trimmed CONTD and CONTC (columns 3
        // and 4); the third note read is Nota 3.
        throw RowAmountRefused(
            e.fault, common::StoredAmountRefusalText(
                         QStringLiteral("Nota %1 (%2 / %3) are")
                             .arg(QString::number(note), common::trimBlanks(read.text(3)),
                                  common::trimBlanks(read.text(4))),
                         e.fault, e.figure, QStringLiteral("Jurnalul nu a fost transferat.")));
    }
}

}  // namespace

std::array<double, 4> BalanceRowAmounts(const platform::Statement& read, const common::Month& month,
                                        const QString& outcome)
{
    // Zero-initialised; index i is filled from column i + 1, so IND lands at 0 and RUC at 3.
    std::array<double, 4> amounts{};
    for (int i = 0; i < 4; ++i) {
        try {
            amounts[size_t(i)] = common::StoredAmount(read, i + 1).value_or(0.0);
        } catch (const common::StoredAmountRefused& e) {
            // The month name and the trimmed account from column 0 go into the message, and
            // outcome ends it.
            throw RowAmountRefused(
                e.fault, BalanceAmountRefusalText(QLatin1String(month.name),
                                                  {common::trimBlanks(read.text(0)), e.fault, e.figure},
                                                  outcome));
        }
    }
    return amounts;
}

// The message is kept as UTF-8 in std::runtime_error; message() converts it back with
// fromStdString.
RowAmountRefused::RowAmountRefused(common::StoredAmountFault fault, const QString& message)
    : std::runtime_error(message.toStdString()), fault(fault)
{
}

QString RowAmountRefused::message() const
{
    return QString::fromStdString(what());
}

bool TransferJournalFromMonth(platform::Database& db, const common::Month& source,
                              const common::Month& target)
{
    // Checked before anything else, since emptying the target would then empty the source too.
    if (source.number == target.number)
        return false;
    platform::Transaction transaction(db);
    // An empty source returns before the target is emptied.
    if (!hasRows(db, source.journalTable()))
        return false;
    emptyTable(db, target.journalTable());
    platform::Statement read = db.prepare(
        QStringLiteral("SELECT DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 ORDER BY rowid")
            .arg(quoteIdentifier(source.journalTable())));
    platform::Statement add = journalInsert(db, target);
    int note = 0;
    while (read.step()) {
        // The amount is read before binding, so a refused amount throws before this note is
        // inserted. The notes already inserted were never committed.
        const double amount = roundedAmount(read, ++note);
        add.reset();
        // The texts move as they are stored, bytes and storage class.
        for (int col = 0; col < 5; ++col)
            add.bind(col + 1, read.view(col));
        // Only SUME is rounded; the other five columns were bound as stored.
        add.bind(6, amount);
        add.run();
    }
    transaction.commit();
    return true;
}

bool TransferJournalFromArchive(platform::Database& db, const QString& monthCode,
                                const QString& yearText, const common::Month& target)
{
    platform::Transaction transaction(db);
    platform::Statement read = db.prepare(
        QStringLiteral("SELECT DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 WHERE %2 "
                       "ORDER BY rowid")
            .arg(quoteIdentifier(QStringLiteral("arhiva")), MonthKeyCondition()));
    // The month code and year text are bound to the first parameter of the MonthKeyCondition text.
    read.bind(1, MonthKey(monthCode, yearText));
    platform::Statement add = journalInsert(db, target);
    bool found = false;
    int note = 0;
    while (read.step()) {
        // The target is emptied only when the first archived note turns up, inside the
        // transaction.
        if (!found) {
            emptyTable(db, target.journalTable());
            found = true;
        }
        // Only the first ten characters are parsed as yyyy-MM-dd; they are written back below day
        // first, as dd-MM-yyyy.
        const QDate date = QDate::fromString(read.text(0).left(10), QStringLiteral("yyyy-MM-dd"));
        const double amount = roundedAmount(read, ++note);
        add.reset();
        // Readers of a month journal take the day from the first two characters of DAT.
        add.bind(1, date.toString(QStringLiteral("dd-MM-yyyy")));
        // The texts move as they are stored, bytes and storage class.
        for (int col = 1; col < 5; ++col)
            add.bind(col + 1, read.view(col));
        add.bind(6, amount);
        add.run();
    }
    // No archived note: false, and the transaction is left uncommitted.
    if (!found)
        return false;
    transaction.commit();
    return true;
}

bool TransferBalanceFromMonth(platform::Database& db, const common::Month& source,
                              const common::Month& target)
{
    if (source.number == target.number)
        return false;
    platform::Transaction transaction(db);
    if (!hasRows(db, source.balanceTable()))
        return false;
    emptyTable(db, target.balanceTable());
    // Rows whose four amounts are all 0 (a missing amount counts as 0) are left out; the
    // others are copied as stored, in table order, once each amount is read as an amount.
    platform::Statement read = db.prepare(
        QStringLiteral("SELECT CONT, IND, INC, RUD, RUC FROM %1 ORDER BY rowid")
            .arg(quoteIdentifier(source.balanceTable())));
    platform::Statement add = balanceInsert(db, target);
    while (read.step()) {
        const std::array<double, 4> amounts =
            BalanceRowAmounts(read, source, QStringLiteral("Balanta nu a fost transferata."));
        // The test uses the parsed amounts, but a kept row is copied from the raw columns, so its
        // amounts keep their stored form.
        if (amounts[0] == 0 && amounts[1] == 0 && amounts[2] == 0 && amounts[3] == 0)
            continue;
        add.reset();
        for (int col = 0; col <= 4; ++col)
            add.bind(col + 1, read.view(col));
        add.run();
    }
    transaction.commit();
    return true;
}

ArchiveTransferResult TransferBalanceFromArchive(platform::Database& db, const QString& monthCode,
                                                 const QString& yearText,
                                                 const common::Month& target)
{
    // The memo is read whole before the target is touched: a memo that is no BalanceLine
    // text changes nothing.
    QVector<common::StoredBalanceRow> rows;
    // The memo is read into rows before the transaction opens and before anything is emptied.
    const ArchivedBalanceRead read = ReadArchivedBalance(db, monthCode, yearText, rows);
    if (read != ArchivedBalanceRead::Read)
        return read == ArchivedBalanceRead::NotFound ? ArchiveTransferResult::NotFound
                                                     : ArchiveTransferResult::Unreadable;
    platform::Transaction transaction(db);
    emptyTable(db, target.balanceTable());
    platform::Statement add = balanceInsert(db, target);
    for (const common::StoredBalanceRow& row : rows) {
        // allZero sees the unrounded amounts; rounding happens only at the insert.
        if (row.allZero())
            continue;
        add.reset();
        // The account is bound as text; the amounts below are rounded doubles.
        add.bindText(1, row.cont);
        add.bind(2, common::RoundMoney(row.ind));
        add.bind(3, common::RoundMoney(row.inc));
        add.bind(4, common::RoundMoney(row.rud));
        add.bind(5, common::RoundMoney(row.ruc));
        add.run();
    }
    transaction.commit();
    return ArchiveTransferResult::Done;
}

}  // namespace talmer
