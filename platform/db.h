// Data access over SQLite: one Database per open file, prepared Statements,
// RAII Transactions, and the value acceptance rules of the declared column kinds.
#pragma once

#include <QByteArrayView>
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

// Parses a declared type such as "TEXT(10)", "DOUBLE", "DATETIME".
ColumnInfo parseColumnType(const QString& name, const QString& declaredType);

// Checks that `value` fits a column of that kind and converts it to the form stored
// (numbers as numbers, dates as YYYY-MM-DD text, yes/no as 0/1). Bytes that are no UTF-8
// text stay bytes in a text or memo column, one character a byte.
// Returns false, leaving `stored` untouched, when the column cannot hold the value:
// non-numeric text in a number column, text longer than n, an invalid date.
bool acceptValue(const ColumnInfo& column, const QVariant& value, QVariant& stored);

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

    // SQLite's statement, for moving values between statements without a QVariant.
    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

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
    // is no database, or while another holds the exclusive lock.
    static std::unique_ptr<Database> open(const QString& path, Mode mode = Mode::ReadWrite);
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

    bool hasTable(const QString& table);               // case-insensitive name match
    QList<ColumnInfo> columns(const QString& table);   // empty when no such table
    qint64 count(const QString& table);                // rows of a table
    // The stored spelling of a table name matched without regard to case; "" when none.
    QString tableName(const QString& table);
    qint64 lastInsertRowId() const;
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
// default: TALMER and KESTRA use one database at the same time). Tests shorten it.
int busyTimeoutMs();
void setBusyTimeoutMs(int ms);

// Quotes an identifier for SQL: "INCHIDERE TIP" -> "\"INCHIDERE TIP\"".
QString quoteIdentifier(const QString& name);

// Case folding used by casefold() in SQL and by every case-insensitive find:
// full Unicode case folding, so Romanian letters compare as a person expects.
QString caseFolded(const QString& text);

}  // namespace platform
