// The balance extract BALANTAF.TMP of the account sheet: BalanceLine records of the
// archived balance at the end of the period.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace talmer {

inline constexpr const char* kBalanceExtractFile = "BALANTAF.TMP";

// The closing balance of each account of the extract (IND + RUD - INC - RUC of its first
// record) in whole cents, each amount as it is stored (common::MoneyCents), by trimmed
// account. The extract holds the memo's bytes and is read as the memo is, account by account
// (common::ForEachMemoRecord): each account as the one reading of a stored text reads it.
// False, with `closing` emptied, when the extract is not whole: a line is no BalanceLine
// record as common::ReadBalanceRecords reads one.
bool ReadClosingBalances(QByteArrayView extract, QHash<QString, qint64>& closing);

}  // namespace talmer
