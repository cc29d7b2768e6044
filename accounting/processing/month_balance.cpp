#include "accounting/processing/month_balance.h"

#include "accounting/processing/trial_balance.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/months.h"
#include "common/stored_amount.h"

#include <optional>

namespace talmer {

namespace {

void requireBalanceTable(const QString& table)
{
    if (!common::allBalanceTables(true).contains(table))
        throw platform::DbError(QStringLiteral("not a balance table: ") + table);
}

}  // namespace

QString BalanceAmountRefusalText(const QString& monthName, const MonthBalanceRefusal& refusal,
                                 const QString& outcome)
{
    return common::StoredAmountRefusalText(
        QStringLiteral("Balanta lunii %1 are la contul %2").arg(monthName, refusal.account),
        refusal.fault, refusal.figure, outcome);
}

QString BalanceAmountMissingText(const QString& monthName, const QString& account,
                                 const QString& outcome)
{
    return QStringLiteral("Balanta lunii %1 are la contul %2 o suma nestocata, care nu poate fi "
                          "prelucrata. %3")
        .arg(monthName, account, outcome);
}

MonthBalanceRead ReadMonthBalance(platform::Database& db, const QString& table,
                                  QVector<common::BalanceRow>& rows,
                                  QVector<platform::StoredValue>* accounts,
                                  MonthBalanceRefusal* refusal)
{
    requireBalanceTable(table);
    rows.clear();
    if (accounts)
        accounts->clear();
    // A table that is not there holds no balance; a schema that cannot be read is an
    // error and goes to the caller like every other error of the reading below.
    if (!db.hasTable(table))
        return MonthBalanceRead::Missing;
    platform::Statement st = db.prepare(
        QStringLiteral("SELECT CONT, IND, INC, RUD, RUC FROM %1 ORDER BY rowid")
            .arg(platform::quoteIdentifier(table)));
    // A row can be read when it holds an account and four amounts (common::StoredAmount): a
    // missing amount, a text, a blob or a number past the amount limit refuses it, named.
    try {
        while (st.step()) {
            if (st.isNull(0))
                return MonthBalanceRead::Unreadable;
            std::optional<double> amounts[4];
            for (int k = 0; k < 4; ++k)
                if (!(amounts[k] = common::StoredAmount(st, 1 + k))) {
                    if (refusal)
                        *refusal = {common::trimBlanks(st.text(0)), common::StoredAmountFault::NotNumber,
                                    QString()};
                    return MonthBalanceRead::AmountMissing;
                }
            common::BalanceRow r;
            // As stored first: reading it as text may convert a blob where it is held.
            if (accounts)
                accounts->append(st.stored(0));
            r.cont = st.text(0);
            r.ind = *amounts[0];
            r.inc = *amounts[1];
            r.rud = *amounts[2];
            r.ruc = *amounts[3];
            rows.append(r);
        }
    } catch (const common::StoredAmountRefused& e) {
        if (refusal)
            *refusal = {common::trimBlanks(st.text(0)), e.fault, e.figure};
        return MonthBalanceRead::AmountRefused;
    }
    return MonthBalanceRead::Read;
}

void StoreMonthBalance(platform::Database& db, const QString& table,
                       const QVector<common::BalanceRow>& rows)
{
    requireBalanceTable(table);
    const QString quoted = platform::quoteIdentifier(table);
    platform::Transaction tx(db);
    db.prepare(QStringLiteral("DELETE FROM %1").arg(quoted)).run();
    platform::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) VALUES (?, ?, ?, ?, ?)").arg(quoted));
    // Amounts rounded with RoundMoney, through exact cents: the same doubles without a
    // decimal text per amount.
    auto rounded = [](double x) { return MoneyFromCents(MoneyCents(x)); };
    for (const common::BalanceRow& r : rows) {
        insert.reset();
        insert.bind(1, r.cont)
            .bind(2, rounded(r.ind))
            .bind(3, rounded(r.inc))
            .bind(4, rounded(r.rud))
            .bind(5, rounded(r.ruc));
        insert.run();
    }
    tx.commit();
}

}  // namespace talmer
