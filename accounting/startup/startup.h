// Start-up of the accounting program: company settings, instance lock, daily copies,
// then the main menu.
#pragma once

#include <QDate>
#include <QString>

namespace talmer {

class Form1;

// Told at start-up when TALMER.MDB fails its check: the day's copies were not made.
inline constexpr const char* kDamagedDatabaseText =
    "Baza de date TALMER.MDB este deteriorata. Copiile de siguranta ale zilei nu au fost "
    "facute; copiile facute inainte au ramas neschimbate. Contactati producatorul.";

// Ends a start that found TALMER.MDB held by another program (past the busy timeout, or
// under its exclusive file lock): the in-use message, title "TALMER", and the instance
// mark freed. The database is there: it is never taken for a missing one.
void endStartInUse(const QString& workingFolder);

// Runs the start-up procedure on `workingFolder`; returns false when the program must
// end at once (an installation cut short in the folder that cannot be finished or undone,
// instance lock refused, the database in use when the daily copies are made, or the
// database check of the main menu failed).
// Otherwise the main menu is shown; closing it ends the program.
bool StartAccountingProgram(const QString& workingFolder);

// The same procedure with the day of the copies given; returns the main menu (owned by
// the caller), or nullptr when the program must end.
Form1* startAccountingProgram(const QString& workingFolder, const QDate& today);

}  // namespace talmer
