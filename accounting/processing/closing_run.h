// Running a closing scheme on the trial-balance grid: for each pair A,B of the scheme
// text the final balance of A is moved to B and a closing note is booked.
#pragma once

#include "accounting/processing/trial_balance.h"

#include <QString>
#include <functional>

namespace talmer {

// Books one note (debit, credit, amount in cents); throws when it cannot be stored.
using NoteWriter = std::function<void(const QString& debit, const QString& credit, qint64 cents)>;

// The account as the failure message writes it: a number with a blank in place of the
// sign (" 601"), or, for a text that is no plain number, the text after a blank.
QString ClosingAccountText(const QString& account);

// The refusal of a note that would take a sum of its accounts past the amount limit:
// "Cu aceasta nota, o suma a contului depaseste limita sumelor: ... Operatiune ABANDONATA".
QString NotePastLimitText();

// Applies the pairs of `schemeText` in order, each pair's note stored before its grid
// cells change. An account without a grid row or a pair left incomplete shows
// "NU GASESC CONTUL <A> SAU <B>"; a note that cannot be stored shows "OPERATIUNE ESUATA"
// and leaves the pair's cells as they were; a pair whose note would take a sum past the
// amount limit shows NotePastLimitText() and changes nothing. Each ends the run; the
// pairs before it stay applied. Returns the count of pairs applied.
int ApplyClosingScheme(TrialBalance& grid, const QString& schemeText, const NoteWriter& writeNote);

}  // namespace talmer
