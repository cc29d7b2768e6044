/*
 * Builds the first enterprise-management updater window on top of UpdaterForm, with a fixed
 * layout, the enterprise profile and one extra button. The base is constructed with a profile
 * whose progress callback is empty. The constructor then replaces profile_ with one whose
 * callbacks write onto the update button, so progress reaches its caption. finishBuilding() comes
 * last, after the profile and the extra button are in place. The extra button passes the same
 * folder and state to Form51 and hides this window.
 */
#include "updater/enterprise/form5.h"

#include "platform/access.h"
#include "platform/twips.h"
#include "updater/enterprise/enterprise_profiles.h"
#include "updater/enterprise/form51.h"

#include <QPushButton>

namespace updater {

// Strips only space characters, unlike QString::trimmed: "  BANCA " gives "BANCA-OK", and an empty
// name gives "-OK".
QString TableProgressCaption(const QString& table)
{
    QString name = table;
    while (name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name + QStringLiteral("-OK");
}

namespace {

UpdaterFormLayout layout5()
{
    UpdaterFormLayout l;
    l.objectName = "Form5";
    l.caption = QStringLiteral("update baza de date gestiune de intreprindere");
    l.clientWidth = 8160;
    l.clientHeight = 4740;
    l.description = QStringLiteral(
        "  Acest update seteaza baza de date, pentru gestiune de intreprindere,sa \r\n"
        "puteti obtine rapoarte pe agenti,avertizare la trecere la stoc \r\n"
        "negativ,inventar al stocului la \"pretul mediu ponderat de achizitie\" (metoda \r\n"
        "\"inventarul permanent la cost de achizitie\"),multicasa,multibanca, facturi \r\n"
        "personalizate, factura chitanta, operatii specifice service.\r\n"
        "  Totodata permite verificarea inscrierii si salvarii corecte a creditelor si \r\n"
        "creantelor.\r\n"
        "     Daca de unele din aceste facilitati beneficiati aplicatia le va pastra, adica \r\n"
        "nu se pierde nimic. \r\n");
    l.text1 = {0, 0, 8055, 2295};
    l.text1Points = 9.75;
    l.veche = {360, 2280, 2295, 345};
    l.noua = {2760, 2280, 2295, 345};
    l.command3 = {3480, 2880, 2055, 375};
    l.command3Caption = QStringLiteral("test");
    l.command1 = {120, 3480, 2055, 855};
    l.command2 = {6120, 4440, 2040, 255};  // ends at the right edge
    return l;
}

}  // namespace

Form5::Form5(const QString& workingFolder, UpdaterState& state, QWidget* parent)
    : UpdaterForm(workingFolder, state, layout5(), EnterpriseUpdaterProfile({}), parent)
{
    QPushButton* button = command1();
    // Replaces the profile given to the base, whose empty callback shows nothing. The lambda
    // captures the button pointer, so that button must exist for every call of the callback.
    profile_ = EnterpriseUpdaterProfile(
        [button](const QString& table) {
            platform::showCaptionNow(button, TableProgressCaption(table));
        });
    profile_.doneShown = [button] {
        platform::showCaptionNow(button, QStringLiteral("EXECUTA UPDATE-END"));
    };
    // The way on to the second window of the same database, the one with the debt check.
    auto* debtCheck = new QPushButton(QStringLiteral("VERIFICARE CREDITE-CREANTE"), this);
    debtCheck->setObjectName(QStringLiteral("Command4"));
    // The button starts at 3480 and is 4575 wide, so it ends at 8055, the right edge of text1.
    debtCheck->setGeometry(platform::twipsRect({3480, 3480, 4575, 375}));
    connect(debtCheck, &QPushButton::clicked, this, &Form5::openDebtCheck);
    finishBuilding();
}

Form51* Form5::openDebtCheck()
{
    // The updater's state goes with it; this window steps aside without closing, since
    // closing an updater window ends the program.
    auto* next = new Form51(folder(), state());
    // The new window deletes itself when it is closed, so the returned pointer is valid only until
    // then.
    next->setAttribute(Qt::WA_DeleteOnClose);
    next->show();
    hide();
    return next;
}

}  // namespace updater
