/*
 * Gives the shared updater window the first commercial layout and the first commercial profile.
 * Form6 adds no controls of its own, so its constructor only calls finishBuilding. All positions
 * and sizes are in twips.
 */
#include "updater/commercial/form6.h"

#include "updater/commercial/commercial_profiles.h"

namespace updater {

namespace {

UpdaterFormLayout layout6()
{
    UpdaterFormLayout l;
    l.objectName = "Form6";
    l.caption = QStringLiteral("update baza de date gestiune comerciala");
    l.clientWidth = 8160;
    l.clientHeight = 3360;
    l.description = QStringLiteral(
        "     Acest update seteaza baza de date, pentru gestiune \r\n"
        "comerciala pentru a corespunde cerintelor actuale.\r\n"
        "     Daca de unele din aceste facilitati beneficiati aplicatia \r\n"
        "le va pastra, adica nu se pierde nimic. \r\n");
    l.text1 = {0, 0, 8055, 2295};
    l.text1Points = 13.5;
    l.veche = {360, 2280, 2295, 345};
    l.noua = {2760, 2280, 2295, 345};
    l.command3 = {5400, 2280, 2175, 615};
    l.command3Caption = QStringLiteral("TEST");
    l.command1 = {120, 3000, 2055, 255};
    l.command2 = {5520, 3000, 2055, 255};
    // Draws "TEST" large and green, unlike Form61's small "test" button.
    l.greenTestButton = true;
    return l;
}

}  // namespace

// finishBuilding comes after the base constructor, which has created every control Form6 has.
Form6::Form6(const QString& workingFolder, UpdaterState& state, QWidget* parent)
    : UpdaterForm(workingFolder, state, layout6(), CommercialUpdaterProfile(), parent)
{
    finishBuilding();
}

}  // namespace updater
