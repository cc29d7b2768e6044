// The texts of a database that could not be used: the in-use text when another program
// holds it, and the choice between that text and an operation's own failure text.
#pragma once

#include <QString>
#include <exception>

namespace common {

inline constexpr const char* kNotExclusiveText =
    "Baza de date NU este alocata exclusiv acestui proces. Operatiune abandonata.";
inline constexpr const char* kOperationFailedText = "OPERATIUNE ESUATA";

// The text of a failure met while using a database: the in-use text when another program
// held it past the busy timeout or under its exclusive file lock (a DbError that is busy()),
// else `otherwise`. Every window that tells a database in use from a broken one picks its
// text here.
QString DatabaseFailureText(const std::exception& failure,
                            const QString& otherwise = QString::fromLatin1(kOperationFailedText));

}  // namespace common
