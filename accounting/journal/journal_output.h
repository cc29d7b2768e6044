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

// Write the pages into the working folder (atomically); false when they cannot be written.
bool WriteJournalPage(const QString& workingFolder, const JournalGrid& grid,
                      const QString& monthText);
bool WriteJournalHtml(const QString& workingFolder, const JournalGrid& grid,
                      const QString& monthText);

}  // namespace talmer
