#include "accounting/archive/redenomination.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/archive/transfers.h"
#include "accounting/processing/month_balance.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/stored_amount.h"
#include "platform/db.h"
#include "platform/file_names.h"
#include "platform/text_decoding.h"

#include <array>

namespace talmer {

namespace {

using platform::quoteIdentifier;

const QString kDenominare = QStringLiteral("DENOMINARE_BAL");

platform::Statement balanceInsert(platform::Database& db, const QString& table)
{
    return db.prepare(QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) "
                                     "VALUES (?, ?, ?, ?, ?)")
                          .arg(quoteIdentifier(table)));
}

// Adds a row of converted amounts under the account the caller has bound to CONT.
void insertConverted(platform::Statement& add, const std::array<double, 4>& amounts)
{
    for (int i = 0; i < 4; ++i)
        add.bind(i + 2, RedenominatedAmount(amounts[i]));
    add.run();
}

// Adds `difference` to `field` of the account's first row, or adds the account's row. The
// row's amount is read through the one reader of a stored amount (a missing one is 0) and
// the sum written back.
void book(platform::Database& db, const QString& account, const char* field, double difference)
{
    const QString column = quoteIdentifier(QString::fromLatin1(field));
    platform::Statement find = db.prepare(
        QStringLiteral("SELECT rowid, %2 FROM %1 WHERE casefold(CONT) = casefold(?) "
                       "ORDER BY rowid LIMIT 1")
            .arg(quoteIdentifier(kDenominare), column));
    find.bind(1, account);
    if (find.step()) {
        const qint64 rowid = find.integer(0);
        const double sum = common::StoredAmount(find, 1).value_or(0.0) + difference;
        find = platform::Statement();
        platform::Statement edit = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                                  .arg(quoteIdentifier(kDenominare), column));
        edit.bind(1, sum);
        edit.bind(2, rowid);
        edit.run();
        return;
    }
    platform::Statement add = db.prepare(
        QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) VALUES (?, 0, 0, 0, 0)")
            .arg(quoteIdentifier(kDenominare)));
    add.bind(1, account);
    add.run();
    platform::Statement set = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                             .arg(quoteIdentifier(kDenominare), column));
    set.bind(1, difference);
    set.bind(2, db.lastInsertRowId());
    set.run();
}

void settlePair(platform::Database& db, const QString& account, double debit, double credit,
                const char* debitField, const char* creditField)
{
    // The sums are compared as they stand: a difference below half a hundredth is still
    // a difference and books 0.
    if (debit > credit)
        book(db, account, creditField, common::RoundMoney(debit - credit));
    else if (credit > debit)
        book(db, account, debitField, common::RoundMoney(credit - debit));
}

}  // namespace

double RedenominatedAmount(double oldAmount)
{
    return common::RoundMoney(oldAmount / 10000.0);
}

void SettleRoundingDifferences(platform::Database& db, const QString& account)
{
    const QString difference = common::trimBlanks(account);
    platform::Transaction transaction(db);
    platform::Statement read = db.prepare(
        QStringLiteral("SELECT IND, INC, RUD, RUC FROM %1 ORDER BY rowid").arg(quoteIdentifier(kDenominare)));
    std::array<double, 4> sums{0, 0, 0, 0};
    bool any = false;
    while (read.step()) {
        any = true;
        for (int i = 0; i < 4; ++i)
            sums[i] += common::RoundMoney(common::StoredAmount(read, i).value_or(0.0));
    }
    if (!any)
        return;
    settlePair(db, difference, sums[0], sums[1], "IND", "INC");
    settlePair(db, difference, sums[2], sums[3], "RUD", "RUC");
    transaction.commit();
}

bool RedenominateMonth(platform::Database& db, const common::Month& month, const QString& account)
{
    platform::Transaction transaction(db);
    platform::Statement read = db.prepare(
        QStringLiteral("SELECT CONT, IND, INC, RUD, RUC FROM %1 ORDER BY rowid")
            .arg(quoteIdentifier(month.balanceTable())));
    if (!read.step())
        return false;
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(kDenominare)));
    platform::Statement add = balanceInsert(db, kDenominare);
    do {
        // Each amount read as an amount: a missing one is 0, one that is no amount refuses
        // the row by name, and the transaction takes the deletion back with it.
        const std::array<double, 4> amounts =
            BalanceRowAmounts(read, month, QStringLiteral("Balanta nu a fost denominata."));
        if (amounts[0] == 0 && amounts[1] == 0 && amounts[2] == 0 && amounts[3] == 0)
            continue;
        add.reset();
        // The account moves as it is stored.
        add.bind(1, read.view(0));
        insertConverted(add, amounts);
    } while (read.step());
    SettleRoundingDifferences(db, account);
    transaction.commit();
    return true;
}

RedenominationResult RedenominateArchived(platform::Database& db, const QString& monthCode,
                                          const QString& yearText, const QString& account)
{
    // The memo is read whole before DENOMINARE_BAL is touched: a memo that is no
    // BalanceLine text changes nothing.
    QVector<common::StoredBalanceRow> rows;
    const ArchivedBalanceRead read = ReadArchivedBalance(db, monthCode, yearText, rows);
    if (read != ArchivedBalanceRead::Read)
        return read == ArchivedBalanceRead::NotFound ? RedenominationResult::NotFound
                                                     : RedenominationResult::Unreadable;
    platform::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(kDenominare)));
    platform::Statement add = balanceInsert(db, kDenominare);
    for (const common::StoredBalanceRow& row : rows) {
        if (row.allZero())
            continue;
        add.reset();
        // The account as the memo holds it: its bytes as a text.
        add.bindText(1, row.cont);
        insertConverted(add, {row.ind, row.inc, row.rud, row.ruc});
    }
    SettleRoundingDifferences(db, account);
    transaction.commit();
    return RedenominationResult::Done;
}

QString WorkAreaFileName(const common::Month& month)
{
    return QStringLiteral("BALANTA") + QString::fromLatin1(month.ext);
}

ReloadResult LoadWorkAreaBalance(platform::Database& db, const QString& workingFolder,
                                 const common::Month& month)
{
    bool ok = false;
    const QString text =
        platform::readTextFile(platform::pathIn(workingFolder, WorkAreaFileName(month)), &ok);
    if (!ok)
        return ReloadResult::Unreadable;
    // The whole file must be records before the month balance is touched.
    QVector<common::BalanceRow> rows;
    if (!common::ReadBalanceRecords(text, rows))
        return ReloadResult::Unreadable;
    platform::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(month.balanceTable())));
    platform::Statement add = balanceInsert(db, month.balanceTable());
    for (const common::BalanceRow& row : rows) {
        if (row.allZero())
            continue;
        add.reset();
        add.bind(1, common::trimBlanks(row.cont.left(15)));
        add.bind(2, row.ind);
        add.bind(3, row.inc);
        add.bind(4, row.rud);
        add.bind(5, row.ruc);
        add.run();
    }
    transaction.commit();
    return ReloadResult::Done;
}

ReloadRedenomination ReloadAndRedenominateMonth(platform::Database& db, const QString& workingFolder,
                                                const common::Month& month, const QString& account)
{
    platform::Transaction transaction(db);
    if (LoadWorkAreaBalance(db, workingFolder, month) != ReloadResult::Done)
        return ReloadRedenomination::NoWorkArea;
    if (!RedenominateMonth(db, month, account))
        return ReloadRedenomination::NoRows;
    transaction.commit();
    return ReloadRedenomination::Done;
}

}  // namespace talmer
