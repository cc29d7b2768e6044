#include "updater/commercial/form61.h"

#include "updater/commercial/commercial_profiles.h"

namespace updater {

namespace {

UpdaterFormLayout layout61()
{
    UpdaterFormLayout l;
    l.objectName = "Form61";
    l.caption = QStringLiteral("update baza de date gestiune comerciala");
    l.clientWidth = 8160;
    l.clientHeight = 5445;
    l.description = QStringLiteral(
        "     Acest update seteaza baza de date, pentru gestiune \r\n"
        "comerciala pentru a corespunde cerintelor actuale.\r\n"
        "Totodata permite verificarea inscrierii si salvarii corecte a \r\n"
        "creditelor si creantelor.\r\n"
        "     Daca de unele din aceste facilitati beneficiati aplicatia \r\n"
        "le va pastra, adica nu se pierde nimic. \r\n");
    l.text1 = {0, 0, 8055, 2295};
    l.text1Points = 13.5;
    l.veche = {360, 2280, 2295, 345};
    l.noua = {2760, 2280, 2295, 345};
    l.command3 = {3000, 2640, 1335, 375};
    l.command3Caption = QStringLiteral("test");
    l.command1 = {120, 3000, 2055, 255};
    l.command2 = {6000, 5040, 2055, 255};
    return l;
}

}  // namespace

// The debt-check frame starts right of the NOUA binding, whose right border its title
// would otherwise be drawn over, and ends with the description box.
Form61::Form61(const QString& workingFolder, UpdaterState& state, QWidget* parent)
    : DebtCheckForm(workingFolder, state, layout61(), SecondCommercialUpdaterProfile(),
                    CommercialDebtCheck(), {5100, 2520, 2955, 735}, {0, 3360, 8055, 1575}, parent)
{
}

}  // namespace updater
