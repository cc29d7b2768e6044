/*
 * Builds the migration profiles of the two commercial windows from one function, switched by
 * `second`. Tables are copied in the order they are added, BANCA and CASA first, each with a
 * rounded running-balance after-step. The first profile lists 25 tables. The second lists 23,
 * leaving out BANCA_AN, CASA_AN and some CLIENT and MARFA fields. Each profile is built once, in a
 * function-local static, on its first request.
 */
#include "updater/commercial/commercial_profiles.h"

#include "updater/accounting/profiles.h"
#include "updater/accounting/running_balance.h"

namespace updater {

namespace {

// The table list, its field lists and its after-steps are fixed here. `second` only removes tables
// or fields; it never adds any.
common::MigrationProfile commercialMigration(bool second)
{
    using common::TableEntry;
    // BANCA and CASA share this field list. SOLD and ORDINEA are absent because the after-step
    // rewrites them on the copy.
    const auto book = Fields({"DAC", "CHITANTA", "FUR", "DEBIT", "CREDIT", "TIPOP"});
    const auto operationTypes = Fields({"NROP", "DENUMIREA", "DVAL", "CVAL"});
    const auto documentTypes =
        Fields({"NROP", "DENUMIREA", "DVAL", "CVAL", "DTVA", "CTVA", "DTOT", "CTOT", "CARACTERISTICA"});
    const auto yearStart = Fields({"DENUMIRE", "DAC", "SOLD_INITIAL", "CONT"});

    common::MigrationProfile m;
    m.liveFile = QStringLiteral("ZUMP.MDB");
    m.templateFile = QStringLiteral("ZUMPTERA.MCO");
    m.copyFile = QStringLiteral("ZUMPTERA.TMP");
    // Appends to m by reference. An empty step means the table is only copied, with nothing run
    // afterwards.
    auto add = [&](const char* table, QVector<common::FieldEntry> fields,
                   common::AfterStep step = {}) {
        m.tables.append(TableEntry{QString::fromLatin1(table), std::move(fields), std::move(step)});
    };
    // Rounded: each SOLD is rounded to two decimals before it is stored and carried to the next
    // row.
    add("BANCA", book, RunningBalanceStep(QStringLiteral("BANCA"), BalanceForm::Rounded));
    add("CASA", book, RunningBalanceStep(QStringLiteral("CASA"), BalanceForm::Rounded));
    // The second window's CLIENT drops seven fields: AGENT, CODAGENT, BI_SERIA, BI_NR,
    // BI_ELIBERAT, MIJ_TP and NR_MIJ.
    if (second)
        add("CLIENT", Fields({"CLIENT", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA",
                              "DATE_SUPLIMENTARE"}));
    else
        add("CLIENT", Fields({"CLIENT", "CODF", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA",
                              "AGENT", "CODAGENT", "BI_SERIA", "BI_NR", "BI_ELIBERAT", "MIJ_TP",
                              "NR_MIJ", "DATE_SUPLIMENTARE"}));
    add("DATORII", Fields({"DA", "NRFAC", "NRNIR", "FUR", "TOTPL", "REST", "PLATIT", "TPLAT", "CHITV"}));
    add("DECONTURI", Fields({"NUMAR", "PERSOANA", "FUR", "DAT_DESC", "DAT_INC", "SUMA_PRIMITA",
                             "SUMA_NEDECONTATA", "CHITANTA", "STARE", "TIPOP"}));
    add("FURNIZOR", Fields({"FUR", "CODF", "TVA", "RCOMERT", "SEDIUL", "JUDETUL", "CONTUL", "BANCA",
                            "DATE_SUPLIMENTARE"}));
    add("INCASARI",
        Fields({"DA", "NRFAC", "NRNIR", "CLIENT", "TOTPL", "REST", "PLATIT", "TPLAT", "CHITV"}));
    // The second window's MARFA lacks only CODBARE.
    if (second)
        add("MARFA", Fields({"DENUMIRE", "STOC", "PRET", "PRETA", "TVA", "DA", "UMS", "RAION", "PAMP"}));
    else
        add("MARFA", Fields({"DENUMIRE", "STOC", "PRET", "PRETA", "TVA", "DA", "UMS", "RAION", "PAMP",
                             "CODBARE"}));
    add("MARFAV", Fields({"DENUMIRE", "PRET", "PRETA", "TVA", "DA", "UMS", "RAION"}));
    add("MISC_INTERNA", Fields({"NRFISA", "DATDESC", "ECHIPA", "MARF", "UMS", "COD", "CANT", "PRET",
                                "TVA", "DATFINAL", "DATINCHIDERE", "STARE", "INT_IES", "TIPOP"}));
    add("NIR", Fields({"NNIR", "DAT", "NFAC", "FUR", "CODF", "MARF", "UMS", "COD", "CANT", "PACHI",
                       "TVA", "PVINZ", "STOC", "TIPOP", "TIPFUR"}));
    add("NIRIES", Fields({"NNIR", "DAT", "NFAC", "CLIENT", "CODF", "MARF", "UMS", "COD", "CANT",
                          "PACHI", "TVA", "PVINZ", "PAMP", "STOC", "TIPOP"}));
    add("NIRIES_V", Fields({"NNIR", "DAT", "RAION", "COD", "NFAC", "VALOARE", "TVA", "COST", "TIPOPN",
                            "TIPOPC"}));
    // Six tables share operationTypes, and TIPIE and TIPIN share documentTypes.
    add("TIPFISE", operationTypes);
    add("TIPIE", documentTypes);
    add("TIPIN", documentTypes);
    add("TIPINCASARIBANCA", operationTypes);
    add("TIPINCASARICASA", operationTypes);
    add("TIPPLATIBANCA", operationTypes);
    add("TIPPLATICASA", operationTypes);
    add("TIPPLDEC", operationTypes);
    add("RETETA", Fields({"DENUMIRE", "RAION_RETETA", "TIPOP_RETETA", "MARFA", "CANT_MARFA",
                          "RAION_MARFA", "TIPOP_MARFA", "RAION_VALORIC", "TIPOP_TRANSFER", "TR_VALID"}));
    add("INTERN", Fields({"NRCRT", "ASOCIAT", "TIP", "DATA"}));
    // These two tables are also what the first profile's probe looks for. A database that has
    // BANCA_AN passes that probe.
    if (!second) {
        add("BANCA_AN", yearStart);
        add("CASA_AN", yearStart);
    }
    return m;
}

// Only the probe differs between the two profiles. The second profile checks a column's declared
// kind against a date text rather than just a table's presence. No afterStepOwed is set, so the
// test reads the probe alone.
UpdaterProfile makeProfile(bool second)
{
    UpdaterProfile p;
    p.migration = commercialMigration(second);
    if (second)
        p.probe = {QStringLiteral("RAPOARTE"), QStringLiteral("DATA1"), QStringLiteral("01-01-2005")};
    else
        p.probe = {QStringLiteral("BANCA_AN"), {}, {}};
    p.messageTitle = QStringLiteral("GESTIUNE COMERCIALA");
    // Only the needs-update message shows this name; the file itself is opened as m.liveFile.
    p.fileNameInMessage = QStringLiteral("ZUMP.mdb");
    // unloadsAtEnd stays false, so the window stays open after a completed update.
    p.setsTestDone = true;
    return p;
}

}  // namespace

// Built on the first call. The reference stays valid for the rest of the program.
const UpdaterProfile& CommercialUpdaterProfile()
{
    static const UpdaterProfile p = makeProfile(false);
    return p;
}

const UpdaterProfile& SecondCommercialUpdaterProfile()
{
    static const UpdaterProfile p = makeProfile(true);
    return p;
}

}  // namespace updater
