/*
 * Holds the database opened from path_ together with the exception that its open or a later step
 * failed with. reopened() retries only while no database is held, and get() hands out the database
 * or rethrows that exception.
 */
#include "accounting/processing/opened_database.h"

#include <utility>

namespace talmer {

OpenedDatabase::OpenedDatabase(QString path) : path_(std::move(path)) {}

void OpenedDatabase::open(const QString& path)
{
    path_ = path;
    try {
        db_ = platform::Database::open(path_);
        // A successful open forgets an earlier failure, so get() returns this database instead of
        // rethrowing.
        failure_ = nullptr;
    } catch (const std::exception&) {
        fail(std::current_exception());
    }
}

platform::Database& OpenedDatabase::reopened()
{
    if (!db_)
        open(path_);
    return get();
}

platform::Database& OpenedDatabase::get() const
{
    if (db_)
        return *db_;
    if (failure_)
        std::rethrow_exception(failure_);
    throw platform::DbError(QStringLiteral("no database"));
}

void OpenedDatabase::fail(std::exception_ptr failure)
{
    db_.reset();
    failure_ = std::move(failure);
}

void OpenedDatabase::reset()
{
    db_.reset();
}

}  // namespace talmer
