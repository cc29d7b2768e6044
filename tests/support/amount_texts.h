// Amount texts as a person types them, with what each must be read as: a number written
// the Romanian way (decimal comma, points only as thousands separators) is read as meant;
// every other text by its leading number.
#pragma once

namespace testsupport {

struct AmountText {
    const char* text;
    bool romanian;        // written the Romanian way
    double meant;         // the amount read
    const char* money;    // that amount as money text
    const char* grouped;  // the journal's grouped view of the text
};

inline constexpr AmountText kAmountTexts[] = {
    {"1234,50", true, 1234.5, "1234.50", "1,234.50"},
    {"12,5", true, 12.5, "12.50", "12.50"},
    {"-3,75", true, -3.75, "-3.75", "-3.75"},
    {"1.234,50", true, 1234.5, "1234.50", "1,234.50"},
    {"1,234.50", false, 1, "1.00", "1,234.50"},
    {"1234.5", false, 1234.5, "1234.50", "1,234.50"},
    {"abc", false, 0, "0.00", "abc"},
};

}  // namespace testsupport
