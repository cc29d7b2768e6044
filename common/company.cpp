/*
 * Keeps the four company settings of DOS.MCO both on disk and as one program-wide copy. Reading
 * takes up to four values through FieldReader in a fixed order; writing builds the same single
 * quoted line and replaces the file atomically. company() shows whatever setCompany() last stored,
 * with every field empty before any such call.
 */
#include "common/company.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/text_decoding.h"

#include <cmath>

namespace common {

namespace {

constexpr const char* kSettingsFile = "DOS.MCO";

CompanySettings& programCompany()
{
    static CompanySettings settings;
    return settings;
}

}  // namespace

CompanySettings readCompanySettings(const QString& workingFolder)
{
    CompanySettings settings;
    bool ok = false;
    const QString text =
        platform::readTextFile(platform::pathIn(workingFolder, QLatin1String(kSettingsFile)), &ok);
    if (!ok)
        return settings;
    FieldReader reader(text);
    // The order here is the order of the values in the line: a line with fewer values leaves the
    // later fields empty, and values past the fourth are never read.
    QString* targets[] = {&settings.name, &settings.address, &settings.printerFontOffset,
                          &settings.fiscalYear};
    for (QString* target : targets) {
        const std::optional<QString> value = reader.next();
        if (!value)
            break;
        *target = *value;
    }
    return settings;
}

QByteArray companySettingsBytes(const CompanySettings& settings)
{
    const QString line = u'"' + settings.name + QStringLiteral("\",\"") + settings.address +
                         QStringLiteral("\",\"") + settings.printerFontOffset +
                         QStringLiteral("\",\"") + settings.fiscalYear + QStringLiteral("\"\r\n");
    return platform::encodeText(line);
}

bool writeCompanySettings(const QString& workingFolder, const CompanySettings& settings)
{
    return platform::writeFileAtomic(platform::pathIn(workingFolder, QLatin1String(kSettingsFile)),
                                     companySettingsBytes(settings));
}

const CompanySettings& company() { return programCompany(); }

void setCompany(const CompanySettings& settings) { programCompany() = settings; }

float PrintedFontSize(const QString& printerFontOffset, double fontBase)
{
    // An offset read as -0.5 with fontBase 10 gives 9.5; a sum too large for a float becomes
    // infinity and so gives 0.
    const float size = float(TypedAmountOrLeadingNumber(printerFontOffset) + fontBase);
    return std::isfinite(size) ? size : 0.0f;
}

}  // namespace common
