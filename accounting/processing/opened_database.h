// TALMER.MDB as a window or the processing keeps it open, with the reason it could not be
// opened kept for the rest of one press: the later steps of that press meet the failure
// again (a database another program holds is in use) without waiting for it again, and
// never take it for no data. The next press tries the book again.
#pragma once

#include "platform/db.h"

#include <QString>
#include <exception>
#include <memory>

namespace talmer {

class OpenedDatabase {
public:
    OpenedDatabase() = default;
    // The database at `path`, opened by the first step that needs it (reopened()).
    explicit OpenedDatabase(QString path);

    // Opens the database at `path` now (a window that holds it while it is shown); a
    // failure is kept for get(), never thrown.
    void open(const QString& path);
    // The database for the first step of a press: the open one; when none is open (its
    // open failed, or a step let it go), it is opened again now, with one wait for another
    // program that holds it. A failure is kept for the later steps of the press (get())
    // and thrown.
    platform::Database& reopened();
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
    QString path_;
    std::unique_ptr<platform::Database> db_;
    std::exception_ptr failure_;  // why db_ is missing
};

}  // namespace talmer
