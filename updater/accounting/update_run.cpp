#include "updater/accounting/update_run.h"

#include "platform/db.h"
#include "platform/file_names.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace updater {

void UpdaterState::end() const
{
    if (endProgram)
        endProgram();
    else
        QCoreApplication::quit();
}

QString NeedsUpdateText(const QString& fileName)
{
    return QStringLiteral(
               "Aplicatia a detectat ca aveti nevoie de modificarea bazei de date.Pentru orice "
               "eventualitate va rog sa o salvati.Se numeste ") +
           fileName + QLatin1Char('.');
}

ProbeResult ReadProbe(const QString& workingFolder, const QString& liveFile,
                      const UpdateProbe& probe,
                      const std::function<bool(platform::Database&)>& owed)
{
    const QFileInfo file(platform::pathIn(workingFolder, liveFile));
    // No file, or an empty one, holds no database: the structure is not there.
    if (!file.isFile() || file.size() == 0)
        return ProbeResult::Fails;
    try {
        // Read-only: the test writes nothing, the journal mode of the file included. A view
        // of the table's name is not the table.
        auto db = platform::Database::open(file.filePath(), platform::Database::Mode::ReadOnly);
        const QList<platform::ColumnInfo> columns =
            db->columns(probe.table, platform::Database::Among::Tables);
        if (columns.isEmpty())
            return ProbeResult::Fails;  // no such table
        QVariant stored;
        if (!probe.field.isEmpty() &&
            !platform::columnTakes(columns, probe.field, probe.value, stored))
            return ProbeResult::Fails;
        if (!owed)
            return ProbeResult::Passes;
        // Whether the after-step is owed is read from the database too: a read that fails
        // tells nothing, never that the step is owed.
        try {
            return owed(*db) ? ProbeResult::Fails : ProbeResult::Passes;
        } catch (const platform::DbError& e) {
            return e.busy() ? ProbeResult::Busy : ProbeResult::Unreadable;
        }
    } catch (const platform::DbError& e) {
        // A file that is no database lacks the structure as a missing one does; a database
        // whose description cannot be read says nothing of it.
        if (e.busy())
            return ProbeResult::Busy;
        return e.notADatabase() ? ProbeResult::Fails : ProbeResult::Unreadable;
    } catch (const std::exception&) {
        return ProbeResult::Unreadable;
    }
}

void TestUpdateNeeded(const QString& workingFolder, const UpdaterProfile& profile,
                      UpdaterState& state)
{
    // The probe, then on the same connection the after-step the database may still owe.
    const ProbeResult found = ReadProbe(workingFolder, profile.migration.liveFile, profile.probe,
                                        profile.afterStepOwed);
    if (found == ProbeResult::Busy || found == ProbeResult::Unreadable) {
        platform::showMessage(QString::fromLatin1(found == ProbeResult::Busy
                                                      ? common::kNotExclusiveText
                                                      : common::kMigrationFailedText),
                              profile.messageTitle, platform::MessageIcon::Information);
        return;
    }
    state.updateNeeded = found == ProbeResult::Fails ? 1 : 0;
    if (profile.setsTestDone)
        state.testDone = 1;
    platform::showMessage(state.updateIsNeeded() ? NeedsUpdateText(profile.fileNameInMessage)
                                                 : QString::fromLatin1(kUpToDateText),
                          profile.messageTitle, platform::MessageIcon::Information);
}

UpdateResult ExecuteUpdate(const QString& workingFolder, const UpdaterProfile& profile,
                           UpdaterState& state)
{
    const QString migrationTitle = QStringLiteral("VERIFICARE");
    UpdateResult result = UpdateResult::NotRun;
    // A database that already has the structure (its probe passes now) is never migrated
    // again: only the after-step it still owes runs, alone, in one transaction. A database
    // another program holds tells nothing now: it is in use, and nothing is run. One that
    // cannot be read goes to the migration, which fails on its own first read of it.
    const ProbeResult atPress = state.updateIsNeeded() && profile.migration.afterCopy
                                    ? ReadProbe(workingFolder, profile.migration.liveFile, profile.probe)
                                    : ProbeResult::Fails;
    if (atPress == ProbeResult::Busy) {
        if (!profile.silentInUse)
            platform::showMessage(common::MigrationMessage(common::MigrationOutcome::InUse),
                                  migrationTitle, platform::MessageIcon::Information);
        return UpdateResult::Abandoned;
    }
    const bool structureCurrent = atPress == ProbeResult::Passes;
    if (state.updateIsNeeded()) {
        // The migration, or the after-step alone; either changes everything or nothing.
        common::MigrationOutcome outcome = common::MigrationOutcome::Failed;
        QVector<common::RefusedValues> refused;
        QVector<common::RefusedValues> cut;
        QStringList withoutPlace;
        try {
            outcome = structureCurrent
                          ? common::RunAfterStepAlone(workingFolder, profile.migration)
                          : common::RunMigration(workingFolder, profile.migration, &refused, &cut,
                                                 &withoutPlace);
        } catch (const std::exception&) {
            outcome = common::MigrationOutcome::Failed;
        }
        if (outcome != common::MigrationOutcome::Replaced) {
            const bool replacementFailed = outcome == common::MigrationOutcome::InUse ||
                                           outcome == common::MigrationOutcome::LiveAbsent;
            if (!(replacementFailed && profile.silentInUse))
                platform::showMessage(common::MigrationMessage(outcome, refused, {}, withoutPlace),
                                      migrationTitle, platform::MessageIcon::Information);
            return UpdateResult::Abandoned;
        }
        platform::showMessage(common::MigrationDoneText(cut), migrationTitle,
                              platform::MessageIcon::Information);
        if (profile.doneShown)
            profile.doneShown();
        result = UpdateResult::Completed;
    }
    platform::showMessage(state.updateIsNeeded() ? QString::fromLatin1(kAllOkText)
                                                 : QString::fromLatin1(kNoTestText),
                          profile.messageTitle, platform::MessageIcon::Information);
    state.updateNeeded = 0;
    return result;
}

}  // namespace updater
