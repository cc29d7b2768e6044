/*
 * Builds the schema of the report scratch database once and returns that same definition on every
 * call. An unnamed-namespace builder sets the template name and the single report row table, and
 * ReportsSchema keeps the builder's result in a function-local static.
 */
#include "common/schema_reports.h"

namespace common {

namespace {

DatabaseDef makeReportsSchema()
{
    DatabaseDef def;
    def.templateName = QStringLiteral("DUNSO.MCO");
    def.tables.append({QString::fromLatin1(kReportRowTable),
                       {{"TEXT1", "TEXT(15)"},
                        {"TEXT2", "TEXT(100)"},
                        {"TEXT3", "TEXT(10)", "''"},
                        {"NUMARD1", "DOUBLE", "0"},
                        {"NUMARD2", "DOUBLE", "0"},
                        {"NUMARD3", "DOUBLE", "0"},
                        {"NUMARD4", "DOUBLE", "0"},
                        {"NUMARD5", "DOUBLE", "0"},
                        {"NUMARD6", "DOUBLE", "0"},
                        {"NUMARD7", "DOUBLE", "0"},
                        {"NUMARD8", "DOUBLE", "0"},
                        // Row numbers held in 32 bits: a balance may have more rows than 32767.
                        {"NUMARI1", "LONG", "0"}}});
    return def;
}

}  // namespace

const DatabaseDef& ReportsSchema()
{
    // Built on the first call only. The language makes this one-time initialization thread-safe,
    // and every caller gets a reference to the same object.
    static const DatabaseDef def = makeReportsSchema();
    return def;
}

}  // namespace common
