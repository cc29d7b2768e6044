#include "accounting/reports/balance_extract.h"

#include "common/balanceline.h"

#include <cmath>

namespace talmer {

bool ReadClosingBalances(const QString& extract, QHash<QString, double>& closing)
{
    closing.clear();
    // An extract with a line that is no whole record (values missing, an amount that is no
    // number within the amount limit, an account that is no account) cannot give every
    // account its closing balance: a sheet would show balances worked back from zero.
    QVector<common::BalanceRow> rows;
    if (!common::ReadBalanceRecords(extract, rows))
        return false;
    for (const common::BalanceRow& row : rows) {
        // An amount past any number ("1e400") gives no balance a sheet can show.
        const double balance = row.ind + row.rud - row.inc - row.ruc;
        if (!std::isfinite(balance)) {
            closing.clear();
            return false;
        }
        if (!closing.contains(row.cont))
            closing.insert(row.cont, balance);
    }
    return true;
}

}  // namespace talmer
