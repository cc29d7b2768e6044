/*
 * Turns a migration's outcome into the text shown to the user. MigrationMessage picks a builder
 * for the outcome or a fixed text. Each builder starts from a fixed message and adds one line per
 * refused or cut value, or per table or column without a place.
 */
#include "common/migrate_messages.h"

#include "common/migrate.h"
#include "platform/db.h"

namespace common {

QString RefusedValuesText(const QVector<RefusedValues>& refused)
{
    QString text = QString::fromLatin1(kRefusedValuesHead);
    for (const RefusedValues& r : refused) {
        // An empty field marks a refused row rather than a value, so it reads "TABLE: n randuri"
        // instead of "TABLE.FIELD: n".
        if (r.field.isEmpty())
            text += QStringLiteral("\n%1: %2 randuri").arg(r.table, QString::number(r.count));
        else
            text += QStringLiteral("\n%1.%2: %3").arg(r.table, r.field, QString::number(r.count));
    }
    // The tail stands on its own line after the last count, or straight after the head when
    // `refused` is empty.
    return text + QLatin1Char('\n') + QString::fromLatin1(kRefusedValuesTail);
}

QString MissingFileText(const QStringList& withoutPlace)
{
    QString text = QString::fromLatin1(kMissingFileText);
    // With no names, the plain missing-file text stands alone, without the head.
    if (withoutPlace.isEmpty())
        return text;
    return text + QLatin1Char('\n') + QString::fromLatin1(kWithoutPlaceHead) + QLatin1Char('\n') +
           withoutPlace.join(QLatin1Char('\n'));
}

QString MigrationDoneText(const QVector<RefusedValues>& cut)
{
    QString text = QString::fromLatin1(kMigrationDoneText);
    // With nothing cut, the done text stands alone, without the cut-texts head.
    if (cut.isEmpty())
        return text;
    text += QLatin1Char('\n') + QString::fromLatin1(kCutTextsHead);
    for (const RefusedValues& c : cut)
        text += QStringLiteral("\n%1.%2: %3").arg(c.table, c.field, QString::number(c.count));
    return text;
}

QString MigrationMessage(MigrationOutcome outcome, const QVector<RefusedValues>& refused,
                         const QVector<RefusedValues>& cut, const QStringList& withoutPlace)
{
    switch (outcome) {
    case MigrationOutcome::ValuesRefused:
        return RefusedValuesText(refused);
    case MigrationOutcome::Replaced:
        return MigrationDoneText(cut);
    case MigrationOutcome::TemplateMissing:
        return MissingFileText(withoutPlace);
    case MigrationOutcome::InUse:
    case MigrationOutcome::LiveAbsent:  // a live database that is not there cannot be replaced
        return QString::fromLatin1(kNotExclusiveText);
    case MigrationOutcome::NothingCopied:
    case MigrationOutcome::Failed:
        break;
    }
    // Reached by NothingCopied, by Failed, and by any value the switch does not name.
    return QString::fromLatin1(kMigrationFailedText);
}

}  // namespace common
