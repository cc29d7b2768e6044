// The files a generated book writes beside its databases.
#pragma once

#include "platform/atomic_file.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace bench {

// Writes `bytes` to `path` through a temporary file and a rename; throws
// std::runtime_error naming the file when it cannot, so that no book is made without it.
inline void WriteBookFile(const QString& path, const QByteArray& bytes)
{
    if (!platform::writeFileAtomic(path, bytes))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The same for a text (platform::writeTextAtomic: UTF-8).
inline void WriteBookFile(const QString& path, const QString& text)
{
    if (!platform::writeTextAtomic(path, text))
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace bench
