/*
 * Builds the updater window for the accounting database by filling a fixed layout for the shared
 * updater window: its caption, description, button caption and control rectangles. The layout is
 * paired with the accounting update profile, and the constructor calls finishBuilding once both
 * are in place.
 */
#include "updater/accounting/form7.h"

#include "updater/accounting/profiles.h"

namespace updater {

namespace {

UpdaterFormLayout layout7()
{
    UpdaterFormLayout l;
    l.objectName = "Form7";
    l.caption = QStringLiteral("update baza de date TALMER");
    // Each rectangle reads left, top, width, height, in the same unit as the client size. For
    // example, command2 at 6120 + 2040 = 8160 meets clientWidth.
    l.clientWidth = 8160;
    l.clientHeight = 2460;
    l.description = QStringLiteral(
        "   Acest update seteaza baza de date, pentru contabilitate ,in vedere introducerii unor "
        "noi facilitati (sintetice si analitice in perioada). \r\n"
        " Daca de unele din aceste facilitati beneficiati, aplicatia le va pastra, adica nu se "
        "pierde nimic. \r\n");
    l.text1 = {0, 0, 8055, 1215};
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

Form7::Form7(const QString& workingFolder, UpdaterState& state, QWidget* parent)
    : UpdaterForm(workingFolder, state, layout7(), AccountingUpdaterProfile(), parent)
{
    finishBuilding();
}

}  // namespace updater
