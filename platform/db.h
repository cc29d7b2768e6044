// Data access over SQLite: one Database per open file, prepared Statements,
// RAII Transactions, and the value acceptance rules of the declared column kinds.
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class FileLock;

// Any failure of the database layer (open, prepare, step, commit).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0);
    // SQLite's result code of the failure (0 when none applies).
    int code() const { return code_; }
    // The database was held by another connection or program (a lock that could not be
    // had within the busy timeout, or the exclusive file lock of an operation).
    bool busy() const;
    // The statement was refused for its values (a NOT NULL, UNIQUE or CHECK constraint, a
    // trigger's refusal, a mismatched type): it alone was undone.
    bool refused() const;
    // The file is no database at all: what stands where its header should be is not one.
    bool notADatabase() const;

private:
    int code_ = 0;
};

// Declared column kinds of the databases (the original engine's kinds).
enum class ColumnKind { Text, Memo, Double, SmallInt, Long, DateTime, YesNo, Other };

struct ColumnInfo {
    QString name;
    ColumnKind kind = ColumnKind::Other;
    int textSize = 0;       // n of TEXT(n); 0 when unbounded
    QVariant defaultValue;  // declared default, null when none
};

// How SQLite holds one stored value.
enum class StorageClass { Null, Integer, Real, Text, Blob };

// One stored value as SQLite holds it: its storage class and its bytes (a text's bytes as
// stored, UTF-8 or not).
struct StoredValue {
    StorageClass storage = StorageClass::Null;
    qint64 integer = 0;  // Integer
    double real = 0;     // Real
    QByteArray bytes;    // Text and Blob
};

// One stored value of a statement's current row, seen where the statement holds it: good
// until the statement steps on or is reset.
struct StoredView {
    StorageClass storage = StorageClass::Null;
    qint64 integer = 0;           // Integer
    double real = 0;              // Real
    const char* bytes = nullptr;  // Text and Blob
    int size = 0;
};

// Parses a declared type such as "TEXT(10)", "DOUBLE", "DATETIME".
ColumnInfo parseColumnType(const QString& name, const QString& declaredType);

// The date a text names, whatever the precision of its time: "yyyy-mm-dd", "dd-mm-yyyy",
// "dd.mm.yyyy" or "dd/mm/yyyy" (a one-digit day or month too), optionally followed by a
// time of day ("10:30", "10:30:00", "10:30:00.123456", after a blank or a "T") and a zone
// ("Z", "+02:00"), which the date leaves out. A null date when the text names no date (no
// such day, no such time of day, anything else): the one reader of a date text.
QDate dateOfText(const QString& text);

// Checks that `value` fits a column of that kind and converts it to the form stored
// (numbers as numbers, dates as YYYY-MM-DD text read by dateOfText, yes/no as 0/1). Bytes
// that are no UTF-8 text stay bytes in a text or memo column, one character a byte.
// Returns false, leaving `stored` untouched, when the column cannot hold the value:
// non-numeric text in a number column, text longer than n, a text that names no date.
bool acceptValue(const ColumnInfo& column, const QVariant& value, QVariant& stored);

// The index of the column named `name` (matched without regard to case); -1 when none.
int findColumn(const QList<ColumnInfo>& columns, const QString& name);
// Whether the column named `name` is among `columns` and takes `value` as a new row would
// store it (acceptValue, the stored form in `stored`); false when it is missing or refuses it.
bool columnTakes(const QList<ColumnInfo>& columns, const QString& name, const QVariant& value,
                 QVariant& stored);

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);  // throws DbError
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters are 1-based, as in SQLite.
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const char* value);
    Statement& bind(int index, double value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value);
    Statement& bind(int index, const QVariant& value);  // null QVariant binds NULL
    Statement& bindNull(int index);
    // Binds a text as its stored bytes: bytes that are no UTF-8 stay a text, never a blob.
    Statement& bindText(int index, QByteArrayView bytes);
    // Binds a value in its own storage class.
    Statement& bind(int index, const StoredValue& value);
    // Binds a value of another statement's current row as it is stored, without a copy: the
    // binding is good until that statement steps on. Moving a value from one statement to
    // another is `to.bind(param, from.view(col))`.
    Statement& bind(int index, const StoredView& value);

    // Runs one step: true when a row is available, false when done. Throws on error.
    bool step();
    // Runs the statement to its end (for INSERT/UPDATE/DELETE).
    void run();
    // Makes the statement ready to run again; bindings are kept unless clearBindings.
    void reset(bool clearBindings = false);

    int columnCount() const;
    QString columnName(int col) const;
    bool isNull(int col) const;
    QString text(int col) const;    // NULL gives ""
    // The column as UTF-8 bytes, without a QString; valid until the next step or reset.
    // NULL gives a null view (isNull()); an empty text an empty view that is not null.
    QByteArrayView bytes(int col) const;
    bool isNumber(int col) const;   // an integer or a real, not text or NULL
    double real(int col) const;     // NULL gives 0
    qint64 integer(int col) const;  // NULL gives 0
    QVariant value(int col) const;  // NULL gives an invalid QVariant
    StorageClass storageClass(int col) const;
    StoredValue stored(int col) const;  // the value with its storage class and bytes
    StoredView view(int col) const;     // the same, without a copy

    // SQLite's statement (the database layer's own use and benchmarks).
    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// The characters of a stored text or blob as a text column's width counts them: the code
// points of well-formed UTF-8, else one a byte (a text of another code page).
qsizetype storedCharacters(QByteArrayView bytes);

// Whether a column of `column`'s declared kind keeps `value` exactly as it stands, with its
// storage class and bytes, or as a number at its exact value: a null; a number for DOUBLE
// when a double holds it exactly, a whole number within the range for SMALLINT and LONG, 0
// or 1 for YESNO; a text or a blob within the column's width (and `maxCharacters`, when not
// negative) for a text or memo column; a date in its stored form for a date column;
// anything for a column of no declared kind. False for every other value: it needs a check
// of its own (acceptValue).
bool keepsAsItStands(const StoredView& value, const ColumnInfo& column, int maxCharacters = -1);

// Whether two stored values are the same: the same storage class and the same bytes (a
// number the same bits).
bool sameStoredValue(const StoredView& a, const StoredView& b);

class Database;

// Begins on construction; rolls back on destruction unless commit() was called.
// Inside an open transaction it works as a savepoint of that transaction.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();  // throws DbError
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
    QString savepoint_;  // set when nested inside an open transaction
};

// A connection belongs to the thread that opened it (no per-call mutex): a program that
// works in several threads opens one Database per thread.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing database file (never creates one), sets journal_mode=DELETE,
    // synchronous=FULL and a busy timeout, registers casefold(), and holds a shared
    // FileLock on the file while open. Throws DbError when the file is missing or
    // is no database, or while another holds the exclusive lock: at once, or after waiting
    // up to `lockWaitMs` milliseconds for it to go (as SQLite waits its busy timeout).
    // ReadOnly writes nothing: the journal mode stays as the file has it (a file in WAL mode
    // keeps its header). Only a journal a killed writer left (a hot journal) is rolled back
    // first, as SQLite's every writable open does, so that the file is read whole.
    static std::unique_ptr<Database> open(const QString& path, Mode mode = Mode::ReadWrite,
                                          int lockWaitMs = 0);
    // Opens the database as open() does, under the exclusive FileLock the caller holds on
    // it (and keeps until this connection is gone) in place of a shared lock of its own.
    static std::unique_ptr<Database> openLocked(const QString& path, const FileLock& exclusive);
    // Creates a new database file (build-time templates and test fixtures only).
    static std::unique_ptr<Database> create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    Statement prepare(const QString& sql);
    void exec(const QString& sql);  // statements without parameters

    // What a name is looked up among: the tables and views the programs read, or the
    // tables alone (a probe of the structure: a view that shows the same columns is no table).
    enum class Among { TablesAndViews, Tables };

    bool hasTable(const QString& table);               // case-insensitive name match
    // The columns of the table named `table`; empty when there is no such table.
    QList<ColumnInfo> columns(const QString& table, Among among = Among::TablesAndViews);
    qint64 count(const QString& table);                // rows of a table
    // The stored spelling of a table name matched without regard to case; "" when none.
    QString tableName(const QString& table, Among among = Among::TablesAndViews);
    qint64 lastInsertRowId() const;
    // Whether a transaction is open (a failed statement may have rolled it back).
    bool inTransaction() const;
    int changes() const;  // rows changed by the last INSERT/UPDATE/DELETE

private:
    Database() = default;
    sqlite3* db_ = nullptr;
    QString path_;
    std::unique_ptr<FileLock> lock_;
};

// What a copy of a database came to.
enum class DatabaseCopy {
    Done,
    Busy,    // another connection or program holds the database; nothing was replaced
    Failed,  // unreadable, or the copy could not be written whole; nothing was replaced
};

// Whether the database of `db` fails SQLite's quick check (PRAGMA quick_check): a page
// overwritten or cut gives true. Throws DbError when the check cannot run for another
// reason (the database held by another program).
bool databaseDamaged(Database& db);
// The same for a database file, opened read-only for the check; one that cannot be
// checked (missing, held by another program) is not taken as damaged.
bool databaseFileDamaged(const QString& path);

// Copies the database of `source` to the file `to` as one consistent state: the bytes are
// read through SQLite's own file handle inside a read transaction (its shared lock keeps
// every writer from committing or spilling pages into the file meanwhile, and taking it
// rolls back a hot journal first), written to a temporary file beside `to`, synced and
// renamed over it. A database that fails its quick check in that transaction gives no
// copy (Failed): a damaged database never replaces an earlier sound copy. A leftover `to`-journal or -wal is removed first, so the copy never
// meets one. An open transaction of `source` is used as it stands (it must have written
// nothing); otherwise one is begun and ended here.
DatabaseCopy copyDatabase(Database& source, const QString& to);
// The same from the database file `from`, opened for the copy (with its shared lock).
DatabaseCopy copyDatabase(const QString& from, const QString& to,
                          Database::Mode mode = Database::Mode::ReadWrite);

// Removes a database file's leftover journals (-journal, -wal, -shm). False when one
// remains.
bool removeJournals(const QString& path);
// Removes a file and its leftover journals; false when any of them remains.
bool removeDatabaseFile(const QString& path);

// Replaces the whole contents of `target` by those of `source` through SQLite's online
// backup, in one journalled transaction of `target`: a failure or a kill leaves the old
// contents whole. `target` must hold an open transaction that has written nothing (the
// caller read under it): it is ended here, and the replacement is refused (Busy) when any
// other connection committed to the file since it began.
DatabaseCopy replaceDatabase(Database& target, Database& source);

// Busy timeout of the connections opened from now on, in milliseconds (a few seconds by
// default: TALMER and KESTRA use one database at the same time). Tests shorten it. A
// connection waits it out in pauses spent in platform::pauseBetweenTries (lock_wait.h).
int busyTimeoutMs();
void setBusyTimeoutMs(int ms);

// Quotes an identifier for SQL: "INCHIDERE TIP" -> "\"INCHIDERE TIP\"".
QString quoteIdentifier(const QString& name);

// Case folding used by casefold() in SQL and by every case-insensitive find:
// full Unicode case folding, so Romanian letters compare as a person expects.
QString caseFolded(const QString& text);

}  // namespace platform
