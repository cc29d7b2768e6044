// Schema definitions of the product databases that the updater brings to their current
// structure: the pawn-shop database (ZOLPEN.MDB, template ZOLPEN.MCO), the
// commercial-management database (ZUMP.MDB, template ZUMPTERA.MCO) and the
// enterprise-management database (TIRBALONE.MDB, template TIRBALONE.MCO).
#pragma once

#include "common/schema.h"

namespace common {

const DatabaseDef& PawnShopSchema();        // ZOLPEN.MCO
const DatabaseDef& CommercialSchema();      // ZUMPTERA.MCO
const DatabaseDef& EnterpriseSchema();      // TIRBALONE.MCO

// Marker that a new sale line (IESIRI.AGENT) of the enterprise database carries until
// its sales agent is filled in from the client receivables.
inline constexpr const char* kAgentToFillMarker = "\\/";

}  // namespace common
