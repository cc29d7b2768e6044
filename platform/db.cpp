#include "platform/db.h"

namespace platform {

DbError::DbError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace platform
