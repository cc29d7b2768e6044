// Data access over SQLite: one Database per open file, prepared Statements, RAII
// Transactions. The declared column kinds and the acceptance of a value (db_columns.h) and
// the stored value a statement moves (db_stored.h) come with it; the copy and the
// replacement of a database file are in db_copy.h.
#pragma once

#include "platform/db_columns.h"
#include "platform/db_stored.h"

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
    // The statement was refused for its values (a NOT NULL, UNIQUE or CHECK constraint, a
    // trigger's refusal, a mismatched type): it alone was undone.
    bool refused() const;
    // The file is no database at all: what stands where its header should be is not one.
    bool notADatabase() const;

private:
    int code_ = 0;
};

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
    // synchronous=FULL and a busy timeout, registers casefold() and storedtext() (a stored
    // value's characters as the one reading of a stored text reads them), and holds a shared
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
