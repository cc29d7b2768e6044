/*
 * Builds the second enterprise-management window. It has the same caption and description as Form5
 * over a taller client area (5820 against 4740). The update button is cut to one line and the test
 * button is moved up, leaving the lower part free for the debt-check frame. Everything else comes
 * from DebtCheckForm, given the second enterprise profile and the enterprise debt check.
 */
#include "updater/enterprise/form51.h"

#include "updater/enterprise/enterprise_profiles.h"

namespace updater {

namespace {

UpdaterFormLayout layout51()
{
    UpdaterFormLayout l;
    l.objectName = "Form51";
    l.caption = QStringLiteral("update baza de date gestiune de intreprindere");
    l.clientWidth = 8160;
    l.clientHeight = 5820;
    l.description = QStringLiteral(
        "  Acest update seteaza baza de date, pentru gestiune de intreprindere,sa \r\n"
        "puteti obtinetine rapoarte pe agenti,avertizare la trecere la stoc \r\n"
        "negativ,inventar al stocului la \"pretul mediu ponderat de achizitie\" (metoda \r\n"
        "\"inventarul permanent la cost de achizitie\"),multicasa,multibanca, facturi \r\n"
        "personalizate, factura chitanta etc.\r\n"
        "  Totodata permite verificarea inscrierii si salvarii corecte a creditelor si \r\n"
        "creantelor.\r\n"
        "     Daca de unele din aceste facilitati beneficiati aplicatia le va pastra, adica \r\n"
        "nu se pierde nimic. \r\n");
    l.text1 = {0, 0, 8055, 2295};
    l.text1Points = 9.75;
    l.veche = {360, 2280, 2295, 345};
    l.noua = {2760, 2280, 2295, 345};
    l.command3 = {3000, 2640, 1335, 375};
    l.command3Caption = QStringLiteral("test");
    l.command1 = {120, 3000, 2055, 255};
    l.command2 = {6120, 5520, 2040, 255};  // ends at the right edge
    return l;
}

}  // namespace

// The first rectangle ends at 8055, like text1; the second starts at 120 and is 8040 wide, so it
// reaches the full client width of 8160.
Form51::Form51(const QString& workingFolder, UpdaterState& state, QWidget* parent)
    : DebtCheckForm(workingFolder, state, layout51(), SecondEnterpriseUpdaterProfile(),
                    EnterpriseDebtCheck(), {4920, 2640, 3135, 735}, {120, 3600, 8040, 1575}, parent)
{
}

}  // namespace updater
