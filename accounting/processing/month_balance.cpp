#include "accounting/processing/month_balance.h"

#include "common/money.h"
#include "common/months.h"

namespace talmer {

namespace {

void requireBalanceTable(const QString& table)
{
    if (!common::allBalanceTables(true).contains(table))
        throw platform::DbError(QStringLiteral("not a balance table: ") + table);
}

}  // namespace

MonthBalanceTotals BalanceTotals(const common::BalanceRow& row)
{
    MonthBalanceTotals t;
    t.totalDebit = common::RoundMoney(row.ind + row.rud);
    t.totalCredit = common::RoundMoney(row.inc + row.ruc);
    const double diff = common::RoundMoney(t.totalDebit - t.totalCredit);
    if (diff > 0)
        t.finalDebit = diff;
    else
        t.finalCredit = common::RoundMoney(t.totalCredit - t.totalDebit);
    return t;
}

bool ReadMonthBalance(platform::Database& db, const QString& table,
                      QVector<common::BalanceRow>& rows)
{
    requireBalanceTable(table);
    rows.clear();
    // A table that is not there holds no balance; a schema that cannot be read is an
    // error and goes to the caller like every other error of the reading below.
    if (!db.hasTable(table))
        return false;
    // The last column tells whether the row can be read: an account and four numbers.
    platform::Statement st = db.prepare(
        QStringLiteral(
            "SELECT CONT, IND, INC, RUD, RUC, "
            "(CONT IS NOT NULL AND typeof(IND) IN ('integer','real') "
            "AND typeof(INC) IN ('integer','real') AND typeof(RUD) IN ('integer','real') "
            "AND typeof(RUC) IN ('integer','real')) FROM %1 ORDER BY rowid")
            .arg(platform::quoteIdentifier(table)));
    while (st.step()) {
        if (st.integer(5) == 0)
            return false;
        common::BalanceRow r;
        r.cont = st.text(0);
        r.ind = st.real(1);
        r.inc = st.real(2);
        r.rud = st.real(3);
        r.ruc = st.real(4);
        rows.append(r);
    }
    return true;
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
    for (const common::BalanceRow& r : rows) {
        insert.reset();
        insert.bind(1, r.cont)
            .bind(2, common::RoundMoney(r.ind))
            .bind(3, common::RoundMoney(r.inc))
            .bind(4, common::RoundMoney(r.rud))
            .bind(5, common::RoundMoney(r.ruc));
        insert.run();
    }
    tx.commit();
}

}  // namespace talmer
