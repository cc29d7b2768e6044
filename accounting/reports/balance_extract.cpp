#include "accounting/reports/balance_extract.h"

#include "common/balanceline.h"
#include "common/money.h"

namespace talmer {

bool ReadClosingBalances(QByteArrayView extract, QHash<QString, qint64>& closing)
{
    closing.clear();
    // An extract with a line that is no whole record (values missing, an amount that is no
    // number within the amount limit, an account that is no account) cannot give every
    // account its closing balance: a sheet would show balances worked back from zero.
    using common::MoneyCents;
    const bool whole = common::ForEachMemoRecord(extract, [&closing](common::BalanceRow&& row) {
        // Within the amount limit, four amounts sum far inside 64 bits of cents.
        if (!closing.contains(row.cont))
            closing.insert(row.cont, MoneyCents(row.ind) + MoneyCents(row.rud) -
                                         MoneyCents(row.inc) - MoneyCents(row.ruc));
    });
    if (!whole)
        closing.clear();
    return whole;
}

}  // namespace talmer
