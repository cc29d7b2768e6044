/*
 * Reads amount columns strictly and words the refusals. The statement reader returns an in-range
 * number directly and passes every other non-NULL case to the StoredValue reader. That reader
 * converts the value, checks AmountInRange and throws StoredAmountRefused with the column, the
 * fault and the value's figure. The remaining functions render a stored value for messages and
 * cells, and compose the Romanian refusal wording.
 */
#include "common/stored_amount.h"

#include "common/money.h"
#include "platform/db.h"
#include "platform/text_decoding.h"

namespace common {

// what() carries only a short English reason; the wording shown to a person comes from
// StoredAmountRefusalText.
StoredAmountRefused::StoredAmountRefused(int column, StoredAmountFault fault, QString figure)
    : std::runtime_error(fault == StoredAmountFault::NotNumber
                             ? "the stored amount of a column is no number"
                             : "the stored amount of a column is past the amount limit"),
      column(column),
      fault(fault),
      figure(std::move(figure))
{
}

std::optional<double> StoredAmount(const platform::StoredValue& value, int col)
{
    double amount = 0;
    switch (value.storage) {
    case platform::StorageClass::Null:
        return std::nullopt;
    case platform::StorageClass::Integer:
        amount = double(value.integer);
        break;
    case platform::StorageClass::Real:
        amount = value.real;
        break;
    case platform::StorageClass::Text:
    case platform::StorageClass::Blob:
        throw StoredAmountRefused(col, StoredAmountFault::NotNumber, StoredValueFigure(value));
    }
    // The figure in the refusal is taken from the stored value itself, not from the converted
    // double.
    if (!AmountInRange(amount))
        throw StoredAmountRefused(col, StoredAmountFault::PastLimit, StoredValueFigure(value));
    return amount;
}

std::optional<double> StoredAmount(const platform::Statement& st, int col)
{
    switch (st.storageClass(col)) {
    case platform::StorageClass::Null:
        return std::nullopt;
    case platform::StorageClass::Integer:
    case platform::StorageClass::Real: {
        // Integers and reals are both read as a double; only an in-range result returns at once.
        const double amount = st.real(col);
        if (AmountInRange(amount))
            return amount;
        break;
    }
    case platform::StorageClass::Text:
    case platform::StorageClass::Blob:
        break;
    }
    // Text, blobs and out-of-range numbers land here. The value reader re-reads the cell and
    // throws with its figure; a NULL never reaches this line.
    return StoredAmount(st.stored(col), col);  // throws, naming the value as it stands
}

QString StoredValueFigure(const platform::StoredValue& value)
{
    switch (value.storage) {
    case platform::StorageClass::Null:
        return QString();
    case platform::StorageClass::Integer:
        return QString::number(value.integer);
    case platform::StorageClass::Real:
        return StoredNumberText(value.real);
    case platform::StorageClass::Text:
        return QLatin1Char('\'') + platform::decodeStoredText(value.bytes) + QLatin1Char('\'');
    case platform::StorageClass::Blob:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.bytes.toHex().toUpper()));
    }
    return QString();
}

QString StoredValueText(const platform::StoredValue& value)
{
    switch (value.storage) {
    case platform::StorageClass::Null:
        return QString();
    case platform::StorageClass::Text:
    case platform::StorageClass::Blob:
        return platform::decodeStoredText(value.bytes);
    case platform::StorageClass::Integer:
    case platform::StorageClass::Real:
        break;
    }
    // A number read as text takes its figure without quotes, so integer 42 gives "42".
    return StoredValueFigure(value);
}

QString StoredAmountFaultText(StoredAmountFault fault)
{
    if (fault == StoredAmountFault::NotNumber)
        return QStringLiteral("nu este stocata ca numar");
    return OverAmountLimitText();
}

QString StoredAmountRefusalText(const QString& row, StoredAmountFault fault, const QString& figure,
                                const QString& outcome)
{
    return QStringLiteral("%1 suma %2, care %3. %4").arg(row, figure, StoredAmountFaultText(fault), outcome);
}

}  // namespace common
