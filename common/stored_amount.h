// A stored amount read strictly: the one reading of an amount column (IND, INC, RUD, RUC of
// a month balance, SUME of a month journal or of the archived notes) by every reader of
// it, in TALMER and KESTRA alike. A value that is no amount (a text, a blob, a number that
// is not finite or lies past the amount limit) is refused here, so that no reader can
// forget a check.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace platform {
class Statement;
struct StoredValue;
}

namespace common {

// Why a stored value is no amount.
enum class StoredAmountFault {
    NotNumber,  // a text, even one that spells a number ("12.5", "12abc"), or a blob
    PastLimit,  // a number that is not finite or that lies past the amount limit (AmountInRange)
};

// A stored value refused as an amount. It is damage, never an amount: the operation that
// meets it is refused, naming the row, or the window that shows it shows it as it stands.
class StoredAmountRefused : public std::runtime_error {
public:
    StoredAmountRefused(int column, StoredAmountFault fault, QString figure);
    int column;               // the statement's column that holds it
    StoredAmountFault fault;
    QString figure;           // the value as it stands (StoredValueFigure)
};

// The amount in column `col` of the statement's current row: an integer or a real within
// the amount limit is that number as it stands; a NULL gives nullopt, which each reader
// takes by its own rule; anything else throws StoredAmountRefused.
std::optional<double> StoredAmount(const platform::Statement& st, int col);

// The same reading of a value held apart (a grid cell's stored value).
std::optional<double> StoredAmount(const platform::StoredValue& value, int col = 0);

// A stored value as a message or a cell names it as it stands: a number with every digit
// it holds (StoredNumberText: "inf", "100000000000000000000"), a text as its characters
// (UTF-8, else Windows-1250) in single quotes ('12abc'), a blob as X'3132', NULL as "".
QString StoredValueFigure(const platform::StoredValue& value);

// A stored value as a text reads it (a grid's text cell, a report's text column, a key of
// characters): a text or a blob as a stored text is read (platform::decodeStoredText), a
// number as its figure (StoredValueFigure), NULL as a null QString.
QString StoredValueText(const platform::StoredValue& value);

// Why a stored amount is refused, as every refusal says it: "nu este stocata ca numar" or
// "depaseste limita sumelor: o suma poate avea cel mult 9,999,999,999,999.99".
QString StoredAmountFaultText(StoredAmountFault fault);

// The refusal of an operation for a stored amount, one wording for every kind of row that
// holds one: "<row> suma <figure>, care <why>. <outcome>", where `row` names the row and
// ends in its verb ("Nota 2 (401 / 5311) are", "Balanta lunii MARTIE are la contul 401"),
// `figure` is the amount as it stands (StoredValueFigure) and `outcome` says what came of
// the operation ("Jurnalul nu a fost transferat.").
QString StoredAmountRefusalText(const QString& row, StoredAmountFault fault, const QString& figure,
                                const QString& outcome);

}  // namespace common
