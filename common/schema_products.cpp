/*
 * Defines the three product databases as DatabaseDef values for CreateDatabaseFile. Each table is
 * given only as field names: table() asks columnType for each name's declared type, so a field
 * name has the same type in every table of every schema, and a name in none of its lists becomes
 * text. Shared field lists stand for tables with identical columns, and each schema is built on
 * the first call of its accessor and kept from then on.
 */
#include "common/schema_products.h"

#include <QByteArray>
#include <cstring>
#include <initializer_list>

namespace common {

namespace {

// Column kinds by field name: the product databases use one kind for a field name in
// every table that has it.
bool inList(const char* name, std::initializer_list<const char*> names)
{
    // Exact, case-sensitive comparison: "SOLD INITIAL" with its blank and "SOLD_INITIAL" are
    // different names, so both are listed, one for BANCA-AN and CASA-AN, the other for BANCA_AN
    // and CASA_AN.
    for (const char* n : names)
        if (std::strcmp(n, name) == 0)
            return true;
    return false;
}

// The lists are tried in order, DOUBLE, then LONG, DATETIME and memo, and anything else gets
// TEXT(255): "NRNIR" gives "LONG", "NRFAC" "TEXT(255)", "DA" "DATETIME". A name is never refused,
// so a new numeric or date field must be added to its list or it is created as text.
const char* columnType(const char* name)
{
    if (inList(name, {"DEBIT", "CREDIT", "SOLD", "TOTPL", "REST", "PLATIT", "SUMA_PRIMITA",
                      "SUMA_NEDECONTATA", "STOC", "PRET", "PRETA", "PRETV", "PRETMP", "TVA",
                      "PAMP", "CANT", "PACHI", "PVINZ", "PVANZ", "VALOARE", "COST", "CANT_MARFA",
                      "SOLD INITIAL", "SOLD_INITIAL", "VALOAREIN", "RESTANTAIN", "VALOAREDA",
                      "RESTANTADA", "COMP", "CANTITATE", "NUMARD1", "SUMA", "COMISION",
                      "COMISION_MAJ", "GR", "PU", "STOC_MIN"}))
        return "DOUBLE";
    // "LONG" holds none of the words SQLite looks for in a declared type, so these columns get
    // NUMERIC affinity, as the DATETIME ones below do.
    if (inList(name, {"ORDINEA", "NRNIR", "NNIR", "NRINIE", "NROP", "NUMAR", "NRFISA", "NRCRT",
                      "NRDEVIZ", "NUMARI1", "NR_CONTRACT", "NR_DISP", "POZ", "NRNIRIN",
                      "NRNIRDA", "NRIES", "NRINT", "NRAVIZ"}))
        return "LONG";
    if (inList(name, {"DAT", "DA", "DAC", "DATA", "DATTA", "DATDA", "DAT_DESC", "DAT_INC",
                      "DATDESC", "DATFINAL", "DATINCHIDERE", "DATMODIF", "DAT_MISC", "DATA1",
                      "DATA_SC", "DATA_INC", "UL_DAT_FAC", "UR_DAT_FAC", "TERMEN", "TERMEN_MAJ"}))
        return "DATETIME";
    // The word "TEXT" gives these memo columns text affinity; "MEMO" alone would give them NUMERIC
    // affinity.
    if (inList(name, {"DATE_SUPLIMENTARE", "ADNOTARI"}))
        return "MEMO TEXT";
    return "TEXT(255)";
}

// Columns follow the given order, each typed by columnType and without a default; a default or an
// extra column is set afterwards on the returned TableDef, as makeEnterprise does.
TableDef table(const char* name, std::initializer_list<const char*> fields)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    for (const char* f : fields)
        t.columns.append(ColumnDef{f, columnType(f)});
    return t;
}

// Changing one of these lists changes every table built from it: kBookFields the BANCA and CASA
// books of the commercial and enterprise schemas, kOperationTypeFields the TIP... operation
// tables, kDocumentTypeFields TIPIE and TIPIN, kReportFields both RAPOARTE tables.
const std::initializer_list<const char*> kBookFields = {"DAC",   "CHITANTA", "FUR", "DEBIT",
                                                        "CREDIT", "SOLD",    "ORDINEA", "TIPOP"};
const std::initializer_list<const char*> kOperationTypeFields = {"NROP", "DENUMIREA", "DVAL",
                                                                 "CVAL"};
const std::initializer_list<const char*> kDocumentTypeFields = {
    "NROP", "DENUMIREA", "DVAL", "CVAL", "DTVA", "CTVA", "DTOT", "CTOT", "CARACTERISTICA"};
const std::initializer_list<const char*> kReportFields = {"DATA1", "TEXT1",   "TEXT2",
                                                          "TEXT3", "NUMARI1", "NUMARD1"};

DatabaseDef makePawnShop()
{
    DatabaseDef def;
    def.templateName = QStringLiteral("ZOLPEN.MCO");
    // The CASA table here has its own field list (DATTA, EXPLICATII, ...) rather than kBookFields.
    def.tables = {
        table("ZOLPEN", {"NR_CONTRACT", "DATTA", "NUME", "ADRESA", "SUMA", "TERMEN", "COMISION",
                         "COMISION_MAJ", "TERMEN_MAJ", "TIP", "PLATIP"}),
        table("CASA", {"DATTA", "EXPLICATII", "DEBIT", "CREDIT", "SOLD", "ORDINEA"}),
        table("DISPOZITII", {"DATDA", "NR_DISP", "NR_CONTRACT", "NUME", "VALOARE", "TIP"}),
        table("MATERIALE", {"DATTA", "NR_CONTRACT", "BUN", "GR", "PU", "POZ"}),
    };
    return def;
}

DatabaseDef makeCommercial()
{
    DatabaseDef def;
    def.templateName = QStringLiteral("ZUMPTERA.MCO");
    // CLIENT here carries BI_SERIA through NR_MIJ, which the enterprise schema keeps only in its
    // AGENT table.
    def.tables = {
        table("BANCA", kBookFields),
        table("CASA", kBookFields),
        table("CLIENT", {"CLIENT", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA",
                         "AGENT", "CODAGENT", "BI_SERIA", "BI_NR", "BI_ELIBERAT", "MIJ_TP",
                         "NR_MIJ", "DATE_SUPLIMENTARE"}),
        table("DATORII", {"DA", "NRFAC", "NRNIR", "FUR", "TOTPL", "REST", "PLATIT", "TPLAT",
                          "CHITV"}),
        table("DECONTURI", {"NUMAR", "PERSOANA", "FUR", "DAT_DESC", "DAT_INC", "SUMA_PRIMITA",
                            "SUMA_NEDECONTATA", "CHITANTA", "STARE", "TIPOP"}),
        table("FURNIZOR", {"FUR", "CODF", "TVA", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL",
                           "BANCA", "DATE_SUPLIMENTARE"}),
        table("INCASARI", {"DA", "NRFAC", "NRNIR", "CLIENT", "TOTPL", "REST", "PLATIT", "TPLAT",
                           "CHITV"}),
        table("MARFA", {"DENUMIRE", "STOC", "PRET", "PRETA", "TVA", "DA", "UMS", "RAION", "PAMP",
                        "CODBARE"}),
        table("MARFAV", {"DENUMIRE", "PRET", "PRETA", "TVA", "DA", "UMS", "RAION"}),
        table("MISC_INTERNA", {"NRFISA", "DATDESC", "ECHIPA", "MARF", "UMS", "COD", "CANT",
                               "PRET", "TVA", "DATFINAL", "DATINCHIDERE", "STARE", "INT_IES",
                               "TIPOP"}),
        table("NIR", {"NNIR", "DAT", "NFAC", "FUR", "CODF", "MARF", "UMS", "COD", "CANT", "PACHI",
                      "TVA", "PVINZ", "STOC", "TIPOP", "TIPFUR"}),
        table("NIRIES", {"NNIR", "DAT", "NFAC", "CLIENT", "CODF", "MARF", "UMS", "COD", "CANT",
                         "PACHI", "TVA", "PVINZ", "PAMP", "STOC", "TIPOP"}),
        table("NIRIES_V", {"NNIR", "DAT", "RAION", "COD", "NFAC", "VALOARE", "TVA", "COST",
                           "TIPOPN", "TIPOPC"}),
        table("TIPFISE", kOperationTypeFields),
        table("TIPIE", kDocumentTypeFields),
        table("TIPIN", kDocumentTypeFields),
        table("TIPINCASARIBANCA", kOperationTypeFields),
        table("TIPINCASARICASA", kOperationTypeFields),
        table("TIPPLATIBANCA", kOperationTypeFields),
        table("TIPPLATICASA", kOperationTypeFields),
        table("TIPPLDEC", kOperationTypeFields),
        table("RETETA", {"DENUMIRE", "RAION_RETETA", "TIPOP_RETETA", "MARFA", "CANT_MARFA",
                         "RAION_MARFA", "TIPOP_MARFA", "RAION_VALORIC", "TIPOP_TRANSFER",
                         "TR_VALID"}),
        table("INTERN", {"NRCRT", "ASOCIAT", "TIP", "DATA"}),
        table("BANCA_AN", {"DENUMIRE", "DAC", "SOLD_INITIAL", "CONT"}),
        table("CASA_AN", {"DENUMIRE", "DAC", "SOLD_INITIAL", "CONT"}),
        table("RAPOARTE", kReportFields),
    };
    return def;
}

DatabaseDef makeEnterprise()
{
    DatabaseDef def;
    def.templateName = QStringLiteral("TIRBALONE.MCO");
    // clientServ is shared by ABONAT and, with two columns added, by CLIENT_SERV; contract is
    // shared whole by CONTRACT_SERV and FISA_SERV.
    const std::initializer_list<const char*> clientServ = {
        "CLIENT", "COD",    "RCOMERT", "LOCALITATE", "STRADA",   "NR",
        "BL",     "SCARA",  "AP",      "JUDETUL",    "CONTUL",   "BANCA",
        "AGENT",  "CODAGENT", "DATE_SUPLIMENTARE"};
    const std::initializer_list<const char*> contract = {
        "NR_CONTRACT", "DATTA",    "CLIENT",  "COD",        "SERVICIU",   "PRETV", "TVA",
        "CANTITATE",   "DATA_SC",  "DATA_INC", "UL_DAT_FAC", "UR_DAT_FAC", "UL_FAC"};
    // Built apart because its last column, AGENT, gets a default through columns.last(): a field
    // added after AGENT would take that default instead. The default text goes into the statement
    // as written after DEFAULT, quotes included.
    TableDef sales = table("IESIRI", {"NRINIE", "DAT", "TIPDOCIE", "NFAC", "CLIENT", "CODF",
                                      "MARF", "UMS", "COD", "CANT", "PRET", "PVANZ", "TVA",
                                      "TIPOP", "OPTIUNE", "PRETMP", "NRAVIZ", "AGENT"});
    // A sale line starts with the marker until its agent is filled in.
    sales.columns.last().defaultValue = "'\\/'";
    TableDef clientServTable = table("CLIENT_SERV", clientServ);
    // Typed through columnType, so PRETMP stays DOUBLE and NRIES LONG as in the other tables that
    // have them.
    clientServTable.columns.append(ColumnDef{"PRETMP", columnType("PRETMP")});
    clientServTable.columns.append(ColumnDef{"NRIES", columnType("NRIES")});
    // Table names with a hyphen and field names with a blank depend on CreateTableSql quoting
    // identifiers. These tables are BANCA-AN and CASA-AN with "SOLD INITIAL", not the commercial
    // schema's BANCA_AN and CASA_AN with SOLD_INITIAL.
    def.tables = {
        table("BANCA", kBookFields),
        table("BANCA-AN", {"DENUMIRE", "DAC", "SOLD INITIAL", "CONT"}),
        table("CASA", kBookFields),
        table("CASA-AN", {"DENUMIRE", "DAC", "SOLD INITIAL", "CONT"}),
        table("CLIENT", {"CLIENT", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA",
                         "DATE_SUPLIMENTARE", "AGENT", "CODAGENT", "TER_PLATA"}),
        table("DATORII", {"DA", "NRFAC", "NRNIR", "FUR", "TOTPL", "REST", "PLATIT", "TPLAT",
                          "CHITV"}),
        table("DECONTURI", {"NUMAR", "PERSOANA", "FUR", "DAT_DESC", "DAT_INC", "SUMA_PRIMITA",
                            "SUMA_NEDECONTATA", "CHITANTA", "STARE", "TIPOP"}),
        table("DOCIE", {"TIPDOCIE"}),
        table("DOCIN", {"tipdocin"}),
        table("ECHIPA", {"SEF", "DATE_SUPLIMENTARE"}),
        table("FURNIZOR", {"FUR", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA",
                           "DATE_SUPLIMENTARE"}),
        sales,
        table("INCASARI", {"DA", "NRFAC", "NRNIR", "CLIENT", "TOTPL", "REST", "PLATIT", "TPLAT",
                           "CHITV", "AGENT"}),
        table("INTRARI", {"NRINIE", "DAT", "TIPDOCIN", "NFAC", "FUR", "CODF", "MARF", "UMS",
                          "COD", "CANT", "PACHI", "PRETV", "TVA", "PRETMP", "TIPOP", "OPTIUNE",
                          "NRAVIZ"}),
        table("MARFA", {"DENUMIRE", "STOC", "PRET", "PRETV", "TVA", "DA", "UMS", "RAION",
                        "PRETMP"}),
        table("MISC_INTERNA", {"NRFISA", "DATDESC", "DATMODIF", "ECHIPA", "MARF", "UMS", "CANT",
                               "PRET", "PRETV", "PVANZ", "TVA", "DATFINAL", "DATINCHIDERE",
                               "STARE", "INT_IES", "TIPOP", "PRETMP"}),
        table("RETETA", {"DENUMIRE", "RAION_RETETA", "TIPOP_RETETA", "MARFA", "CANT_MARFA",
                         "RAION_MARFA", "TIPOP_MARFA"}),
        table("TIPFISE", kOperationTypeFields),
        table("TIPIE", kDocumentTypeFields),
        table("TIPIN", kDocumentTypeFields),
        table("TIPINCASARIBANCA", kOperationTypeFields),
        table("TIPINCASARICASA", kOperationTypeFields),
        table("TIPPLATIBANCA", kOperationTypeFields),
        table("TIPPLATICASA", kOperationTypeFields),
        table("TIPPLDEC", kOperationTypeFields),
        table("TIPAV_EXP", kOperationTypeFields),
        table("AV_EXP", {"NRINIE", "DAT", "TIPDOCIE", "NFAC", "CLIENT", "CODF", "MARF", "UMS",
                         "COD", "CANT", "PRET", "PVANZ", "TVA", "TIPOP", "OPTIUNE", "PRETMP",
                         "NRIES", "AGENT"}),
        table("COMPENSARI", {"DA", "PARTENERIN", "NRFACIN", "NRNIRIN", "VALOAREIN", "RESTANTAIN",
                             "PARTENERDA", "NRFACDA", "NRNIRDA", "VALOAREDA", "RESTANTADA",
                             "COMP", "CHITV", "TIPOP"}),
        table("TIPCOMP", kOperationTypeFields),
        table("DATORII_EXT", {"NRFAC", "NRNIR", "ADNOTARI"}),
        table("INCASARI_EXT", {"NRFAC", "NRNIR", "ADNOTARI"}),
        table("TIPAV_PRIM", kOperationTypeFields),
        table("AV_PRIM", {"NRINIE", "DAT", "TIPDOCIN", "NFAC", "FUR", "CODF", "MARF", "UMS",
                          "COD", "CANT", "PACHI", "PRETV", "PRETMP", "TVA", "TIPOP", "OPTIUNE",
                          "NRINT"}),
        table("DOCIEAV", {"TIPDOCIE"}),
        table("ABONAT", clientServ),
        table("CONTRACT_SERV", contract),
        table("SERVICII", {"DENUMIRE", "PRETV", "TVA", "DA", "DATE_SUPLIMENTARE"}),
        clientServTable,
        table("FISA_SERV", contract),
        table("AGENT", {"AGENT", "CODAGENT", "BI_SERIA", "BI_NR", "BI_ELIBERAT", "MIJ_TP",
                        "NR_MIJ", "DATE_SUPLIMENTARE"}),
        table("DEVIZ_COMP", {"NRDEVIZ", "DAT_MISC", "MARF", "UMS", "CANT", "PRETMP", "TVA",
                             "INT_IES", "TIPOP"}),
        table("DEVIZ_SERV", {"NRDEVIZ", "SERVICIU", "DATDESC", "DATMODIF", "ECHIPA", "CLIENT",
                             "DOSAR", "MARCA", "NR_CIRC", "PROPRIETAR", "CONTRACTANT",
                             "INSPECTOR", "PVANZ", "TVA", "DATFINAL", "DATINCHIDERE", "STARE",
                             "TIPOP", "FACTURAT", "FACTURA"}),
        table("STOC_MIN", {"DENUMIRE", "STOC_MIN"}),
        table("MARFA_DET", {"DENUMIRE", "DENUMIRE_DET", "COD"}),
        table("RAPOARTE", kReportFields),
    };
    return def;
}

}  // namespace

const DatabaseDef& PawnShopSchema()
{
    // The static is initialised once, on the first call (thread-safe under C++11 rules), and every
    // caller gets a const reference to that same object for the rest of the program.
    static const DatabaseDef def = makePawnShop();
    return def;
}

const DatabaseDef& CommercialSchema()
{
    static const DatabaseDef def = makeCommercial();
    return def;
}

const DatabaseDef& EnterpriseSchema()
{
    static const DatabaseDef def = makeEnterprise();
    return def;
}

}  // namespace common
