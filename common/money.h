// Amounts: rounding and texts. Amounts are doubles rounded to two decimals.
#pragma once

#include <QString>
#include <QStringView>

namespace common {

// The amount rounded to two decimals as its money text shows it: the 15-significant-digit
// decimal form rounded half away from zero (2.345 -> 2.35, -0.005 -> -0.01).
double RoundMoney(double amount);
// The money text "0.00": "." as decimal point, no grouping, no "-0.00".
QString FormatMoney(double amount);
// "#,##0.00" with "," grouping and "." decimals, whatever the system locale.
QString FormatMoneyGrouped(double amount);

// Amounts are finite and under 1e15 in size, so that their 15-significant-digit money
// form carries every unit of them (an amount read from a file past that is refused). The
// limit holds for the amount rounded as it is stored (RoundMoney), not only as read.
inline constexpr double kAmountLimit = 1e15;
bool AmountInRange(double amount);

// The leading number of a text: blanks skipped, optional sign, digits, optional "."
// and digits, optional exponent, up to the first other character; 0 when none.
// "401A" -> 401, "CASA" -> 0, " -12.5x" -> -12.5, ".5" -> 0.5.
double LeadingNumber(QStringView text);

// True when the whole text is a number in plain decimal notation: optional sign, digits
// with an optional "." and decimals (or "." and decimals), optional exponent ("12",
// "-3.5", ".5", "1e3"). No blanks, no grouping, no comma.
bool IsPlainNumber(const QString& text);

// A number written the Romanian way, the whole text (blanks around it allowed): optional
// sign, digits with optional "." thousands separators in groups of three, optional ","
// and decimals ("12,5", "1.234,50", "-1.234.567", "300"). False, leaving `out`
// untouched, for anything else or a value out of range.
bool ParseRomanianNumber(const QString& text, double& out);

// An amount as a person types it: a text holding a comma that is a whole Romanian-written
// number (ParseRomanianNumber: "1234,50", "12,5", "-3,75", "1.234,50") is read as meant;
// any other text ("1,234.50", "1234.5", "1.234", "abc") by its leading number.
double TypedAmount(const QString& text);
// True, with the amount in `out`, for the texts TypedAmount reads the Romanian way (a
// decimal comma); false, leaving `out` untouched, for the texts it reads otherwise.
bool TypedRomanianAmount(const QString& text, double& out);

// A number as written into files: plain decimal, "." point, no exponent, no trailing
// zeros, no point for a whole number, "-" when negative (1250.5, 300, 0, -12.25).
QString NumberText(double value);

// Rewrites a text file without its blank lines (empty or spaces only); every kept
// line ends with CR LF. Throws std::runtime_error when the file cannot be read or written.
void StripBlankLines(const QString& path);

}  // namespace common
