// Profiles of the accounting-database window (TALMER.MDB) and of the pawn-shop window
// (ZOLPEN.MDB).
#pragma once

#include "updater/accounting/update_run.h"

#include <initializer_list>

namespace updater {

// Fields of one table, every one in the same copy mode.
QVector<common::FieldEntry> Fields(std::initializer_list<const char*> names,
                                   common::CopyMode mode = common::CopyMode::Direct);

// TALMER.MDB through TALMER.TMP from TALMER.MCO with the accounting copy list; probe: the
// table TOTALIZARI opens. A failed replacement ends without a message; the window closes
// after a completed update.
const UpdaterProfile& AccountingUpdaterProfile();

// ZOLPEN.MDB through ZOLPEN.TMP from ZOLPEN.MCO: ZOLPEN, CASA (with its running balance,
// plain form), DISPOZITII, MATERIALE; probe: CASA takes 123 in ORDINEA. The window closes
// after a completed update.
const UpdaterProfile& PawnShopUpdaterProfile();

}  // namespace updater
