// Profiles of the two commercial-management windows (ZUMP.MDB through ZUMPTERA.TMP from
// ZUMPTERA.MCO). Both copy BANCA and CASA first and rebuild their running balances,
// rounded to two decimals; the second window leaves out BANCA_AN, CASA_AN and a few
// fields of CLIENT and MARFA.
#pragma once

#include "updater/accounting/update_run.h"

namespace updater {

// Form6: 25 tables; probe: the table BANCA_AN opens.
const UpdaterProfile& CommercialUpdaterProfile();
// Form61: 23 tables; probe: RAPOARTE takes "01-01-2005" in DATA1.
const UpdaterProfile& SecondCommercialUpdaterProfile();

}  // namespace updater
