// Closing schemes in the table "INCHIDERE TIP": one named text of account pairs a row.
// Names are matched without regard to case; every value is a bound parameter.
#pragma once

#include "platform/db_stored.h"

#include <QString>
#include <QStringList>
#include <functional>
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

// Whether a scheme text, as every reader reads it, holds no character but blanks, tabs and
// line ends (a null, an empty text): a scheme of no pair.
bool IsEmptySchemeText(const platform::StoredValue& text);

// What a save of a scheme under a name did.
enum class SchemeSave {
    Added,        // no scheme had the name: a new row
    Replaced,     // the text of the scheme found by the name replaced
    NotReplaced,  // the scheme found was kept: the overwrite was not confirmed
    EmptyText,    // the scheme found was kept: the text is empty (IsEmptySchemeText)
};
// Saves `text` (a typed one, or one as it is stored, which it keeps) under `name`, the name as
// the box shows it: a new row under the name stripped when no scheme has it (FindScheme), else
// over the text of the scheme found, its name kept, once `confirmOverwrite()` says yes. An
// empty text is never stored over a saved scheme: nothing is asked and nothing stored. This is
// the one place a scheme's text is stored over. Throws platform::DbError.
SchemeSave SaveScheme(platform::Database& db, const QString& name, const platform::StoredValue& text,
                      const std::function<bool()>& confirmOverwrite);

}  // namespace talmer
