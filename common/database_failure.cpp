/*
 * Gives the in-use text only for a DbError that reports busy(); every other exception gets
 * `otherwise`.
 */
#include "common/database_failure.h"

#include "platform/db.h"

namespace common {

QString DatabaseFailureText(const std::exception& failure, const QString& otherwise)
{
    const auto* db = dynamic_cast<const platform::DbError*>(&failure);
    return db && db->busy() ? QString::fromLatin1(kNotExclusiveText) : otherwise;
}

}  // namespace common
