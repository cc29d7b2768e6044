#include "common/balanceline.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"
#include "platform/text_decoding.h"

#include <algorithm>
#include <cmath>

namespace common {

namespace {

// The account of a record as the 15-character account of a record holds it: trimmed of
// blanks and cut to its first 15 characters; the characters it holds in `characters`.
QByteArray recordAccount(QByteArrayView account, qsizetype* characters)
{
    const QByteArrayView trimmed = trimBlankBytes(account);
    *characters = std::min<qsizetype>(platform::storedCharacters(trimmed), 15);
    return platform::firstStoredCharacters(trimmed, 15);
}

// Appends one record with its CR LF: the account as recordAccount gives it, blank-padded
// to 15 characters between double quotes, then the four amounts rounded.
void appendRecord(QByteArray& memo, QByteArrayView account, const double (&amounts)[4])
{
    qsizetype characters = 0;
    const QByteArray cont = recordAccount(account, &characters);
    memo += '"';
    memo += cont;
    memo.append(15 - characters, ' ');
    memo += '"';
    for (const double amount : amounts) {
        memo += ',';
        memo += NumberText(RoundMoney(amount)).toLatin1();
    }
    memo += "\r\n";
}

}  // namespace

std::optional<QByteArray> StoredBalanceMemo(const QVector<StoredBalanceRow>& rows)
{
    QByteArray memo;
    memo.reserve(rows.size() * 48);
    for (const StoredBalanceRow& row : rows) {
        // The record's account read back is the account fitted and trimmed: it must be one
        // the reader takes, by the reader's own check.
        qsizetype characters = 0;
        const QByteArray fitted = recordAccount(row.cont, &characters);
        const QByteArrayView cont = trimBlankBytes(fitted);
        if (cont.isEmpty() || hasQuoteOrControl(QString::fromLatin1(cont)))
            return std::nullopt;
        appendRecord(memo, row.cont, {row.ind, row.inc, row.rud, row.ruc});
    }
    return memo;
}

namespace {

// An amount of a record: empty is 0; otherwise the whole value must be a number within
// the amount limit as it will be stored (AmountInRange).
bool readAmount(QStringView value, double& out)
{
    const QStringView text = trimBlanks(value);
    if (text.isEmpty()) {
        out = 0;
        return true;
    }
    if (!IsPlainNumber(text))
        return false;
    out = LeadingNumber(text);
    return AmountInRange(out);
}

}  // namespace

bool ReadBalanceRecords(const QString& text, QVector<BalanceRow>& rows, int* badLine,
                        RecordSpan span)
{
    rows.clear();
    if (ForEachBalanceRecord(
            text, [&rows](BalanceRow&& row) { rows.append(std::move(row)); }, badLine, span))
        return true;
    rows.clear();
    return false;
}

bool ForEachBalanceRecord(const QString& text, const std::function<void(BalanceRow&&)>& record,
                          int* badLine, RecordSpan span, RefusedRecordAmount* refusedAmount)
{
    FieldReader reader(text);
    // The values of the record being read, views into the text: the first five, and how
    // many.
    QStringView values[5];
    int count = 0;
    // A value in double quotes stood where an amount stands.
    bool quotedAmount = false;
    int recordLine = 0;  // the line the record being read starts on
    int lastLine = 0;    // the line of the last value read
    // Turns the values read into a record; false when they make none.
    auto closeRecord = [&] {
        if (count == 0)
            return true;
        BalanceRow row;
        const QStringView cont = trimBlanks(values[0]);
        // An account holding a quote or a control character is no account a record can
        // carry (the chart refuses it too).
        bool whole = count == 5 && !quotedAmount && !cont.isEmpty() && !hasQuoteOrControl(cont);
        double* const amounts[4] = {&row.ind, &row.inc, &row.rud, &row.ruc};
        for (int k = 0; whole && k < 4; ++k) {
            if (readAmount(values[1 + k], *amounts[k]))
                continue;
            whole = false;
            if (refusedAmount) {
                const QStringView value = trimBlanks(values[1 + k]);
                const bool number = IsPlainNumber(value);
                *refusedAmount = {cont.toString(), k,
                                  number ? StoredAmountFault::PastLimit : StoredAmountFault::NotNumber,
                                  number ? value.toString() : u'\'' + value.toString() + u'\''};
            }
        }
        if (whole) {
            row.cont = cont.toString();
            record(std::move(row));
        }
        count = 0;
        quotedAmount = false;
        return whole;
    };
    bool whole = true;
    while (std::optional<QStringView> value = reader.nextView()) {
        // A line end closes the record, unless a record that may run over lines still
        // lacks values; values after the fifth on one line make the record no record.
        if (reader.line() != lastLine) {
            if (span == RecordSpan::OneLine || count >= 5) {
                whole = closeRecord();
                if (!whole)
                    break;
            }
            lastLine = reader.line();
        }
        if (count == 0)
            recordLine = reader.line();
        // A value ended early by a quote of its own is not the value written.
        if (reader.lastWasCut()) {
            whole = false;
            break;
        }
        if (count > 0 && reader.lastWasQuoted())
            quotedAmount = true;
        if (count < 5)
            values[count] = *value;
        ++count;
    }
    if (whole && closeRecord())
        return true;
    if (badLine)
        *badLine = recordLine;
    return false;
}

namespace {

// Reads a memo as stored, record by record, each record's account handed over as its stored
// bytes (trimmed of blanks) in `row.cont`, one character a byte. What makes the records
// (double quotes, commas, line ends, blanks, the digits and signs of the amounts) is ASCII,
// which no byte of a UTF-8 sequence or of another code page's letter stands for: the records,
// the amounts and every check on them come out as from the decoded text, whatever code page
// each account was written in. A byte order mark before the first record is no part of a
// value.
bool forEachStoredRecord(QByteArrayView memo, const std::function<void(BalanceRow&&)>& record,
                         int* badLine, RecordSpan span, RefusedRecordAmount* refusedAmount)
{
    if (memo.startsWith("\xEF\xBB\xBF"))
        memo = memo.sliced(3);
    return ForEachBalanceRecord(QString::fromLatin1(memo), record, badLine, span, refusedAmount);
}

// The characters of an account that forEachStoredRecord handed over as its bytes.
QString accountCharacters(const QString& bytes)
{
    return platform::decodeStoredText(bytes.toLatin1());
}

}  // namespace

bool ReadStoredBalanceRecords(QByteArrayView memo, QVector<StoredBalanceRow>& rows,
                              RecordSpan span)
{
    rows.clear();
    const bool read = forEachStoredRecord(
        memo,
        [&rows](BalanceRow&& row) {
            qsizetype characters = 0;
            const QByteArray stored = row.cont.toLatin1();
            rows.append({trimBlankBytes(recordAccount(stored, &characters)).toByteArray(),
                         row.ind, row.inc, row.rud, row.ruc});
        },
        nullptr, span, nullptr);
    if (!read)
        rows.clear();
    return read;
}

bool ForEachMemoRecord(QByteArrayView memo, const std::function<void(BalanceRow&&)>& record,
                       int* badLine, RecordSpan span, RefusedRecordAmount* refusedAmount)
{
    const bool read = forEachStoredRecord(
        memo,
        [&record](BalanceRow&& row) {
            row.cont = accountCharacters(row.cont);
            record(std::move(row));
        },
        badLine, span, refusedAmount);
    if (!read && refusedAmount && !refusedAmount->account.isEmpty())
        refusedAmount->account = accountCharacters(refusedAmount->account);
    return read;
}

}  // namespace common
