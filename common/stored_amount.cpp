#include "common/stored_amount.h"

#include "platform/db.h"

#include <string>

namespace common {

StoredAmountNotNumber::StoredAmountNotNumber(int column)
    : std::runtime_error("the stored amount of column " + std::to_string(column) + " is no number"),
      column(column)
{
}

std::optional<double> StoredAmount(const platform::Statement& st, int col)
{
    switch (st.storageClass(col)) {
    case platform::StorageClass::Integer:
    case platform::StorageClass::Real:
        return st.real(col);
    case platform::StorageClass::Null:
        return std::nullopt;
    case platform::StorageClass::Text:
    case platform::StorageClass::Blob:
        break;
    }
    throw StoredAmountNotNumber(col);
}

}  // namespace common
