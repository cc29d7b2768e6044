// Amount texts as a person types them, with the amount each is booked as and what the
// journal's Text7 shows for it: a text that is a number in one of the forms people type
// (a decimal comma or point, "." "," or blank thousands separators) is read as that
// number; any other text by its leading number. Text7 always shows the booked amount.
#pragma once

namespace testsupport {

struct AmountText {
    const char* text;
    bool number;          // a whole number in a typed form (common::ParseTypedNumber)
    double meant;         // the amount booked
    const char* money;    // that amount as money text
    const char* grouped;  // the journal's grouped view (Text7)
};

inline constexpr AmountText kAmountTexts[] = {
    {"1234,50", true, 1234.5, "1234.50", "1,234.50"},
    {"12,5", true, 12.5, "12.50", "12.50"},
    {"-3,75", true, -3.75, "-3.75", "-3.75"},
    {"1.234,50", true, 1234.5, "1234.50", "1,234.50"},
    {"1 234,50", true, 1234.5, "1234.50", "1,234.50"},
    {"1.234.567", true, 1234567, "1234567.00", "1,234,567.00"},
    {"1,234.50", true, 1234.5, "1234.50", "1,234.50"},
    {"1234.50", true, 1234.5, "1234.50", "1,234.50"},
    {",5", true, 0.5, "0.50", ".50"},
    // A point or comma standing once and alone is the decimal separator.
    {"1.234", true, 1.234, "1.23", "1.23"},
    // No number in any typed form: the leading number, shown as booked.
    {"1234,5,6", false, 1234, "1234.00", "1,234.00"},
    {"1.23,4", false, 1.23, "1.23", "1.23"},
    {"12abc", false, 12, "12.00", "12.00"},
    {"abc", false, 0, "0.00", ".00"},
};

}  // namespace testsupport
