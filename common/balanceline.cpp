#include "common/balanceline.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/files.h"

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

QVector<BalanceRow> ReadBalanceLines(const QString& text, bool* complete)
{
    // Blank lines are no records; the reader below passes over them.
    FieldReader reader(text);
    QVector<BalanceRow> rows;
    bool whole = true;
    while (!reader.atEnd()) {
        QString values[5];
        int got = 0;
        for (; got < 5; ++got) {
            const std::optional<QString> value = reader.next();
            if (!value)
                break;
            values[got] = *value;
        }
        if (got < 5) {
            whole = false;
            break;
        }
        BalanceRow row;
        row.cont = trimBlanks(values[0]);
        row.ind = LeadingNumber(values[1]);
        row.inc = LeadingNumber(values[2]);
        row.rud = LeadingNumber(values[3]);
        row.ruc = LeadingNumber(values[4]);
        rows.append(row);
    }
    if (complete)
        *complete = whole;
    return rows;
}

}  // namespace common
