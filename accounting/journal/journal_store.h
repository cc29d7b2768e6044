// The journal's work on the accounting database: loading and saving a month journal
// table, ordering the notes through the sort table ORDONARE, and the note templates of
// "NOTE TIP". Every rewrite runs in one transaction; a failure throws and leaves both
// the table and the grid as they were.
#pragma once

#include "accounting/journal/journal_grid.h"
#include "accounting/journal/noteline.h"
#include "common/months.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

namespace talmer {

// The values of one row of a month journal table (DAT, DOC, EXPLIC, CONTD, CONTC, SUME),
// each with its storage class and bytes, as the journal save writes them.
using StoredNoteRow = std::array<platform::StoredValue, kGridColumns>;

// The values a note typed or brought in is stored with: its texts as UTF-8 texts, its
// amount as a real.
StoredNoteRow TypedNoteRow(const Note& note);

// Loads the month journal table into grid rows 1.. in table order, each cell with the
// stored value it shows (StoredTextCell, StoredAmountCell: the texts decoded, the amount
// as its money text or, when it is no amount, as it stands, an empty amount as an empty
// cell) and sets NoteCount to the rows loaded. Returns the number of rows the table holds,
// which is more than the rows loaded when it holds more than 2999. Throws on a database
// failure: one met before the first row is read (a database another program holds) leaves
// the grid as it was, one met later leaves no note in it.
qint64 LoadMonthJournal(platform::Database& db, const common::Month& month, JournalGrid& grid);

// The rows that the journal save writes, from rows 1..NoteCount (counted first), in grid
// order. A loaded note nobody changed (untouched) is written back whole, as stored. Any
// other row is written when it has a non-blank debit and credit account and either an
// amount nobody typed (its stored value, even one that rounds to 0) or a typed amount
// that does not round to 0: each cell that still holds its stored value as stored, each
// changed cell as typed, its text trimmed and cut to 10, 10, 40, 15 and 15 characters, its
// amount rounded. Throws common::StoredAmountRefused for a row whose amount cell holds a
// stored value that is no amount (JournalGrid::firstAmountRefusal names it first).
QVector<StoredNoteRow> JournalRowsToSave(JournalGrid& grid);
// Rewrites the month journal table with the given rows in one transaction, each value as
// it is given.
void SaveMonthJournal(platform::Database& db, const common::Month& month,
                      const QVector<StoredNoteRow>& rows);
// The same with typed notes (TypedNoteRow).
void SaveMonthJournal(platform::Database& db, const common::Month& month,
                      const QVector<Note>& notes);

// The date a note gets when the journal of `month` is ordered: the day of the first two
// characters of its date text in that month of today's year, or the month's last day
// when those characters are no valid day of that month.
QDate OrderingDate(const QString& dateText, const common::Month& month, const QDate& today);
// Orders the journal: rows 1..NoteCount whose debit and credit accounts both begin with
// a non-zero number are re-dated into the month, stored in ORDONARE (each under its grid
// row as rowid) and read back by date and document; the grid then holds them from row 1,
// NoteCount is their number and JournalChanged is set. Each row read back takes the cells
// of the grid row it came from (common::StoredCell::reshaped): a cell whose text came back
// changed only by the blanks around it or the cut to its width keeps its stored value and
// its whole text, a new date is a new value. Returns that
// number. Throws on a database failure, and common::StoredAmountRefused for a row whose
// amount cell holds a stored value that is no amount, leaving the grid unchanged.
int OrderJournal(platform::Database& db, const common::Month& month, const QDate& today,
                 JournalGrid& grid);

// Names of the templates in table order.
QStringList TemplateNames(platform::Database& db);
// The row of the template named `name` (compared without regard to letter case).
std::optional<qint64> FindTemplate(platform::Database& db, const QString& name);
// Stores a template's notes: a new template named `name` when `row` is empty, else the
// notes of the template row `row` are replaced (its stored name stays).
void StoreTemplate(platform::Database& db, std::optional<qint64> row, const QString& name,
                   const QString& notes);
// The stored notes of a template row.
QString TemplateNotes(platform::Database& db, qint64 row);
// The NoteLine text brought back from a template: its lines up to the first blank one,
// each without leading and trailing blanks.
QString TemplateLinesToLoad(const QString& storedNotes);
// The template text of the selection: NoteLines of the selected rows 1..NoteCount
// (counted first) that have both accounts.
QString SelectionTemplateText(JournalGrid& grid);

}  // namespace talmer
