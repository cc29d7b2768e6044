// BalanceLine: one line per account of a month balance, "ACCOUNT        ",IND,INC,RUD,RUC CR LF.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "common/stored_amount.h"

namespace common {

struct BalanceRow {
    QString cont;  // without surrounding blanks
    double ind = 0, inc = 0, rud = 0, ruc = 0;
    bool allZero() const { return ind == 0 && inc == 0 && rud == 0 && ruc == 0; }
};

// A balance row whose account is held as a text column stores it: its bytes, UTF-8 or not
// (a text of another code page, written by another program, one character a byte).
struct StoredBalanceRow {
    QByteArray cont;
    double ind = 0, inc = 0, rud = 0, ruc = 0;
    bool allZero() const { return ind == 0 && inc == 0 && rud == 0 && ruc == 0; }
};

// The memo of a whole balance whose accounts are held as stored: one record per row, in
// order, each with its CR LF; the account's bytes as they stand, trimmed of blanks and
// fitted to 15 characters as a text column counts them (platform::storedCharacters),
// between double quotes and blank-padded to 15, then the four amounts RoundMoney'd, so
// that the memo read back (ReadStoredBalanceRecords) gives every account byte for byte.
// nullopt when an account is none a record can carry (empty once fitted, or holding a
// double quote or a control character): its memo could not be read back.
std::optional<QByteArray> StoredBalanceMemo(const QVector<StoredBalanceRow>& rows);
// Where a record of BalanceLine text may end. Records are written one a line; an
// archived memo is also read with records that run over lines.
enum class RecordSpan {
    OneLine,        // every line that is not blank holds exactly one record
    RunsOverLines,  // a record starts a line and, holding fewer than five values at its
                    // line end, goes on over the next lines (a line end separates values)
};

// An amount of a record that ForEachBalanceRecord refuses, the record otherwise whole: its
// account (trimmed), its place among the four (0 IND, 1 INC, 2 RUD, 3 RUC), why, and the
// value as it stands in the text, a number as written ("1e16"), anything else as a text
// ('12abc').
struct RefusedRecordAmount {
    QString account;  // empty when no amount was refused
    int column = 0;
    StoredAmountFault fault = StoredAmountFault::NotNumber;
    QString figure;
};

// Reads BalanceLine text record by record: every record a non-empty account without a
// double quote or a control character (common::hasQuoteOrControl) and four amounts,
// each amount a bare number with "." as the decimal point within the amount limit
// (common::AmountInRange; an empty one counts as 0) and never a value in double quotes
// (records write accounts quoted and amounts bare: a quoted value where an amount stands
// is an account out of place), and no value cut short by a double quote of its own; blank
// lines are no records. Accounts are returned trimmed. False,
// with `rows` emptied and the 1-based line where the first text that is no such record
// begins in `badLine`, when any is not: the text is then read as nothing.
bool ReadBalanceRecords(const QString& text, QVector<BalanceRow>& rows, int* badLine = nullptr,
                        RecordSpan span = RecordSpan::OneLine);
// The same records handed to `record` one by one as they are read, without a list of
// them; on false the records handed over before the first text that is no record count
// for nothing.
// When the first text that is no record is one whose only fault is an amount, that amount
// goes to `refusedAmount`.
bool ForEachBalanceRecord(const QString& text, const std::function<void(BalanceRow&&)>& record,
                          int* badLine = nullptr, RecordSpan span = RecordSpan::OneLine,
                          RefusedRecordAmount* refusedAmount = nullptr);
// The records of a memo as stored (its bytes, UTF-8 or not), read by ReadBalanceRecords
// with `span`: each account handed back as its stored bytes, as the 15-character account
// of a record gives it (cut to its first 15 characters as a text column counts them, and
// trimmed of blanks). A byte order mark before the first record is no part of a value.
// False, with `rows` emptied, when ReadBalanceRecords refuses the text.
bool ReadStoredBalanceRecords(QByteArrayView memo, QVector<StoredBalanceRow>& rows,
                              RecordSpan span);
// The records of a memo as stored (its bytes: the archive writes a memo account by account,
// each account's bytes as the balance stored them, so one memo may hold accounts of either
// encoding) read as ForEachBalanceRecord reads a text, account by account: each account as
// the one reading of a stored text reads its bytes (platform::decodeStoredText), trimmed of
// blanks, the refused amount's account too. A byte order mark before the first record is no
// part of a value. The reader of an archived memo and of the account sheet's balance extract.
bool ForEachMemoRecord(QByteArrayView memo, const std::function<void(BalanceRow&&)>& record,
                       int* badLine = nullptr, RecordSpan span = RecordSpan::OneLine,
                       RefusedRecordAmount* refusedAmount = nullptr);

}  // namespace common

// A balance of many accounts grows without copying its texts.
Q_DECLARE_TYPEINFO(common::BalanceRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(common::StoredBalanceRow, Q_RELOCATABLE_TYPE);
