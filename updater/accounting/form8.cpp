/*
 * Builds the updater window for the pawn-shop database. It uses the same shared updater window and
 * the same button rows as Form7, with its own caption and description, and pairs them with the
 * pawn-shop update profile. finishBuilding runs last.
 */
#include "updater/accounting/form8.h"

#include "updater/accounting/profiles.h"

namespace updater {

namespace {

UpdaterFormLayout layout8()
{
    UpdaterFormLayout l;
    l.objectName = "Form8";
    l.caption = QStringLiteral("update baza de date ZOLPEN");
    l.clientWidth = 8160;
    l.clientHeight = 2460;
    l.description = QStringLiteral(
        "Acest update seteaza baza de date pentru amanet astfel incat sa permita plati partiale "
        "si calculul comisionului pe zile de amanet cand contractul nu a ajuns la termen, "
        "precum si o accelerare substantiala a rapoartelor.\r\n"
        "Optiunile vechi sunt pastrate in totalitate.\r\n"
        "Aplicatia contine mdulul de denominare!!! \r\n");
    // The description box starts 120 in, and 120 + 8040 = 8160, so it reaches clientWidth. Form7's
    // box, at 0 + 8055, stops short of it.
    l.text1 = {120, 0, 8040, 1215};  // ends at the right edge
    l.text1Points = 9.75;
    l.veche = {600, 1320, 2295, 345};
    l.noua = {3000, 1320, 2295, 345};
    l.command3 = {3240, 1680, 1335, 375};
    l.command3Caption = QStringLiteral("test");
    l.command1 = {360, 2040, 2055, 255};
    l.command2 = {6120, 2040, 2040, 255};  // ends at the right edge
    return l;
}

}  // namespace

Form8::Form8(const QString& workingFolder, UpdaterState& state, QWidget* parent)
    : UpdaterForm(workingFolder, state, layout8(), PawnShopUpdaterProfile(), parent)
{
    finishBuilding();
}

}  // namespace updater
