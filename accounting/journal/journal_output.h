// The journal's outputs from the grid's notes (rows 1 to NoteCount, saved or not): the
// journal page of the print file TIPAR.TXT and the journal browser page TIPAR.HTM.
#pragma once

#include <QString>

namespace talmer {

class JournalGrid;

// The journal page, 106 columns wide, every line ended by CR LF.
QString JournalPageText(const JournalGrid& grid, const QString& monthText);
// The journal browser page, lines ended by CR LF; every text from the grid and the
// company settings is escaped.
QString JournalHtmlText(const JournalGrid& grid, const QString& monthText);

// Why the pages cannot be made from the grid, empty when they can: a note (rows 1 to
// NoteCount) whose amount cannot be taken (JournalGrid::amountRefusal: a stored value that
// is no amount, an amount past the amount limit), or a total of the notes past the limit.
// The pages' money texts hold 15 significant digits and would show such an amount changed.
QString JournalPagesRefusal(const JournalGrid& grid);

// Write the pages into the working folder (atomically); false when they cannot be written.
bool WriteJournalPage(const QString& workingFolder, const JournalGrid& grid,
                      const QString& monthText);
bool WriteJournalHtml(const QString& workingFolder, const JournalGrid& grid,
                      const QString& monthText);

}  // namespace talmer
