#include "common/balanceline.h"

#include "common/fields.h"
#include "common/money.h"

#include <cmath>

namespace common {

QString BalanceLineText(const BalanceRow& row)
{
    QString line;
    line.reserve(48);
    line += u'"';
    line += fitText(trimBlanks(row.cont), 15);
    line += u'"';
    for (double amount : {row.ind, row.inc, row.rud, row.ruc}) {
        line += u',';
        line += NumberText(RoundMoney(amount));
    }
    line += QStringLiteral("\r\n");
    return line;
}

QString BalanceMemo(const QVector<BalanceRow>& rows)
{
    QString memo;
    memo.reserve(rows.size() * 48);
    for (const BalanceRow& row : rows)
        memo += BalanceLineText(row);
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
                          int* badLine, RecordSpan span)
{
    FieldReader reader(text);
    // The values of the record being read, views into the text: the first five, and how
    // many.
    QStringView values[5];
    int count = 0;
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
        const bool whole = count == 5 && !cont.isEmpty() && !hasQuoteOrControl(cont) &&
                           readAmount(values[1], row.ind) && readAmount(values[2], row.inc) &&
                           readAmount(values[3], row.rud) && readAmount(values[4], row.ruc);
        if (whole) {
            row.cont = cont.toString();
            record(std::move(row));
        }
        count = 0;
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

}  // namespace common
