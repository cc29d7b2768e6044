// Closing schemes in the table "INCHIDERE TIP": one named text of account pairs a row.
// Names are matched without regard to case; every value is a bound parameter.
#pragma once

#include "platform/db_stored.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

namespace talmer {

inline constexpr const char* kSchemeTable = "INCHIDERE TIP";

// The closing scheme text as stored: each typed line without tab characters, stripped of
// its blanks and ended by CR LF, up to (not including) the first line that is empty once
// stripped.
QString NormalizeSchemeText(const QString& typed);

// The names of every saved scheme, in table order. Throws platform::DbError.
QStringList SchemeNames(platform::Database& db);

struct SavedScheme {
    qint64 rowid = 0;
    QString name;
    QString text;
    platform::StoredValue stored;  // the text as it is stored (storage class and bytes)
};
// The scheme whose name, as the list shows it, names `name`: both without their outer
// blanks and without regard to case (a name stored as "X " is found by "X"). Of several, the
// one stored exactly as `name` first, else the first in table order. Throws
// platform::DbError.
std::optional<SavedScheme> FindScheme(platform::Database& db, const QString& name);

// Adds a scheme under `name` (stripped) with its text as given: a typed one
// (platform::storedText), or one as it is stored elsewhere, which it keeps. Throws
// platform::DbError, also when the name is longer than the table's column can hold.
void AddScheme(platform::Database& db, const QString& name, const platform::StoredValue& text);
// Replaces the text of the scheme in row `rowid` (a typed one, or one as it is stored); its
// name is kept.
void ReplaceSchemeText(platform::Database& db, qint64 rowid, const platform::StoredValue& text);

}  // namespace talmer
