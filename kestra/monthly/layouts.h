// The four balance report layouts (with and without account names, analytic and
// synthetic), the footer offset that lengthens their page footer, and the three changes
// the report display makes to a layout.
#pragma once

#include "platform/report.h"

#include <QString>

namespace kestra {

inline constexpr const char* kLayoutAnalyticNames = "bal_den_r";
inline constexpr const char* kLayoutAnalytic = "bal_faraden_r";
inline constexpr const char* kLayoutSyntheticNames = "sin_den_r";
inline constexpr const char* kLayoutSynthetic = "sin_faraden_r";

inline constexpr const char* kFooterFile = "Footer.mco";
inline constexpr int kDesignPageFooterHeight = 810;

// A layout as designed, initialized: its page footer lengthened by 30 twips per step of
// `footerOffset` (never below 0). Throws platform::report::ReportError for an unknown name.
platform::report::Layout MakeLayout(const QString& name, int footerOffset);

// Amounts shown with "#,##0.00": "," grouping and "." decimals.
QString FormatReportNumber(double value, const QString& pattern);
// The total of a column of amounts, as the footers show it: each amount taken as it is
// stored, added in whole cents (common::CentsSum), so a total shows the cents of its
// amounts however many and however large they are.
QVariant ReportColumnTotal(const platform::report::DataSource& data, int column);

// The label's text replaced (the label grows to show its whole text).
void SetLabelCaption(platform::report::Control& label, const QString& text);
// font size := font size + n + printer font offset; the offset text must read as a number
// ("0.5", "-1"); an empty text adds 0. Throws ReportError when it does not read, when the
// size is then no finite number above zero ("inf", "1e308", "-20"), or when the control is
// not of the kind.
void AdjustTextBoxFont(platform::report::Control& textBox, int n, const QString& printerFontOffset);
void AdjustFunctionFont(platform::report::Control& function, int n,
                        const QString& printerFontOffset);

// Footer.mco: one line holding the offset, CR LF. nullopt when missing or unreadable.
std::optional<int> ReadFooterOffset(const QString& workingFolder);
bool WriteFooterOffset(const QString& workingFolder, int offset);

}  // namespace kestra
