// Bringing a database to the structure of its template: a fresh copy of the template
// (the migration copy) receives, table by table and field by field, the rows of the
// tables of a copy list, and then takes the place of the live database.
//
// Everything that varies from one database to another is a MigrationProfile, plain data:
// the three file names, the ordered copy list with a copy mode for every field, and
// optional after-copy steps.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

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

// Texts of the migration's messages (the same for every profile).
inline constexpr const char* kMissingFileText =
    "A fost detectata lipsa unui fisier (sau mai multe)!!  Operatiune abandonata.";
inline constexpr const char* kNotExclusiveText =
    "Baza de date NU este alocata exclusiv acestui proces. Operatiune abandonata.";
inline constexpr const char* kMigrationDoneText = "**OPERATIUNE EXECUTATA**";
inline constexpr const char* kMigrationFailedText = "OPERATIUNE ESUATA";

// The text of a failure met while using a database: the in-use text when another program
// held it past the busy timeout or under its exclusive file lock (a DbError that is busy()),
// else `otherwise`. Every window that tells a database in use from a broken one picks its
// text here.
QString DatabaseFailureText(const std::exception& failure,
                            const QString& otherwise = QString::fromLatin1(kMigrationFailedText));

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

// A value the new column refuses as it stands, brought into a form it takes as the old
// engine did when it saved a row: a date or a number written another way is converted
// (a Romanian "1.234,50" included), a text longer than the column is cut to its width (a
// text whose bytes are no UTF-8, given as those bytes, a byte a character, the bytes kept).
// False when no form fits.
bool acceptConverted(const platform::ColumnInfo& column, const QVariant& value, QVariant& stored);

// A live value of column `col` of the current row as the migration's checks take it: a
// text whose bytes are no UTF-8 (a code-page text an older program stored as text) is
// read as those bytes, which a text column keeps as they are (acceptValue), never as
// replacement characters; every other value as the statement gives it.
QVariant LiveValue(const platform::Statement& read, int col);

// A column a table's copy carries: the live column's name, the new table's column and the
// copy mode.
struct CarriedColumn {
    QString live;
    platform::ColumnInfo column;
    CopyMode mode = CopyMode::Direct;
};

struct TableCopyResult {
    TableCopyStatus status = TableCopyStatus::Copied;
    QString table;      // as the copy list names it (a table outside it: the live spelling)
    QString liveTable;  // the stored spellings on each side
    QString copyTable;
    QVector<CarriedColumn> carried;
    qint64 rowsAdded = 0;
    // Rows whose insert the new table refused, by their live row id in table order.
    QVector<qint64> leftOut;
    // The last row id the template's own rows took in the new table: the copied rows follow.
    qint64 templateLastRow = 0;
    // Texts stored shorter than they were (cut to the column or by the copy mode), losing
    // more than blanks, counted per field.
    QVector<RefusedValues> cut;
    // Per carried column, a digest of the values the copy gave the new rows, in row order,
    // when every live value was given as it stood or changed only as the migration may: a
    // copy that holds them as given needs no value-by-value comparison. Empty when a value
    // that held something was left out.
    QVector<quint64> digests;
};

// Appends every row of `entry`'s table of `live`, in table order, to the same table of
// `copy`. It carries the fields of the list in their copy modes and every other column the
// live table and the new one both have, as it stands, except the columns the entry's own
// after-step writes anew. A value the new column does not keep as it stands is converted
// as the old engine converted it (dates as platform::dateOfText reads them, whatever the
// precision of their time; numbers as "12,5", "1.234,50") or, a text too long for its
// column or the copy mode, cut to that width and counted; a value that would be stored changed in any other way (a
// fraction into an integer column, anything but 0 and 1 into a yes/no column, a whole
// number a double does not hold exactly) or not at all is left out of its row, which
// CompareCopiedTable then counts. A row the new table refuses is left out. One transaction
// for the table. Throws platform::DbError only when the copy cannot go on at all (the
// transaction is lost: disk full, I/O error).
TableCopyResult CopyTable(platform::Database& live, platform::Database& copy,
                          const TableEntry& entry);

// Compares the rows a table's copy added with the live rows: the number of rows, and every
// carried value (except the `rewritten` columns) by its storage class and bytes. Only the
// changes the migration makes pass: a conversion or a date normalised as CopyTable does
// them, a text cut to its width exactly as CopyTable cuts it (its first characters, UTF-8
// by code points, other bytes one a character), a number stored in another storage class at the same
// value, an empty value made blank or left to the column's default. Returns the values
// that differ otherwise, counted per field, and the rows missing or added, counted as
// "randuri"; empty when the copy holds the live table whole.
QVector<RefusedValues> CompareCopiedTable(platform::Database& live, platform::Database& copy,
                                          const TableCopyResult& copied,
                                          const QStringList& rewritten = {});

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
// The migration copy stays in the folder.
MigrationOutcome RunMigration(const QString& workingFolder, const MigrationProfile& profile,
                              QVector<RefusedValues>* refused = nullptr,
                              QVector<RefusedValues>* cut = nullptr);

// The message naming the refused values, one "TABLE.FIELD: count" line each, and the
// refused rows, one "TABLE: count randuri" line each.
inline constexpr const char* kRefusedValuesHead =
    "Unele valori ale bazei de date nu incap in noua structura:";
inline constexpr const char* kRefusedValuesTail =
    "Baza de date a ramas neschimbata. Operatiune abandonata.";
QString RefusedValuesText(const QVector<RefusedValues>& refused);

// The closing message of a migration that replaced the live database: the done text,
// then the texts cut on the way, one "TABLE.FIELD: count" line each, under their head.
inline constexpr const char* kCutTextsHead = "Texte scurtate la latimea campului:";
QString MigrationDoneText(const QVector<RefusedValues>& cut);

// The message shown for an outcome (text); the title is the profile's. `refused` names
// the values of a ValuesRefused outcome, `cut` the texts cut by a Replaced one.
QString MigrationMessage(MigrationOutcome outcome, const QVector<RefusedValues>& refused = {},
                         const QVector<RefusedValues>& cut = {});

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
