// Amounts: rounding and texts. Amounts are doubles rounded to two decimals.
#pragma once

#include <QString>
#include <QVariant>
#include <QStringView>

namespace common {

// The amount rounded to two decimals as its money text shows it: the 15-significant-digit
// decimal form rounded half away from zero (2.345 -> 2.35, -0.005 -> -0.01).
double RoundMoney(double amount);
// The money text "0.00": "." as decimal point, no grouping, no "-0.00".
QString FormatMoney(double amount);
// "#,##0.00" with "," grouping and "." decimals, whatever the system locale.
QString FormatMoneyGrouped(double amount);
// A sum in whole cents as "#,##0.00", every digit exact: a sum past the amount limit,
// which a message names, included.
QString FormatCentsGrouped(__int128 cents);

// One amount limit for every box, reader, writer and sum: amounts are finite and, rounded
// as they are stored (RoundMoney), under 1e13 in size, at most 9,999,999,999,999.99. The
// money form and the files (NumberText) carry 15 significant digits: under 1e13 these
// reach the cent, so every amount is written and read back to the cent. Past it they do
// not (12,345,678,901,234.56 would be written 12345678901234.6, 99,999,999,999,999.99
// would come back as 1e14), and such an amount is refused where it comes in.
inline constexpr double kAmountLimit = 1e13;
bool AmountInRange(double amount);
// The amount limit in whole cents, and whether whole cents (a sum of amounts taken in
// cents) are an amount within it: at most 999,999,999,999,999 cents in size.
inline constexpr qint64 kAmountLimitCents = qint64(kAmountLimit) * 100;
constexpr bool CentsInRange(__int128 cents)
{
    return cents > -kAmountLimitCents && cents < kAmountLimitCents;
}

// An amount rounded to two decimals as it is stored (RoundMoney), as whole cents. Past
// what 64 bits of cents hold (and for a NaN) it gives the nearest end.
qint64 MoneyCents(double amount);
// Whole cents as an amount: the double nearest to the two-decimal value, the same double
// RoundMoney gives for it (so MoneyFromCents(MoneyCents(x)) == RoundMoney(x) within the
// limit).
inline double MoneyFromCents(__int128 cents) { return static_cast<double>(cents) / 100.0; }

// A sum of amounts taken in whole cents: each amount as it is stored (MoneyCents), added
// exactly however many there are, so that a total shows the cents of its amounts and a
// sum past the amount limit is known as such and can be named to the cent.
class CentsSum {
public:
    CentsSum& add(double amount)
    {
        cents_ += MoneyCents(amount);
        return *this;
    }
    CentsSum& addCents(__int128 cents)
    {
        cents_ += cents;
        return *this;
    }
    __int128 cents() const { return cents_; }
    bool inRange() const { return CentsInRange(cents_); }
    // The sum as an amount (exact to the cent within the limit).
    double amount() const { return MoneyFromCents(cents_); }

private:
    __int128 cents_ = 0;
};
// The largest amount as the refusal messages name it: "9,999,999,999,999.99".
QString AmountLimitText();
// Why an amount or a sum past the amount limit is refused, one wording for every refusal
// (a typed amount, a stored one, a sum of PRE, of a report or of the journal's page):
// "depaseste limita sumelor: o suma poate avea cel mult 9,999,999,999,999.99".
QString OverAmountLimitText();
// The refusal of a typed amount past the limit, naming the text as typed.
QString AmountRefusedText(const QString& typed);

// The leading number of a text: blanks, one U+FEFF and blanks skipped (trimBlanksAndMark's
// order), optional sign, digits, optional "." and digits, optional exponent, up to the
// first other character; 0 when none.
// "401A" -> 401, "CASA" -> 0, " -12.5x" -> -12.5, ".5" -> 0.5.
double LeadingNumber(QStringView text);

// A stored value used as a number (a document number, a quantity, a running total): a
// number as it stands; a text (or a blob, read as a stored text is read: decodeStoredText)
// as the number it spells whole, read through trimBlanksAndMark: its outer blanks and one
// leading U+FEFF, which no reader shows, left out in whichever order they stand. False,
// leaving `out` as it may stand, for a null and for a text that is no number.
bool StoredValueAsNumber(const QVariant& value, double& out);

// True when the whole text is a number in plain decimal notation: optional sign, digits
// with an optional "." and decimals (or "." and decimals), optional exponent ("12",
// "-3.5", ".5", "1e3"). No blanks, no grouping, no comma.
bool IsPlainNumber(QStringView text);
inline bool IsPlainNumber(const QString& text) { return IsPlainNumber(QStringView(text)); }

// A number written the Romanian way, the whole text (blanks around it allowed): optional
// sign, digits with optional "." thousands separators in groups of three, optional ","
// and decimals ("12,5", "1.234,50", "-1.234.567", "300"). False, leaving `out`
// untouched, for anything else or a value out of range.
bool ParseRomanianNumber(const QString& text, double& out);

// A number as people type an amount, the whole text (blanks around it allowed): optional
// sign, digits, at most one decimal separator ("," or ".") and optional thousands
// separators ("." "," or a blank, one kind, groups of three after the first group of one
// to three digits). When both separators stand the last is the decimal one; a "." or ","
// that stands once and alone is the decimal one ("1.234" is 1.234), one that stands more
// than once groups thousands ("1.234.567"). "1234,50", "1.234,50", "1 234,50",
// "1,234.50", "1234.50", ",5", "-3,75", "12" are numbers; "1234,5,6", "1.23,4", "12abc",
// "1e3" are not. False, leaving `out` untouched, for a text that is no such number or one
// out of range.
bool ParseTypedNumber(const QString& text, double& out);
// An amount as a person types it (the journal's SUME box and cell editor, the manual
// notes, the printer offset): a ParseTypedNumber text as that number, any other text by its
// leading number ("1234,5,6" -> 1234, "abc" -> 0).
double TypedAmountOrLeadingNumber(const QString& text);

// A number as written into files: plain decimal, "." point, no exponent, no trailing
// zeros, no point for a whole number, "-" when negative (1250.5, 300, 0, -12.25).
QString NumberText(double value);

// A stored number with every digit it holds: the shortest plain decimal that reads back to
// the same number (12345678901234.56, 1e20 as 100000000000000000000), for a message that
// names an amount as it is stored, past the 15 digits of NumberText.
QString StoredNumberText(double value);

}  // namespace common
