// Archived balances as ARHIVARE writes them, for tests that store a balance memo.
#pragma once

#include "common/balanceline.h"

#include <QString>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace testsupport {

// The memo of `rows` that the archive writes (common::StoredBalanceMemo), each account
// stored as its UTF-8 text. Throws std::invalid_argument for an account no record can
// carry, as the archive refuses such a balance.
inline QString ArchivedBalanceMemo(const QVector<common::BalanceRow>& rows)
{
    QVector<common::StoredBalanceRow> stored;
    stored.reserve(rows.size());
    for (const common::BalanceRow& row : rows)
        stored.append({row.cont.toUtf8(), row.ind, row.inc, row.rud, row.ruc});
    const std::optional<QByteArray> memo = common::StoredBalanceMemo(stored);
    if (!memo)
        throw std::invalid_argument("an account no balance memo can carry");
    return QString::fromUtf8(*memo);
}

}  // namespace testsupport
