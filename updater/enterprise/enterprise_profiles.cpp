/*
 * Describes how the enterprise database TIRBALONE.MDB is migrated for two updater windows. Both
 * windows use one table list in copy order, with a switch for the fields that differ between them.
 * The first window replaces the list's final FISA_SERV with the service tables, copies most fields
 * through NullToBlank, and can report progress table by table. The second window copies fields
 * directly, cuts FUR of BANCA and CASA to 40 characters, and after the copy fills the sales agents
 * on the work copy. Both profiles share the file names, the message title and setsTestDone.
 */
#include "updater/enterprise/enterprise_profiles.h"

#include "updater/accounting/profiles.h"
#include "updater/enterprise/sale_agents.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace updater {

namespace {

using common::CopyMode;

// One migration table with its field names in copy order; the names are string literals, so they
// live for the whole program.
struct TableFields {
    const char* table;
    std::vector<const char*> fields;
};

// The tables of both windows in copy order; `second` gives the second window's fields.
QVector<TableFields> enterpriseTables(bool second)
{
    // Field lists used by several tables are named once here; each table entry copies one into its
    // own vector.
    static const std::initializer_list<const char*> book = {"DAC",    "CHITANTA", "FUR", "DEBIT",
                                                            "CREDIT", "SOLD",     "TIPOP"};
    static const std::initializer_list<const char*> yearStart = {"DENUMIRE", "DAC", "SOLD INITIAL",
                                                                 "CONT"};
    static const std::initializer_list<const char*> opTypes = {"NROP", "DENUMIREA", "DVAL", "CVAL"};
    static const std::initializer_list<const char*> docTypes = {
        "NROP", "DENUMIREA", "DVAL", "CVAL", "DTVA", "CTVA", "DTOT", "CTOT", "CARACTERISTICA"};
    static const std::initializer_list<const char*> contract = {
        "NR_CONTRACT", "DATTA",   "CLIENT",   "COD",        "SERVICIU",   "PRETV", "TVA",
        "CANTITATE",   "DATA_SC", "DATA_INC", "UL_DAT_FAC", "UR_DAT_FAC", "UL_FAC"};
    static const std::initializer_list<const char*> client1 = {
        "CLIENT", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA", "DATE_SUPLIMENTARE",
        "AGENT", "TER_PLATA"};
    static const std::initializer_list<const char*> client2 = {
        "CLIENT", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA", "DATE_SUPLIMENTARE",
        "AGENT", "CODAGENT"};
    // intrari1 and intrari2 list the same fields except that PRETMP and TVA are swapped and NRAVIZ
    // is only in the first; the order is each window's copy order.
    static const std::initializer_list<const char*> intrari1 = {
        "NRINIE", "DAT", "TIPDOCIN", "NFAC", "FUR",    "CODF",    "MARF",  "UMS",   "COD",
        "CANT",   "PACHI", "PRETV", "TVA",  "PRETMP", "TIPOP", "OPTIUNE", "NRAVIZ"};
    static const std::initializer_list<const char*> intrari2 = {
        "NRINIE", "DAT", "TIPDOCIN", "NFAC", "FUR",   "CODF",  "MARF",  "UMS",
        "COD",    "CANT", "PACHI",   "PRETV", "PRETMP", "TVA", "TIPOP", "OPTIUNE"};
    static const std::initializer_list<const char*> misc1 = {
        "NRFISA", "DATDESC", "DATMODIF", "ECHIPA", "MARF",         "UMS",   "CANT",    "PRET",
        "PVANZ",  "TVA",     "DATFINAL", "DATINCHIDERE", "STARE", "INT_IES", "TIPOP", "PRETMP"};
    // misc2 has PRETV where misc1 has PVANZ, and it lacks PRETMP.
    static const std::initializer_list<const char*> misc2 = {
        "NRFISA", "DATDESC", "DATMODIF", "ECHIPA", "MARF",         "UMS",   "CANT",    "PRET",
        "PRETV",  "TVA",     "DATFINAL", "DATINCHIDERE", "STARE", "INT_IES", "TIPOP"};
    static const std::initializer_list<const char*> avExp1 = {
        "NRINIE", "DAT", "TIPDOCIE", "NFAC",  "CLIENT",  "CODF",   "MARF",  "UMS",  "COD",
        "CANT",   "PRET", "PVANZ",   "TVA",   "TIPOP",   "OPTIUNE", "PRETMP", "NRIES", "AGENT"};
    static const std::initializer_list<const char*> avExp2 = {
        "NRINIE", "DAT", "TIPDOCIE", "NFAC", "CLIENT",  "CODF",   "MARF", "UMS", "COD",
        "CANT",   "PRET", "PVANZ",   "TVA",  "TIPOP",   "OPTIUNE", "PRETMP", "NRIES"};
    static const std::initializer_list<const char*> clientServ1 = {
        "CLIENT", "COD",   "RCOMERT", "LOCALITATE", "STRADA",   "NR",
        "BL",     "SCARA", "AP",      "JUDETUL",    "CONTUL",   "BANCA",
        "AGENT",  "CODAGENT", "DATE_SUPLIMENTARE", "PRETMP", "NRIES"};
    static const std::initializer_list<const char*> clientServ2 = {
        "CLIENT", "COD",   "RCOMERT", "LOCALITATE", "STRADA", "NR",
        "BL",     "SCARA", "AP",      "JUDETUL",    "CONTUL", "BANCA",
        "AGENT",  "CODAGENT", "DATE_SUPLIMENTARE"};

    // FISA_SERV must stay the last entry, because EnterpriseUpdaterProfile drops the last table
    // before appending serviceTables, which bring their own FISA_SERV with the same fields.
    return {
        {"BANCA", book},
        {"BANCA-AN", yearStart},
        {"CASA", book},
        {"CASA-AN", yearStart},
        {"CLIENT", second ? client2 : client1},
        {"DATORII", {"DA", "NRFAC", "NRNIR", "FUR", "TOTPL", "REST", "PLATIT", "TPLAT", "CHITV"}},
        {"DECONTURI", {"NUMAR", "PERSOANA", "FUR", "DAT_DESC", "DAT_INC", "SUMA_PRIMITA",
                       "SUMA_NEDECONTATA", "CHITANTA", "STARE", "TIPOP"}},
        {"DOCIE", {"TIPDOCIE"}},
        {"DOCIN", {"tipdocin"}},
        {"ECHIPA", {"SEF", "DATE_SUPLIMENTARE"}},
        {"FURNIZOR", {"FUR", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA",
                      "DATE_SUPLIMENTARE"}},
        {"IESIRI", {"NRINIE", "DAT", "TIPDOCIE", "NFAC", "CLIENT", "CODF", "MARF", "UMS", "COD",
                    "CANT", "PRET", "PVANZ", "TVA", "TIPOP", "OPTIUNE", "PRETMP", "NRAVIZ", "AGENT"}},
        {"INCASARI", {"DA", "NRFAC", "NRNIR", "CLIENT", "TOTPL", "REST", "PLATIT", "TPLAT", "CHITV",
                      "AGENT"}},
        {"INTRARI", second ? intrari2 : intrari1},
        {"MARFA", {"DENUMIRE", "STOC", "PRET", "PRETV", "TVA", "DA", "UMS", "RAION", "PRETMP"}},
        {"MISC_INTERNA", second ? misc2 : misc1},
        {"RETETA", {"DENUMIRE", "RAION_RETETA", "TIPOP_RETETA", "MARFA", "CANT_MARFA",
                    "RAION_MARFA", "TIPOP_MARFA"}},
        {"TIPFISE", opTypes},
        {"TIPIE", docTypes},
        {"TIPIN", docTypes},
        {"TIPINCASARIBANCA", opTypes},
        {"TIPINCASARICASA", opTypes},
        {"TIPPLATIBANCA", opTypes},
        {"TIPPLATICASA", opTypes},
        {"TIPPLDEC", opTypes},
        {"TIPAV_EXP", opTypes},
        {"AV_EXP", second ? avExp2 : avExp1},
        {"COMPENSARI", {"DA", "PARTENERIN", "NRFACIN", "NRNIRIN", "VALOAREIN", "RESTANTAIN",
                        "PARTENERDA", "NRFACDA", "NRNIRDA", "VALOAREDA", "RESTANTADA", "COMP",
                        "CHITV", "TIPOP"}},
        {"TIPCOMP", opTypes},
        {"DATORII_EXT", {"NRFAC", "NRNIR", "ADNOTARI"}},
        {"INCASARI_EXT", {"NRFAC", "NRNIR", "ADNOTARI"}},
        {"TIPAV_PRIM", opTypes},
        {"AV_PRIM", {"NRINIE", "DAT", "TIPDOCIN", "NFAC", "FUR", "CODF", "MARF", "UMS", "COD",
                     "CANT", "PACHI", "PRETV", "PRETMP", "TVA", "TIPOP", "OPTIUNE", "NRINT"}},
        {"DOCIEAV", {"TIPDOCIE"}},
        {"ABONAT", {"CLIENT", "COD", "RCOMERT", "LOCALITATE", "STRADA", "NR", "BL", "SCARA", "AP",
                    "JUDETUL", "CONTUL", "BANCA", "AGENT", "CODAGENT", "DATE_SUPLIMENTARE"}},
        {"CONTRACT_SERV", contract},
        {"SERVICII", {"DENUMIRE", "PRETV", "TVA", "DA", "DATE_SUPLIMENTARE"}},
        {"CLIENT_SERV", second ? clientServ2 : clientServ1},
        {"FISA_SERV", contract},
    };
}

const QVector<TableFields>& serviceTables()
{
    // Built once, on the first call, and appended after the general tables only in the first
    // window's profile.
    static const QVector<TableFields> tables = {
        {"FISA_SERV", {"NR_CONTRACT", "DATTA", "CLIENT", "COD", "SERVICIU", "PRETV", "TVA",
                       "CANTITATE", "DATA_SC", "DATA_INC", "UL_DAT_FAC", "UR_DAT_FAC", "UL_FAC"}},
        {"AGENT", {"AGENT", "CODAGENT", "BI_SERIA", "BI_NR", "BI_ELIBERAT", "MIJ_TP", "NR_MIJ",
                   "DATE_SUPLIMENTARE"}},
        {"DEVIZ_COMP", {"NRDEVIZ", "DAT_MISC", "MARF", "UMS", "CANT", "PRETMP", "TVA", "INT_IES",
                        "TIPOP"}},
        {"DEVIZ_SERV", {"NRDEVIZ", "SERVICIU", "DATDESC", "DATMODIF", "ECHIPA", "CLIENT", "DOSAR",
                        "MARCA", "NR_CIRC", "PROPRIETAR", "CONTRACTANT", "INSPECTOR", "PVANZ",
                        "TVA", "DATFINAL", "DATINCHIDERE", "STARE", "TIPOP", "FACTURAT",
                        "FACTURA"}},
        {"STOC_MIN", {"DENUMIRE", "STOC_MIN"}},
        {"MARFA_DET", {"DENUMIRE", "DENUMIRE_DET", "COD"}},
    };
    return tables;
}

// Copy mode of a field in the first window: through NullToBlank unless copied directly.
CopyMode firstWindowMode(const QString& table, const char* field)
{
    const QString f = QString::fromLatin1(field);
    // Examples: CLIENT.DATE_SUPLIMENTARE is copied directly, while CLIENT_SERV.DATE_SUPLIMENTARE
    // goes through NullToBlank. CASA.FUR keeps its first 40 characters with nulls as blanks, while
    // BANCA.FUR only has nulls turned into blanks in this window.
    if (f == QLatin1String("DATE_SUPLIMENTARE") && table != QLatin1String("CLIENT_SERV"))
        return CopyMode::Direct;
    if (f == QLatin1String("ADNOTARI"))
        return CopyMode::Direct;
    if (f == QLatin1String("FUR") && table == QLatin1String("CASA"))
        return CopyMode::First40NullToBlank;
    return CopyMode::NullToBlank;
}

common::MigrationProfile enterpriseMigration()
{
    common::MigrationProfile m;
    m.liveFile = QStringLiteral("TIRBALONE.MDB");
    m.templateFile = QStringLiteral("TIRBALONE.MCO");
    m.copyFile = QStringLiteral("TIRBALONE.TMP");
    return m;
}

}  // namespace

UpdaterProfile EnterpriseUpdaterProfile(std::function<void(const QString& table)> progress)
{
    UpdaterProfile p;
    p.migration = enterpriseMigration();
    // Uses the first window's field set, with second set to false.
    QVector<TableFields> tables = enterpriseTables(false);
    tables.removeLast();  // FISA_SERV comes with the service tables
    tables += serviceTables();
    for (const TableFields& t : tables) {
        const QString name = QString::fromLatin1(t.table);
        QVector<common::FieldEntry> fields;
        for (const char* f : t.fields)
            fields.append({QString::fromLatin1(f), firstWindowMode(name, f)});
        p.migration.tables.append({name, fields, {}});
    }
    if (progress) {
        // The table names are captured in copy order, so the callback can map an index to its name
        // without keeping the profile.
        QStringList names;
        for (const common::TableEntry& t : p.migration.tables)
            names.append(t.table);
        // The table on which the work copy was last opened: every table whose live table
        // opened, copied or not.
        auto lastOpened = std::make_shared<QString>();
        // The callback relies on indices starting at 0 for each run: index 0 clears the name left
        // by an earlier migration. Every copied table is reported. If the final table is not
        // copied, the table on which the work copy was last opened is reported once: for example,
        // if only the last two tables are missing from the live database, the final call names the
        // table before them, provided it opened.
        p.migration.tableDone = [progress, names, lastOpened](int index,
                                                              common::TableCopyStatus status) {
            if (index == 0)
                lastOpened->clear();
            const QString& name = names.at(index);
            if (status != common::TableCopyStatus::MissingInLive)
                *lastOpened = name;
            if (status == common::TableCopyStatus::Copied)
                progress(name);
            else if (index == names.size() - 1)
                progress(*lastOpened);
        };
    }
    p.probe = {QStringLiteral("MARFA_DET"), QStringLiteral("DENUMIRE"), QStringLiteral("I")};
    p.messageTitle = QStringLiteral("GESTIUNE DE INTREPRINDERE");
    p.fileNameInMessage = QStringLiteral("tirbalone.mdb");
    p.setsTestDone = true;
    return p;
}

namespace {

UpdaterProfile makeSecond()
{
    UpdaterProfile p;
    p.migration = enterpriseMigration();
    for (const TableFields& t : enterpriseTables(true)) {
        const QString name = QString::fromLatin1(t.table);
        QVector<common::FieldEntry> fields;
        for (const char* f : t.fields) {
            // Only FUR of BANCA and CASA is cut to 40 characters. Every other field of the second
            // window is copied directly with no null-to-blank step, DATE_SUPLIMENTARE and ADNOTARI
            // included.
            const bool cut = qstrcmp(f, "FUR") == 0 &&
                             (name == QLatin1String("BANCA") || name == QLatin1String("CASA"));
            fields.append({QString::fromLatin1(f), cut ? CopyMode::First40 : CopyMode::Direct});
        }
        p.migration.tables.append({name, fields, {}});
    }
    p.probe = {QStringLiteral("IESIRI"), QStringLiteral("AGENT"), QStringLiteral("EXIG")};
    p.messageTitle = QStringLiteral("GESTIUNE DE INTREPRINDERE");
    p.fileNameInMessage = QStringLiteral("tirbalone.mdb");
    p.setsTestDone = true;
    // The sales agents filled on the migration copy, before it is compared and installed
    // (and alone on a database another window brought to this structure).
    p.migration.afterCopy.run = [](platform::Database& db) { FillSaleAgents(db); };
    p.migration.afterCopy.rewrites = {{QStringLiteral("IESIRI"), {QStringLiteral("AGENT")}}};
    // Whether the agent fill is still owed is decided on the live database, not on the migration
    // copy.
    p.afterStepOwed = [](platform::Database& live) { return SaleAgentsToFill(live); };
    return p;
}

}  // namespace

const UpdaterProfile& SecondEnterpriseUpdaterProfile()
{
    // Built once on the first call and shared. Unlike the first window's profile it takes no
    // progress callback, and makeSecond sets no tableDone.
    static const UpdaterProfile p = makeSecond();
    return p;
}

}  // namespace updater
