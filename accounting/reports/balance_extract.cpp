#include "accounting/reports/balance_extract.h"

#include "common/balanceline.h"

#include <cmath>

namespace talmer {

bool ReadClosingBalances(const QString& extract, QHash<QString, double>& closing)
{
    closing.clear();
    // An extract whose last record lacks values cannot give every account its closing
    // balance: a sheet would show the account's balances as if it closed at zero.
    bool complete = true;
    const QVector<common::BalanceRow> rows = common::ReadBalanceLines(extract, &complete);
    if (!complete)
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
