// TALMER.MDB as a window or the processing opens it once, with the reason it could not be
// opened kept: every later step that needs it meets that failure again (a database another
// program holds is in use), without waiting for it again, and never takes it for no data.
#pragma once

#include "platform/db.h"

#include <QString>
#include <exception>
#include <memory>

namespace talmer {

class OpenedDatabase {
public:
    // Opens the database at `path`; a failure is kept for get(), never thrown.
    void open(const QString& path);
    // The open database. Throws the kept failure when there is none, or platform::DbError
    // when none was opened.
    platform::Database& get() const;
    explicit operator bool() const { return db_ != nullptr; }
    // Lets the database go and keeps `failure` as the reason: a step after the open that
    // failed leaves the database unusable as a failed open does.
    void fail(std::exception_ptr failure);
    // Lets the database go; a kept failure stays.
    void reset();

private:
    std::unique_ptr<platform::Database> db_;
    std::exception_ptr failure_;  // why db_ is missing
};

}  // namespace talmer
