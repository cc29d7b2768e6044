// A cell of a grid that a window loads from a table and writes back whole: the text it
// shows and, for as long as it shows what was loaded, the value as it was stored, so that a
// save writes an untouched cell back as it was.
#pragma once

#include "platform/db_stored.h"

#include <QString>
#include <optional>

namespace common {

struct StoredCell {
    QString text;
    std::optional<platform::StoredValue> stored;  // none once the text is changed, or for a typed cell
};

}  // namespace common
