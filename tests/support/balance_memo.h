// Archived balances as ARHIVARE writes them, for tests that store a balance memo.
#pragma once

#include "common/balanceline.h"

#include <QString>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace testsupport {

// The memo's bytes that the archive writes (common::StoredBalanceMemo) of a balance whose
// accounts are stored as `rows` give them: UTF-8, or another code page's bytes as an older
// program stored them, side by side. Throws std::invalid_argument for an account no record
// can carry, as the archive refuses such a balance.
inline QByteArray ArchivedStoredBalanceMemo(const QVector<common::StoredBalanceRow>& rows)
{
    const std::optional<QByteArray> memo = common::StoredBalanceMemo(rows);
    if (!memo)
        throw std::invalid_argument("an account no balance memo can carry");
    return *memo;
}

// The memo of `rows` that the archive writes, each account stored as its UTF-8 text.
inline QString ArchivedBalanceMemo(const QVector<common::BalanceRow>& rows)
{
    QVector<common::StoredBalanceRow> stored;
    stored.reserve(rows.size());
    for (const common::BalanceRow& row : rows)
        stored.append({row.cont.toUtf8(), row.ind, row.inc, row.rud, row.ruc});
    return QString::fromUtf8(ArchivedStoredBalanceMemo(stored));
}

}  // namespace testsupport
