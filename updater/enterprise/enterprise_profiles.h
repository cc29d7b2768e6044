// Profiles of the two enterprise-management windows (TIRBALONE.MDB through TIRBALONE.TMP
// from TIRBALONE.MCO).
#pragma once

#include "updater/accounting/update_run.h"

#include <functional>

namespace updater {

// Form5: 38 tables and then the six service tables (44 in all); a null becomes a single
// blank on the way except in the fields copied directly; FUR of CASA is cut to 40
// characters. `progress` receives the name of every table whose rows were copied; the
// last service table, MARFA_DET, reports even when its copy ends early: its own name
// once the live table has been opened, otherwise the last table of the run whose live
// table could be opened (an empty name when there was none).
// Probe: MARFA_DET takes "I" in DENUMIRE.
UpdaterProfile EnterpriseUpdaterProfile(std::function<void(const QString& table)> progress);

// Form51: 39 tables, every field copied directly except FUR of BANCA and of CASA, cut to
// 40 characters; after a completed migration the missing sales agents are filled in.
// Probe: IESIRI takes "EXIG" in AGENT.
const UpdaterProfile& SecondEnterpriseUpdaterProfile();

}  // namespace updater
