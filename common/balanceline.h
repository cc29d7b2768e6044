// BalanceLine: one line per account of a month balance, "ACCOUNT        ",IND,INC,RUD,RUC CR LF.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

namespace common {

struct BalanceRow {
    QString cont;  // without surrounding blanks
    double ind = 0, inc = 0, rud = 0, ruc = 0;
    bool allZero() const { return ind == 0 && inc == 0 && rud == 0 && ruc == 0; }
};

// One record with its CR LF; the account trimmed, fitted to 15, amounts RoundMoney'd.
QString BalanceLineText(const BalanceRow& row);
// The memo of a whole balance: one record per row, in order.
QString BalanceMemo(const QVector<BalanceRow>& rows);
// Where a record of BalanceLine text may end. Records are written one a line; an
// archived memo is also read with records that run over lines.
enum class RecordSpan {
    OneLine,        // every line that is not blank holds exactly one record
    RunsOverLines,  // a record starts a line and, holding fewer than five values at its
                    // line end, goes on over the next lines (a line end separates values)
};

// Reads BalanceLine text record by record: every record a non-empty account without a
// double quote or a control character (common::hasQuoteOrControl) and four amounts,
// each amount a number with "." as the decimal point within the amount limit
// (common::AmountInRange; an empty one counts as 0), and no value cut short by a double
// quote of its own; blank lines are no records. Accounts are returned trimmed. False,
// with `rows` emptied and the 1-based line where the first text that is no such record
// begins in `badLine`, when any is not: the text is then read as nothing.
bool ReadBalanceRecords(const QString& text, QVector<BalanceRow>& rows, int* badLine = nullptr,
                        RecordSpan span = RecordSpan::OneLine);
// The same records handed to `record` one by one as they are read, without a list of
// them; on false the records handed over before the first text that is no record count
// for nothing.
bool ForEachBalanceRecord(const QString& text, const std::function<void(BalanceRow&&)>& record,
                          int* badLine = nullptr, RecordSpan span = RecordSpan::OneLine);

}  // namespace common

// A balance of many accounts grows without copying its texts.
Q_DECLARE_TYPEINFO(common::BalanceRow, Q_RELOCATABLE_TYPE);
