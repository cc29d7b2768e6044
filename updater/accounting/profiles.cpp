/*
 * Builds the two update profiles that the accounting-side windows take, each once, as
 * function-local statics returned by reference. Fields turns a list of field names into copy
 * entries that all share one mode.
 */
#include "updater/accounting/profiles.h"

#include "updater/accounting/running_balance.h"

namespace updater {

QVector<common::FieldEntry> Fields(std::initializer_list<const char*> names, common::CopyMode mode)
{
    QVector<common::FieldEntry> fields;
    // Names are read as Latin-1 and kept in the order given.
    for (const char* n : names)
        fields.append({QString::fromLatin1(n), mode});
    return fields;
}

namespace {

UpdaterProfile makeAccounting()
{
    UpdaterProfile p;
    // The accounting copy list is taken whole from the common accounting profile. Its probe names
    // only a table, with no field or value.
    p.migration = common::AccountingProfile();
    p.probe = {QStringLiteral("TOTALIZARI"), {}, {}};
    p.messageTitle = QStringLiteral("VERIFICARE");
    p.fileNameInMessage = QStringLiteral("TALMER.mdb");
    p.silentInUse = true;
    p.unloadsAtEnd = true;
    return p;
}

UpdaterProfile makePawnShop()
{
    UpdaterProfile p;
    p.migration.liveFile = QStringLiteral("ZOLPEN.MDB");
    p.migration.templateFile = QStringLiteral("ZOLPEN.MCO");
    p.migration.copyFile = QStringLiteral("ZOLPEN.TMP");
    // Only CASA carries an after-step: once the copy is made, its SOLD and ORDINEA are rewritten
    // row by row as a plain running balance. The other three tables are only copied, field by
    // field.
    p.migration.tables = {
        {QStringLiteral("ZOLPEN"),
         Fields({"NR_CONTRACT", "DATTA", "NUME", "ADRESA", "SUMA", "TERMEN", "COMISION",
                 "COMISION_MAJ", "TERMEN_MAJ", "TIP", "PLATIP"}),
         {}},
        {QStringLiteral("CASA"), Fields({"datta", "explicatii", "debit", "credit"}),
         RunningBalanceStep(QStringLiteral("CASA"), BalanceForm::Plain)},
        {QStringLiteral("DISPOZITII"),
         Fields({"DATDA", "NR_DISP", "NR_CONTRACT", "NUME", "VALOARE", "TIP"}), {}},
        {QStringLiteral("MATERIALE"), Fields({"DATTA", "NR_CONTRACT", "BUN", "GR", "PU", "POZ"}), {}},
    };
    p.probe = {QStringLiteral("CASA"), QStringLiteral("ORDINEA"), QVariant(123)};
    p.messageTitle = QStringLiteral("VERIFICARE");
    p.fileNameInMessage = QStringLiteral("ZOLPEN.mdb");
    p.unloadsAtEnd = true;
    return p;
}

}  // namespace

const UpdaterProfile& AccountingUpdaterProfile()
{
    // Built on the first call and shared by every window after it, so the returned reference stays
    // valid to the end of the program.
    static const UpdaterProfile p = makeAccounting();
    return p;
}

const UpdaterProfile& PawnShopUpdaterProfile()
{
    static const UpdaterProfile p = makePawnShop();
    return p;
}

}  // namespace updater
