#include "accounting/startup/startup.h"

#include "accounting/startup/form1.h"
#include "accounting/startup/instance.h"
#include "common/company.h"
#include "common/installation.h"
#include "common/database_failure.h"
#include "platform/messages.h"

#include <QApplication>

namespace talmer {

Form1* startAccountingProgram(const QString& workingFolder, const QDate& today)
{
    // The program ends only when the main menu closes, not when the last visible window
    // closes (the main menu is hidden while one of its windows is up).
    QApplication::setQuitOnLastWindowClosed(false);

    // The program folder holds one version whole before any of its files is read.
    if (!common::settleInstallationAtStart(workingFolder))
        return nullptr;

    common::setCompany(common::readCompanySettings(workingFolder));

    if (!takeInstanceLock(workingFolder)) {
        platform::showMessage(
            QStringLiteral(
                "Aceasta aplicatie este activa in unul din task-uri.Daca acest lucru nu se vede in "
                "'taskbar' si dupa resetare nu se intampla nimic  resetati aplicatia cu ajutorul "
                "programului 'reset' aflat in directorul in care ruleaza aplicatia.Aceasta "
                "informatie este posibil sa apara si la iesiri 'fortate din program'"),
            QStringLiteral("ATENTIE MARE-PERICOL DE ALTERARE DATE"),
            platform::MessageIcon::Critical, platform::MessageButtons::Ok);
        return nullptr;
    }

    switch (makeDailyCopies(workingFolder, today)) {
    case DailyCopies::Made:
        break;
    case DailyCopies::DatabaseDamaged:
        platform::showMessage(QString::fromLatin1(kDamagedDatabaseText), platform::kAttentionTitle,
                              platform::MessageIcon::Critical);
        break;
    case DailyCopies::DatabaseInUse:
        // The copy has waited the busy timeout for the other program already: the start
        // ends now, as the main menu's test would end it after a second wait.
        endStartInUse(workingFolder);
        return nullptr;
    }

    auto* menu = new Form1(workingFolder);
    if (!menu->showFirst()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void endStartInUse(const QString& workingFolder)
{
    platform::showMessage(QString::fromLatin1(common::kNotExclusiveText), QStringLiteral("TALMER"),
                          platform::MessageIcon::Information, platform::MessageButtons::Ok);
    releaseInstanceLock(workingFolder);
}

bool StartAccountingProgram(const QString& workingFolder)
{
    return startAccountingProgram(workingFolder, QDate::currentDate()) != nullptr;
}

}  // namespace talmer
