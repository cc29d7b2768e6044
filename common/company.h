// Company settings: the file DOS.MCO, one line of four quoted values.
#pragma once

#include <QString>

namespace common {

struct CompanySettings {
    QString name;               // CompanyName
    QString address;            // CompanyAddress
    QString printerFontOffset;  // PrinterFontOffset, text such as "-0.5"
    QString fiscalYear;         // FiscalYear
};

// Reads DOS.MCO of the working folder; missing file or fields give empty values.
CompanySettings readCompanySettings(const QString& workingFolder);
// The one line of DOS.MCO: four values in double quotes, commas, CR LF.
QByteArray companySettingsBytes(const CompanySettings& settings);
// Rewrites DOS.MCO atomically; false on failure (the old file stays whole).
bool writeCompanySettings(const QString& workingFolder, const CompanySettings& settings);

// The font size of a printed text report: the printer font offset read as a typed amount
// plus `fontBase`, as a single-precision number. 0, a size the printer refuses as it
// refuses any size not above 0, when that is no finite number ("1e40" as the offset).
float PrintedFontSize(const QString& printerFontOffset, double fontBase);

// The program-wide values read once at start.
const CompanySettings& company();
void setCompany(const CompanySettings& settings);

}  // namespace common
