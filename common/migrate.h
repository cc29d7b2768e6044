// Bringing a database to the structure of its template: a fresh copy of the template
// (the migration copy) receives, table by table and field by field, the rows of the
// tables of a copy list, and then takes the place of the live database.
//
// Everything that varies from one database to another is a MigrationProfile, plain data:
// the three file names, the ordered copy list with a copy mode for every field, and
// optional after-copy steps.
//
// Here the migration's steps; the copy of a table in migrate_copy.h, its comparison with
// the live database in migrate_compare.h, the messages in migrate_messages.h.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "common/migrate_messages.h"
#include "platform/db.h"

namespace common {

struct DatabaseDef;

// How one table of the copy list fared.
enum class TableCopyStatus { Copied, MissingInLive, MissingInCopy, EmptyInLive };

// What the new row's field receives from the old row's field of the same name.
enum class CopyMode {
    Direct,              // the old value unchanged, null included
    NullToBlank,         // a null becomes a single blank " "; anything else unchanged
    First40,             // text cut to its first 40 characters; a null stays null
    First40NullToBlank,  // cut to 40 characters, then a null becomes " "
};

struct FieldEntry {
    QString name;
    CopyMode mode = CopyMode::Direct;
};

// Columns of a table that an after-step writes anew (a running balance, a filled agent):
// the migration does not carry their live values unless the copy list names them, and
// does not compare them with the live ones.
struct RewrittenColumns {
    QString table;
    QStringList columns;
};

// Work of the profile's owner on the migration copy once rows were copied into it. It runs
// inside the migration's hold of the live database, before the copy is compared with the
// live database and installed. A step that throws fails the migration: nothing is replaced.
// A step settles its own rows: the running balance keeps a row it cannot store as it was
// and goes on with the next one.
struct AfterStep {
    std::function<void(platform::Database& db)> run;
    QVector<RewrittenColumns> rewrites;
    explicit operator bool() const { return bool(run); }
};

struct TableEntry {
    QString table;  // names the table in both databases (matched without regard to case)
    QVector<FieldEntry> fields;
    AfterStep afterCopy;  // optional; runs only when the table's live rows were copied
};

struct MigrationProfile {
    QString liveFile;      // e.g. "TALMER.MDB"
    QString templateFile;  // e.g. "TALMER.MCO"
    QString copyFile;      // e.g. "TALMER.TMP"
    QVector<TableEntry> tables;
    // Optional: the database the program works on. The template must then hold every one
    // of its tables and columns, those outside the copy list included (the program's work
    // tables).
    const DatabaseDef* definition = nullptr;
    QString messageTitle = QStringLiteral("VERIFICARE");
    // Optional: runs once every table is copied (after the tables' own steps).
    AfterStep afterCopy;
    // Optional: told after every table of the copy list (its index in `tables`) how its
    // copy fared, once any after-copy step has run.
    std::function<void(int index, TableCopyStatus status)> tableDone;
};

// Values of one field of a table that no form of the new column could take; with `field`
// empty, rows of the table that the new table refused whole (NOT NULL, UNIQUE ...).
struct RefusedValues {
    QString table;  // as the copy list names it
    QString field;  // as the new table spells it; empty for refused rows
    qint64 count = 0;
};

// Whether `templ` holds every table of `def` with every one of its columns: a template
// that a refresh or a reset can put in place of the database `def` describes. One check
// for both.
bool TemplateHoldsDefinition(platform::Database& templ, const DatabaseDef& def);
// The same for the file at `path`; false when it is missing or no database.
bool TemplateHoldsDefinition(const QString& path, const DatabaseDef& def);

enum class MigrationOutcome {
    Replaced,           // the live database now holds the migration copy
    TemplateMissing,    // the template cannot be read, or lacks a table or a column of the
                        // live database that holds data, a table of the copy list that the
                        // live database holds, or a table of the profile's definition;
                        // nothing was changed
    LiveAbsent,         // there is no live database to replace: the replacement fails
    NothingCopied,      // no table of the copy list stands on both sides: nothing replaced
    InUse,              // the live database (or the old migration copy) is held by another
    Failed,             // the live database cannot be read, or a copy could not be written;
                        // the live database is unchanged
    ValuesRefused,      // live values or rows the migration copy does not hold as they
                        // are (a column that would change them, a table that refuses or
                        // drops rows): nothing replaced
};

// The migration without messages. From its first read of the live database until the
// new contents are in place it holds the database's exclusive file lock and a write
// transaction on it, so that no other program commits meanwhile. The migration copy is
// made afresh from the template (a leftover copy and its journals removed first). A
// template is refused (TemplateMissing) when it lacks a table of the copy list that the
// live database holds, a table of the profile's definition, or a table or column that
// holds data in the live database (its values would have no place). The copy then
// receives the tables of the copy list and every other live table the template has, and
// the after-steps run on it. Before it replaces anything the copy is compared with the
// live database (CompareCopiedTable): a live value or row it does not hold as it is
// refuses the migration (ValuesRefused; the values per table and field, and the rows per
// table, in `refused` when given). The live database then receives the copy's contents
// through SQLite in one transaction, never deleted first.
// Texts cut on the way are counted in `cut` (when given) once the database is replaced.
// A template refused for live data without a place names, in `withoutPlace` (when given),
// each live table ("TABLE", in name order) and each column ("TABLE.FIELD") that holds data
// and has no place in it.
// The migration copy stays in the folder.
MigrationOutcome RunMigration(const QString& workingFolder, const MigrationProfile& profile,
                              QVector<RefusedValues>* refused = nullptr,
                              QVector<RefusedValues>* cut = nullptr,
                              QStringList* withoutPlace = nullptr);

// Runs the profile's own after-step (`afterCopy`) alone on the live database, one that
// already has the structure: under the exclusive file lock, in one transaction. Replaced
// when it ran; InUse or Failed when it could not, nothing changed.
MigrationOutcome RunAfterStepAlone(const QString& workingFolder, const MigrationProfile& profile);

// Runs the migration and shows its one message (information icon, OK button, the
// profile's title). True when the live database was replaced.
bool MigrateDatabase(const QString& workingFolder, const MigrationProfile& profile);

// The accounting database: TALMER.MDB through TALMER.TMP from TALMER.MCO, the 29 tables
// of the accountant's work (archives, closing schemes, note templates, month balances,
// month journals, totalling accounts), every field copied directly.
const MigrationProfile& AccountingProfile();

}  // namespace common
