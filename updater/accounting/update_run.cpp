#include "updater/accounting/update_run.h"

#include "platform/db.h"
#include "platform/files.h"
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

bool ProbeFails(const QString& workingFolder, const QString& liveFile, const UpdateProbe& probe)
{
    const QString path = platform::pathIn(workingFolder, liveFile);
    if (!QFileInfo(path).isFile())
        return true;
    try {
        auto db = platform::Database::open(path);
        const QString table = db->tableName(probe.table);
        if (table.isEmpty())
            return true;
        if (probe.field.isEmpty())
            return false;
        platform::ColumnInfo column;
        bool found = false;
        for (const platform::ColumnInfo& c : db->columns(table)) {
            if (c.name.compare(probe.field, Qt::CaseInsensitive) == 0) {
                column = c;
                found = true;
                break;
            }
        }
        QVariant stored;
        if (!found || !platform::acceptValue(column, probe.value, stored))
            return true;
        // The new row must really be taken (a read-only file refuses it); it is rolled back.
        platform::Transaction transaction(*db);
        db->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?1)")
                        .arg(platform::quoteIdentifier(table), platform::quoteIdentifier(column.name)))
            .bind(1, stored)
            .run();
        return false;  // the transaction rolls back here
    } catch (const std::exception&) {
        return true;
    }
}

namespace {

bool AfterStepOwed(const QString& workingFolder, const UpdaterProfile& profile)
{
    if (!profile.afterStepOwed)
        return false;
    try {
        return profile.afterStepOwed(workingFolder);
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace

void TestUpdateNeeded(const QString& workingFolder, const UpdaterProfile& profile,
                      UpdaterState& state)
{
    state.updateNeeded = 0;
    if (profile.setsTestDone)
        state.testDone = 1;
    if (ProbeFails(workingFolder, profile.migration.liveFile, profile.probe) ||
        AfterStepOwed(workingFolder, profile))
        state.updateNeeded = 1;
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
    // again: only the after-step it still owes runs, alone, in one transaction.
    const bool structureCurrent =
        state.updateIsNeeded() && profile.migration.afterCopy &&
        !ProbeFails(workingFolder, profile.migration.liveFile, profile.probe);
    if (state.updateIsNeeded()) {
        // The migration, or the after-step alone; either changes everything or nothing.
        common::MigrationOutcome outcome = common::MigrationOutcome::Failed;
        QVector<common::RefusedValues> refused;
        QVector<common::RefusedValues> cut;
        try {
            outcome = structureCurrent
                          ? common::RunAfterStepAlone(workingFolder, profile.migration)
                          : common::RunMigration(workingFolder, profile.migration, &refused, &cut);
        } catch (const std::exception&) {
            outcome = common::MigrationOutcome::Failed;
        }
        if (outcome != common::MigrationOutcome::Replaced) {
            const bool replacementFailed = outcome == common::MigrationOutcome::InUse ||
                                           outcome == common::MigrationOutcome::LiveAbsent;
            if (!(replacementFailed && profile.silentInUse))
                platform::showMessage(common::MigrationMessage(outcome, refused), migrationTitle,
                                      platform::MessageIcon::Information);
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
