#include "platform/db.h"

#include "platform/db_parts.h"
#include "platform/filelock.h"
#include "platform/lock_wait.h"
#include "platform/text_decoding.h"

#include <QFileInfo>
#include <QMetaType>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace platform {

using db_parts::isIntegerType;
using db_parts::valueText;

DbError::DbError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), code_(code)
{
}

bool DbError::busy() const
{
    return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED;
}

bool DbError::refused() const
{
    return (code_ & 0xff) == SQLITE_CONSTRAINT || (code_ & 0xff) == SQLITE_MISMATCH;
}

bool DbError::notADatabase() const
{
    return (code_ & 0xff) == SQLITE_NOTADB;
}

QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString caseFolded(const QString& text)
{
    // QString folds one character to one; going through the upper case first applies the
    // expanding foldings as well (ß and SS, ﬁ and FI compare equal).
    return text.toUpper().toCaseFolded();
}

// ---------------------------------------------------------------------------
// Declared defaults

namespace {

// The literal of a declared default as PRAGMA table_info reports it.
QVariant parseDefault(const QVariant& literal)
{
    if (!literal.isValid() || literal.isNull())
        return {};
    const QString s = literal.toString().trimmed();
    if (s.isEmpty() || s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))) {
        QString inner = s.mid(1, s.size() - 2);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return inner;
    }
    bool ok = false;
    const qlonglong i = s.toLongLong(&ok);
    if (ok)
        return i;
    const double d = s.toDouble(&ok);
    if (ok)
        return d;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Statement

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& what)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    throw DbError(detail.isEmpty() ? what : what + QStringLiteral(": ") + detail,
                  db ? sqlite3_extended_errcode(db) : 0);
}

}  // namespace

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        fail(db, QStringLiteral("cannot prepare \"%1\"").arg(sql));
    }
    if (!stmt_)
        throw DbError(QStringLiteral("empty statement"));
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    other.db_ = nullptr;
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.db_ = nullptr;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

namespace {
void checkBind(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK)
        fail(db, QStringLiteral("cannot bind a parameter"));
}
}  // namespace

Statement& Statement::bind(int index, const QString& value)
{
    if (!stmt_)
        throw DbError(QStringLiteral("statement not prepared"));
    // A short text of ASCII characters only (most values) is its own UTF-8: narrowed on
    // the stack, without an allocation; SQLite copies it.
    constexpr qsizetype kShort = 128;
    if (value.size() <= kShort) {
        char ascii[kShort];
        qsizetype n = 0;
        for (const QChar c : value) {
            if (c.unicode() >= 0x80)
                break;
            ascii[n++] = char(c.unicode());
        }
        if (n == value.size()) {
            checkBind(db_, sqlite3_bind_text(stmt_, index, ascii, int(n), SQLITE_TRANSIENT));
            return *this;
        }
    }
    const QByteArray utf8 = value.toUtf8();
    checkBind(db_, sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()),
                                     SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const char* value)
{
    if (!value)
        return bindNull(index);
    return bind(index, QString::fromUtf8(value));
}

Statement& Statement::bind(int index, double value)
{
    if (!stmt_)
        throw DbError(QStringLiteral("statement not prepared"));
    checkBind(db_, sqlite3_bind_double(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, qint64 value)
{
    if (!stmt_)
        throw DbError(QStringLiteral("statement not prepared"));
    checkBind(db_, sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, int value)
{
    return bind(index, qint64(value));
}

Statement& Statement::bind(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    if (isIntegerType(value))
        return bind(index, value.toLongLong());
    switch (value.typeId()) {
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return bind(index, value.toDouble());
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray: {
        if (!stmt_)
            throw DbError(QStringLiteral("statement not prepared"));
        const QByteArray bytes = value.toByteArray();
        checkBind(db_, sqlite3_bind_blob(stmt_, index, bytes.constData(), int(bytes.size()),
                                         SQLITE_TRANSIENT));
        return *this;
    }
    default:
        return bind(index, valueText(value));
    }
}

Statement& Statement::bindNull(int index)
{
    if (!stmt_)
        throw DbError(QStringLiteral("statement not prepared"));
    checkBind(db_, sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::step()
{
    if (!stmt_)
        throw DbError(QStringLiteral("statement not prepared"));
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);  // ready to run again after the error
    throw DbError(QStringLiteral("cannot run \"%1\": %2")
                      .arg(QString::fromUtf8(sqlite3_sql(stmt_)), message),
                  rc);
}

void Statement::run()
{
    while (step()) {
    }
    sqlite3_reset(stmt_);
}

void Statement::reset(bool clearBindings)
{
    if (!stmt_)
        return;
    sqlite3_reset(stmt_);
    if (clearBindings)
        sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Statement::columnName(int col) const
{
    const char* name = stmt_ ? sqlite3_column_name(stmt_, col) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

bool Statement::isNull(int col) const
{
    return !stmt_ || sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

bool Statement::isNumber(int col) const
{
    if (!stmt_)
        return false;
    const int type = sqlite3_column_type(stmt_, col);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QByteArrayView Statement::bytes(int col) const
{
    if (!stmt_)
        return {};
    // Text first, then its length: the order SQLite asks for.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    if (!p)
        return {};
    return QByteArrayView(p, sqlite3_column_bytes(stmt_, col));
}

QString Statement::text(int col) const
{
    if (!stmt_)
        return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    if (!p)
        return {};
    return decodeStoredText(QByteArrayView(p, sqlite3_column_bytes(stmt_, col)));
}

double Statement::real(int col) const
{
    return stmt_ ? sqlite3_column_double(stmt_, col) : 0.0;
}

qint64 Statement::integer(int col) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, col) : 0;
}

QVariant Statement::value(int col) const
{
    return stmt_ ? storedVariant(stored(col)) : QVariant();
}

StorageClass Statement::storageClass(int col) const
{
    if (!stmt_)
        return StorageClass::Null;
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER:
        return StorageClass::Integer;
    case SQLITE_FLOAT:
        return StorageClass::Real;
    case SQLITE_TEXT:
        return StorageClass::Text;
    case SQLITE_BLOB:
        return StorageClass::Blob;
    default:
        return StorageClass::Null;
    }
}

StoredValue Statement::stored(int col) const
{
    const StoredView seen = view(col);
    StoredValue v;
    v.storage = seen.storage;
    v.integer = seen.integer;
    v.real = seen.real;
    if (seen.storage == StorageClass::Text || seen.storage == StorageClass::Blob)
        v.bytes = QByteArray(seen.bytes, seen.size);
    return v;
}

Statement& Statement::bindText(int index, QByteArrayView bytes)
{
    if (!stmt_)
        throw DbError(QStringLiteral("statement not prepared"));
    checkBind(db_, sqlite3_bind_text(stmt_, index, bytes.data() ? bytes.data() : "",
                                     int(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const StoredValue& value)
{
    switch (value.storage) {
    case StorageClass::Null:
        return bindNull(index);
    case StorageClass::Integer:
        return bind(index, value.integer);
    case StorageClass::Real:
        return bind(index, value.real);
    case StorageClass::Text:
        return bindText(index, value.bytes);
    case StorageClass::Blob:
        if (!stmt_)
            throw DbError(QStringLiteral("statement not prepared"));
        checkBind(db_, sqlite3_bind_blob(stmt_, index, value.bytes.constData(),
                                         int(value.bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    return *this;
}

StoredView Statement::view(int col) const
{
    StoredView v;
    v.storage = storageClass(col);
    switch (v.storage) {
    case StorageClass::Integer:
        v.integer = sqlite3_column_int64(stmt_, col);
        break;
    case StorageClass::Real:
        v.real = sqlite3_column_double(stmt_, col);
        break;
    case StorageClass::Text:
    case StorageClass::Blob:
        // The bytes as stored (a blob's view of a text converts nothing), then their length:
        // the order SQLite asks for.
        v.bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        v.size = sqlite3_column_bytes(stmt_, col);
        if (!v.bytes)
            v.bytes = "";
        break;
    case StorageClass::Null:
        break;
    }
    return v;
}

Statement& Statement::bind(int index, const StoredView& value)
{
    if (!stmt_)
        throw DbError(QStringLiteral("statement not prepared"));
    int rc = SQLITE_OK;
    switch (value.storage) {
    case StorageClass::Null:
        rc = sqlite3_bind_null(stmt_, index);
        break;
    case StorageClass::Integer:
        rc = sqlite3_bind_int64(stmt_, index, value.integer);
        break;
    case StorageClass::Real:
        rc = sqlite3_bind_double(stmt_, index, value.real);
        break;
    case StorageClass::Text:
        rc = sqlite3_bind_text(stmt_, index, value.bytes, value.size, SQLITE_STATIC);
        break;
    case StorageClass::Blob:
        rc = sqlite3_bind_blob(stmt_, index, value.bytes, value.size, SQLITE_STATIC);
        break;
    }
    checkBind(db_, rc);
    return *this;
}

// ---------------------------------------------------------------------------
// Transaction: BEGIN IMMEDIATE at the outermost level (the write lock is taken at once,
// so two programs never deadlock upgrading); a savepoint when one is already open.

Transaction::Transaction(Database& db) : db_(db)
{
    if (sqlite3_get_autocommit(db_.handle())) {
        const bool readOnly = sqlite3_db_readonly(db_.handle(), "main") == 1;
        db_.exec(readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        static int counter = 0;
        savepoint_ = QStringLiteral("tx%1").arg(++counter);
        db_.exec(QStringLiteral("SAVEPOINT ") + quoteIdentifier(savepoint_));
    }
}

Transaction::~Transaction()
{
    if (done_)
        return;
    sqlite3* h = db_.handle();
    if (savepoint_.isEmpty()) {
        if (!sqlite3_get_autocommit(h))
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = quoteIdentifier(savepoint_).toUtf8();
        sqlite3_exec(h, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr,
                     nullptr, nullptr);
    }
}

void Transaction::commit()
{
    if (done_)
        throw DbError(QStringLiteral("transaction already ended"));
    if (savepoint_.isEmpty())
        db_.exec(QStringLiteral("COMMIT"));
    else
        db_.exec(QStringLiteral("RELEASE ") + quoteIdentifier(savepoint_));
    done_ = true;
}

// ---------------------------------------------------------------------------
// Database

namespace {

// The one argument of a text function of SQL, its bytes as SQLite gives them as a text (a
// blob's bytes, a number's decimal text); nullopt for NULL, whose result is then NULL.
std::optional<QByteArrayView> textArgument(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    return QByteArrayView(p, sqlite3_value_bytes(argv[0]));
}

void resultText(sqlite3_context* ctx, QByteArrayView utf8)
{
    sqlite3_result_text(ctx, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

void casefoldFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Read as every stored text is read: a text of another code page folds to its own
    // characters, never to replacement characters that would match another text.
    if (const std::optional<QByteArrayView> bytes = textArgument(ctx, argc, argv))
        resultText(ctx, caseFolded(decodeStoredText(*bytes)).toUtf8());
}

// storedtext(X): the characters of a stored value as the one reading of a stored text reads
// them (decodeStoredText), as a UTF-8 text, so that SQL compares, groups and orders texts by
// their characters: one text stored in either encoding is one. Well-formed UTF-8 is already
// those characters and goes through as it stands.
void storedTextFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const std::optional<QByteArrayView> bytes = textArgument(ctx, argc, argv);
    if (!bytes)
        return;
    if (utf8CodePoints(*bytes) >= 0)
        resultText(ctx, *bytes);
    else
        resultText(ctx, decodeStoredText(*bytes).toUtf8());
}

std::atomic<int> busyTimeout{5000};

// A connection's busy handler: its busy timeout (the handler's argument), waited out as
// SQLite's own handler waits it, in pauses that grow from 1 ms to 100 ms, each spent in
// pauseBetweenTries, so that a window waiting with events between its tries answers
// meanwhile. `count` is 0 at the first try of each wait.
int waitWhileBusy(void* timeout, int count)
{
    using Clock = std::chrono::steady_clock;
    static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    thread_local Clock::time_point started;
    if (count == 0)
        started = Clock::now();
    const Clock::time_point mine = started;
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - mine).count();
    const qint64 left = qint64(reinterpret_cast<std::intptr_t>(timeout)) - waited;
    if (left <= 0) {
        countWaitRunOut();
        return 0;
    }
    const int pause = kPauses[std::min<std::size_t>(std::size_t(count), std::size(kPauses) - 1)];
    pauseBetweenTries(int(std::min<qint64>(pause, left)));
    // A wait of another connection inside the pause (events run between the tries) had
    // its own start.
    started = mine;
    return 1;
}

// Sets a connection's busy wait: the busy timeout, waited out by waitWhileBusy.
void setBusyWait(sqlite3* db)
{
    sqlite3_busy_handler(db, waitWhileBusy,
                         reinterpret_cast<void*>(std::intptr_t(std::max(0, busyTimeout.load()))));
}

sqlite3* openHandle(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw DbError(QStringLiteral("cannot open %1: %2").arg(path, message), rc);
    }
    return db;
}

void configure(sqlite3* db, const QString& path, bool readOnly)
{
    setBusyWait(db);
    sqlite3_extended_result_codes(db, 1);
    if (sqlite3_create_function(db, "casefold", 1,
                                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                casefoldFunction, nullptr, nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("cannot register casefold"));
    if (sqlite3_create_function(db, "storedtext", 1,
                                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                storedTextFunction, nullptr, nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("cannot register storedtext"));
    // Reading the schema proves the file is a database at all.
    char* err = nullptr;
    int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throw DbError(QStringLiteral("%1 is no database: %2").arg(path, message), rc);
    }
    const char* pragmas = readOnly ? "PRAGMA synchronous=FULL"
                                   : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL";
    rc = sqlite3_exec(db, pragmas, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throw DbError(QStringLiteral("cannot configure %1: %2").arg(path, message), rc);
    }
}

// Rolls back the journal a killed writer left beside the file, through a writable
// connection that only reads the schema: SQLite rolls a hot journal back before a read.
void rollBackHotJournal(const QString& path)
{
    sqlite3* db = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    setBusyWait(db);
    sqlite3_extended_result_codes(db, 1);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    const QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("cannot roll back the journal of %1: %2").arg(path, message), rc);
}

}  // namespace

int busyTimeoutMs()
{
    return busyTimeout.load();
}

void setBusyTimeoutMs(int ms)
{
    busyTimeout.store(ms);
}

std::unique_ptr<Database> Database::open(const QString& path, Mode mode, int lockWaitMs)
{
    auto lock = lockWaitMs > 0 ? std::make_unique<FileLock>(path, FileLock::Kind::Shared, lockWaitMs)
                               : std::make_unique<FileLock>(path, FileLock::Kind::Shared);
    if (lock->busy())
        throw DbError(QStringLiteral("database %1 is in use").arg(path), SQLITE_BUSY);
    // No connection is opened without its shared lock: an exclusive holder could replace
    // the file under it.
    if (!lock->held())
        throw DbError(QFileInfo(path).isFile() ? QStringLiteral("cannot lock database %1").arg(path)
                                               : QStringLiteral("no database file %1").arg(path));
    // The file is judged as it stands under the lock: the holder of the exclusive lock may
    // have been putting a whole file in place of an empty one. SQLite would take an empty
    // file for a new database; here it is a damaged one.
    const QFileInfo info(path);
    if (!info.isFile())
        throw DbError(QStringLiteral("no database file %1").arg(path));
    if (info.size() == 0)
        throw DbError(QStringLiteral("%1 is no database: empty file").arg(path));
    std::unique_ptr<Database> db(new Database);
    db->path_ = path;
    db->lock_ = std::move(lock);
    // Each connection is used by one thread only: no per-call mutex.
    const int flags =
        (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    db->db_ = openHandle(path, flags);
    try {
        configure(db->db_, path, mode == Mode::ReadOnly);
    } catch (const DbError& e) {
        if (e.code() != SQLITE_READONLY_ROLLBACK)
            throw;
        // A writer killed in a transaction left its journal: the file is whole only once it
        // is rolled back, which a read-only connection cannot do. A writable one of its own
        // does it on its first read (and writes nothing else); then the file is read.
        sqlite3_close_v2(db->db_);
        db->db_ = nullptr;
        rollBackHotJournal(path);
        db->db_ = openHandle(path, flags);
        configure(db->db_, path, mode == Mode::ReadOnly);
    }
    return db;
}

std::unique_ptr<Database> Database::openLocked(const QString& path, const FileLock& exclusive)
{
    if (!exclusive.exclusive())
        throw DbError(QStringLiteral("database %1 is not held exclusively").arg(path), SQLITE_BUSY);
    const QFileInfo info(path);
    if (!info.isFile())
        throw DbError(QStringLiteral("no database file %1").arg(path));
    if (info.size() == 0)
        throw DbError(QStringLiteral("%1 is no database: empty file").arg(path));
    std::unique_ptr<Database> db(new Database);
    db->path_ = path;
    db->db_ = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    configure(db->db_, path, false);
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path)
{
    // The lock is on the file itself, so it is taken once the file exists.
    const bool existed = QFileInfo::exists(path);
    std::unique_ptr<FileLock> lock;
    if (existed) {
        lock = std::make_unique<FileLock>(path, FileLock::Kind::Shared);
        if (lock->busy())
            throw DbError(QStringLiteral("database %1 is in use").arg(path), SQLITE_BUSY);
    }
    std::unique_ptr<Database> db(new Database);
    db->path_ = path;
    db->db_ = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!existed) {
        // Declared before the connection is closed on a throw, so it outlives it.
        lock = std::make_unique<FileLock>(path, FileLock::Kind::Shared);
        if (lock->busy())
            throw DbError(QStringLiteral("database %1 is in use").arg(path), SQLITE_BUSY);
    }
    db->lock_ = std::move(lock);
    configure(db->db_, path, false);
    return db;
}

Database::~Database()
{
    if (db_)
        sqlite3_close_v2(db_);
    // The lock is released after the connection has closed.
}

Statement Database::prepare(const QString& sql)
{
    return Statement(db_, sql);
}

void Database::exec(const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_free(err);
        throw DbError(QStringLiteral("cannot run \"%1\": %2").arg(sql, message), rc);
    }
}

QString Database::tableName(const QString& table, Among among)
{
    Statement st = prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN (%1) AND "
                       "casefold(name) = casefold(?1) ORDER BY name = ?1 DESC, rowid LIMIT 1")
            .arg(among == Among::Tables ? QStringLiteral("'table'")
                                        : QStringLiteral("'table','view'")));
    st.bind(1, table);
    return st.step() ? st.text(0) : QString();
}

bool Database::hasTable(const QString& table)
{
    return !tableName(table).isEmpty();
}

QList<ColumnInfo> Database::columns(const QString& table, Among among)
{
    QList<ColumnInfo> result;
    const QString name = tableName(table, among);
    if (name.isEmpty())
        return result;
    Statement st = prepare(
        QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?1) ORDER BY cid"));
    st.bind(1, name);
    while (st.step()) {
        ColumnInfo info = parseColumnType(st.text(0), st.text(1));
        info.defaultValue = parseDefault(st.value(2));
        result.append(info);
    }
    return result;
}

qint64 Database::count(const QString& table)
{
    const QString name = tableName(table);
    if (name.isEmpty())
        throw DbError(QStringLiteral("no table %1").arg(table));
    Statement st = prepare(QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(name));
    st.step();
    return st.integer(0);
}

bool Database::inTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const
{
    return sqlite3_changes(db_);
}

}  // namespace platform
