// File names as the programs meet them: the same name in any case (files copied from
// older installations keep the case they had there).
#pragma once

#include <QString>

namespace platform {

// The name of an existing entry of `folder` equal to `name` without regard to case;
// `name` itself when none matches.
QString findCaseInsensitive(const QString& folder, const QString& name);
// folder + "/" + the case-insensitive match of name.
QString pathIn(const QString& folder, const QString& name);

}  // namespace platform
