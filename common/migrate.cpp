#include "common/migrate.h"

#include "common/migrate_compare.h"
#include "common/migrate_parts.h"
#include "common/months.h"
#include "common/schema.h"
#include "platform/db.h"
#include "platform/db_copy.h"
#include "platform/file_names.h"
#include "platform/filelock.h"
#include "platform/messages.h"

#include <QFileInfo>
#include <optional>

namespace common {

using migrate_parts::namedIn;
using migrate_parts::rewrittenBy;
using platform::findColumn;

bool TemplateHoldsDefinition(platform::Database& templ, const DatabaseDef& def)
{
    for (const TableDef& table : def.tables) {
        const QList<platform::ColumnInfo> columns = templ.columns(table.name);
        if (columns.isEmpty())
            return false;
        for (const ColumnDef& column : table.columns)
            if (findColumn(columns, QString::fromLatin1(column.name)) < 0)
                return false;
    }
    return true;
}

bool TemplateHoldsDefinition(const QString& path, const DatabaseDef& def)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        auto templ = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        return TemplateHoldsDefinition(*templ, def);
    } catch (const platform::DbError&) {
        return false;
    }
}

namespace {

// The tables of a database in name order (SQLite's own left out).
QStringList tablesOf(platform::Database& db)
{
    QStringList tables;
    platform::Statement list = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY name"));
    while (list.step())
        tables.append(list.text(0));
    return tables;
}

// Whether a column of a table holds something: a value that is not null and not a text
// of blanks only.
bool columnHoldsData(platform::Database& db, const QString& table, const QString& column)
{
    const QString c = platform::quoteIdentifier(column);
    platform::Statement probe = db.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL AND "
                       "(typeof(%2) <> 'text' OR trim(%2, ' ') <> '') LIMIT 1")
            .arg(platform::quoteIdentifier(table), c));
    return probe.step();
}

// The tables and columns of the live database that hold data and have no place in the
// template (no table of the same name, no column of the same name in it): each table as
// the live database spells it, in name order, each column as "TABLE.FIELD". Empty when
// the template takes every one.
QStringList placesLacking(platform::Database& live, platform::Database& templ)
{
    QStringList lacking;
    for (const QString& table : tablesOf(live)) {
        const QString inTemplate = templ.tableName(table);
        if (inTemplate.isEmpty()) {
            if (live.count(table) > 0)
                lacking.append(table);
            continue;
        }
        const QList<platform::ColumnInfo> templateColumns = templ.columns(inTemplate);
        for (const platform::ColumnInfo& column : live.columns(table))
            if (findColumn(templateColumns, column.name) < 0 &&
                columnHoldsData(live, table, column.name))
                lacking.append(table + QLatin1Char('.') + column.name);
    }
    return lacking;
}

// What a copy of a database came to, as the migration's outcome: none when it was made.
std::optional<MigrationOutcome> outcomeOf(platform::DatabaseCopy copy)
{
    switch (copy) {
    case platform::DatabaseCopy::Done:
        return std::nullopt;
    case platform::DatabaseCopy::Busy:
        return MigrationOutcome::InUse;
    case platform::DatabaseCopy::Failed:
        break;
    }
    return MigrationOutcome::Failed;
}

std::optional<MigrationOutcome> outcomeOf(const platform::DbError& e,
                                          MigrationOutcome otherwise = MigrationOutcome::Failed)
{
    return e.busy() ? MigrationOutcome::InUse : otherwise;
}

// The live database held from its first read until its new contents are in place: the
// exclusive file lock keeps the suite's programs out, the write transaction of the live
// connection every other writer (opening it rolls back a hot journal first).
struct LiveHold {
    std::unique_ptr<platform::FileLock> lock;
    std::unique_ptr<platform::Database> db;
};

std::optional<MigrationOutcome> holdLive(const QString& path, LiveHold& hold)
{
    if (!QFileInfo(path).isFile())
        return MigrationOutcome::LiveAbsent;
    hold.lock = std::make_unique<platform::FileLock>(path, platform::FileLock::Kind::Exclusive);
    if (!hold.lock->held())
        return hold.lock->busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
    try {
        hold.db = platform::Database::openLocked(path, *hold.lock);
        hold.db->exec(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const platform::DbError& e) {
        // Held by another program, or a file that cannot be read as a database.
        return outcomeOf(e);
    }
    return std::nullopt;
}

// The template must hold every table of the copy list that the live database holds,
// every table the program works on, and a place for every table and column of the live
// database that holds data: what it lacks would be lost. The tables and columns holding
// data that it has no place for go into `withoutPlace`, so that the refusal can name them.
std::optional<MigrationOutcome> templateRefusal(platform::Database& live, platform::Database& templ,
                                                const MigrationProfile& profile,
                                                QStringList& withoutPlace)
{
    try {
        bool lacks = false;
        for (const TableEntry& entry : profile.tables)
            if (live.hasTable(entry.table) && !templ.hasTable(entry.table))
                lacks = true;
        if (profile.definition && !TemplateHoldsDefinition(templ, *profile.definition))
            lacks = true;
        withoutPlace = placesLacking(live, templ);
        if (lacks || !withoutPlace.isEmpty())
            return MigrationOutcome::TemplateMissing;
    } catch (const platform::DbError& e) {
        withoutPlace.clear();
        return outcomeOf(e);
    }
    return std::nullopt;
}

// A fresh migration copy of the template: a leftover of an earlier run goes first with
// its journal, which would otherwise be rolled back into the new copy.
std::optional<MigrationOutcome> freshCopy(platform::Database& templ, const QString& copyPath)
{
    {
        platform::FileLock copyLock(copyPath, platform::FileLock::Kind::Exclusive);
        if (!copyLock.held())
            return copyLock.busy() ? MigrationOutcome::InUse : MigrationOutcome::Failed;
        if (!platform::removeDatabaseFile(copyPath))
            return MigrationOutcome::Failed;
    }
    return outcomeOf(platform::copyDatabase(templ, copyPath));
}

struct FilledCopy {
    QVector<TableCopyResult> tables;
    QVector<QStringList> rewritten;  // per table: the columns after-steps write anew
    int onBothSides = 0;
    QVector<RefusedValues> cut;
};

// Every table of the copy list, then every other live table the template has, copied into
// the migration copy, each list table's after-step right after its rows, the profile's
// own after-step last. Throws when a copy or a step fails.
FilledCopy fillCopy(platform::Database& live, platform::Database& copy,
                    const MigrationProfile& profile)
{
    FilledCopy filled;
    auto add = [&](const TableEntry& entry) -> const TableCopyResult& {
        filled.tables.append(CopyTable(live, copy, entry));
        const TableCopyResult& r = filled.tables.last();
        QStringList rewritten = rewrittenBy(profile.afterCopy, entry.table);
        for (const TableEntry& other : profile.tables)
            rewritten += rewrittenBy(other.afterCopy, entry.table);
        filled.rewritten.append(rewritten);
        filled.cut += r.cut;
        if (r.status == TableCopyStatus::Copied || r.status == TableCopyStatus::EmptyInLive)
            ++filled.onBothSides;
        return r;
    };
    QStringList listed;
    for (int index = 0; index < profile.tables.size(); ++index) {
        const TableEntry& entry = profile.tables[index];
        listed.append(entry.table);
        const TableCopyStatus status = add(entry).status;
        if (status == TableCopyStatus::Copied && entry.afterCopy)
            entry.afterCopy.run(copy);
        if (profile.tableDone)
            profile.tableDone(index, status);
    }
    for (const QString& table : tablesOf(live))
        if (!namedIn(listed, table) && copy.hasTable(table))
            add(TableEntry{table, {}, {}});
    if (profile.afterCopy)
        profile.afterCopy.run(copy);
    return filled;
}

}  // namespace

MigrationOutcome RunMigration(const QString& workingFolder, const MigrationProfile& profile,
                              QVector<RefusedValues>* refusedOut, QVector<RefusedValues>* cutOut,
                              QStringList* withoutPlaceOut)
{
    const QString livePath = platform::pathIn(workingFolder, profile.liveFile);
    const QString templatePath = platform::pathIn(workingFolder, profile.templateFile);
    const QString copyPath = platform::pathIn(workingFolder, profile.copyFile);
    if (!QFileInfo(templatePath).isFile())
        return MigrationOutcome::TemplateMissing;

    // 1. The live database held; the template checked and copied afresh.
    LiveHold live;
    if (const auto stop = holdLive(livePath, live))
        return *stop;
    try {
        auto templ = platform::Database::open(templatePath, platform::Database::Mode::ReadOnly);
        QStringList withoutPlace;
        if (const auto stop = templateRefusal(*live.db, *templ, profile, withoutPlace)) {
            if (withoutPlaceOut)
                *withoutPlaceOut = withoutPlace;
            return *stop;
        }
        if (const auto stop = freshCopy(*templ, copyPath))
            return *stop;
    } catch (const platform::DbError& e) {
        // A template held by another program, or one that is no database.
        return *outcomeOf(e, MigrationOutcome::TemplateMissing);
    }

    // 2. The copy filled, its after-steps run, and compared with the live database.
    FilledCopy filled;
    QVector<RefusedValues> refused;
    std::unique_ptr<platform::Database> copy;
    try {
        copy = platform::Database::open(copyPath);
        filled = fillCopy(*live.db, *copy, profile);
        for (int t = 0; t < filled.tables.size(); ++t)
            refused += CompareCopiedTable(*live.db, *copy, filled.tables[t], filled.rewritten[t]);
    } catch (const std::exception&) {
        return MigrationOutcome::Failed;
    }
    if (!refused.isEmpty()) {
        if (refusedOut)
            *refusedOut = refused;
        return MigrationOutcome::ValuesRefused;
    }
    // A copy into which no table could be copied would only lose the live database.
    if (filled.onBothSides == 0 && !profile.tables.isEmpty())
        return MigrationOutcome::NothingCopied;

    // 3. The copy's contents into the live database itself, in one journalled transaction
    // of it: a failure (a full disk) or a kill leaves the live database as it was.
    if (const auto stop = outcomeOf(platform::replaceDatabase(*live.db, *copy)))
        return *stop;
    if (cutOut)
        *cutOut = filled.cut;
    return MigrationOutcome::Replaced;
}

MigrationOutcome RunAfterStepAlone(const QString& workingFolder, const MigrationProfile& profile)
{
    LiveHold live;
    if (const auto stop = holdLive(platform::pathIn(workingFolder, profile.liveFile), live))
        return *stop;
    try {
        if (profile.afterCopy)
            profile.afterCopy.run(*live.db);
        live.db->exec(QStringLiteral("COMMIT"));
    } catch (const platform::DbError& e) {
        return *outcomeOf(e);
    } catch (const std::exception&) {
        return MigrationOutcome::Failed;
    }
    return MigrationOutcome::Replaced;
}

bool MigrateDatabase(const QString& workingFolder, const MigrationProfile& profile)
{
    MigrationOutcome outcome = MigrationOutcome::Failed;
    QVector<RefusedValues> refused;
    QVector<RefusedValues> cut;
    QStringList withoutPlace;
    try {
        outcome = RunMigration(workingFolder, profile, &refused, &cut, &withoutPlace);
    } catch (const std::exception&) {
        outcome = MigrationOutcome::Failed;
    }
    platform::showMessage(MigrationMessage(outcome, refused, cut, withoutPlace), profile.messageTitle,
                          platform::MessageIcon::Information);
    return outcome == MigrationOutcome::Replaced;
}

namespace {

MigrationProfile makeAccountingProfile()
{
    auto direct = [](std::initializer_list<const char*> names) {
        QVector<FieldEntry> fields;
        for (const char* n : names)
            fields.append({QString::fromLatin1(n), CopyMode::Direct});
        return fields;
    };
    const QVector<FieldEntry> journal = direct({"DAT", "DOC", "EXPLIC", "CONTD", "CONTC", "SUME"});
    const QVector<FieldEntry> balance = direct({"CONT", "IND", "INC", "RUD", "RUC"});

    MigrationProfile p;
    p.liveFile = QStringLiteral("TALMER.MDB");
    p.templateFile = QStringLiteral("TALMER.MCO");
    p.copyFile = QStringLiteral("TALMER.TMP");
    p.tables.append({QStringLiteral("ARHIVA"), journal, {}});
    p.tables.append({QStringLiteral("BALANTA"), direct({"DAT", "BALANTA"}), {}});
    p.tables.append({QStringLiteral("INCHIDERE TIP"), direct({"DENUMIRE", "INCHIDERE"}), {}});
    p.tables.append({QStringLiteral("NOTE TIP"), direct({"DENUMIRE", "NOTATIP"}), {}});
    for (int m = 1; m <= 12; ++m)
        p.tables.append({monthAt(m).balanceTable(), balance, {}});
    for (int m = 1; m <= 12; ++m)
        p.tables.append({monthAt(m).journalTable(), journal, {}});
    p.tables.append({QStringLiteral("TOTALIZARI"), direct({"CONT", "DENUMIRE"}), {}});
    p.definition = &AccountingSchema();
    return p;
}

}  // namespace

const MigrationProfile& AccountingProfile()
{
    static const MigrationProfile profile = makeAccountingProfile();
    return profile;
}

}  // namespace common
