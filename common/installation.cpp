/*
 * Settles a program folder at start by running the file-replacement recovery on its INSTALARE.LST.
 * A folder with nothing to recover, or one recovered now, lets the program start. An installation
 * still running there (Busy), or one that could be neither finished nor undone (Failed), shows a
 * critical message and stops the start.
 */
#include "common/installation.h"

#include "platform/file_names.h"
#include "platform/messages.h"

namespace common {

platform::RecoveryResult recoverInstallation(const QString& folder)
{
    return platform::recoverFileReplacement(
        platform::pathIn(folder, QString::fromLatin1(kInstallListFile)));
}

bool settleInstallationAtStart(const QString& folder)
{
    switch (recoverInstallation(folder)) {
    case platform::RecoveryResult::Nothing:
    case platform::RecoveryResult::Recovered:
        return true;
    case platform::RecoveryResult::Busy:
        platform::showMessage(
            QStringLiteral("In acest folder se instaleaza acum o actualizare a programului. "
                           "Porniti programul dupa terminarea ei."),
            platform::kAttentionTitle, platform::MessageIcon::Critical);
        return false;
    // Failed leaves the switch for the message below, which names the list file left in the
    // folder.
    case platform::RecoveryResult::Failed:
        break;
    }
    platform::showMessage(
        QStringLiteral("O actualizare a programului a fost intrerupta in acest folder si nu a putut "
                       "fi terminata sau anulata (") +
            QString::fromLatin1(kInstallListFile) +
            QStringLiteral("). Programul nu poate porni. Contactati producatorul."),
        platform::kAttentionTitle, platform::MessageIcon::Critical);
    return false;
}

}  // namespace common
