// Amounts at the amount limit (common::kAmountLimit), each written as a plain number that
// every way in takes: the journal's amount box and cell editor, a grid cell the save
// writes, a note file, a stored note that processing reads, a work-area balance file.
// An amount is accepted when, rounded as it is stored, its 15-significant-digit form
// reaches the cent; `money` is then its money text, else it is refused everywhere.
#pragma once

namespace testsupport {

struct AmountLimitCase {
    const char* text;
    const char* money;  // nullptr: refused
};

inline constexpr AmountLimitCase kAmountLimitCases[] = {
    {"9999999999999.99", "9999999999999.99"},   // the largest amount
    {"-9999999999999.99", "-9999999999999.99"},
    {"1234567890123.45", "1234567890123.45"},
    {"9999999999999.994", "9999999999999.99"},
    {"9999999999999.996", nullptr},              // rounds to 10,000,000,000,000.00
    {"10000000000000", nullptr},
    {"12345678901234.56", nullptr},              // its 15 digits would say 12345678901234.6
    {"99999999999999.99", nullptr},              // would come back as 1e14
    {"999999999999999.99", nullptr},
    {"1234567890123456", nullptr},               // a pasted number
    {"1e20", nullptr},
    {"-1e20", nullptr},
    {"0.005", "0.01"},
    {"0.004", "0.00"},
};

}  // namespace testsupport
