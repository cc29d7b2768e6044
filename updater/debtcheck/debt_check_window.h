// The buttons of the debt-check frame of an updater window: "VERIFICA " (Command4) runs
// the check and shows its report in Text2, "CORECTEAZA" (Command5) rebuilds the debt rows
// of the documents that the window's last check reported.
#pragma once

#include "updater/debtcheck/debt_check.h"

class QWidget;

namespace updater {

struct UpdaterState;

inline constexpr const char* kVerifyRefused =
    "Nu a fost facut testul!!! sau ESTE nevoie de update(EXECUTA_UPDATE). Rog reveniti.";
inline constexpr const char* kCorrectRefused =
    "Nu a fost facuta verificarea!!! sau NU ESTE nevoie de CORECTIE.";
inline constexpr const char* kCorrectDone =
    "OPERATIUNE EXECUTATA. Pentru siguranta refaceti testul.";
inline constexpr const char* kLargeReport =
    "Fisierul este mare .Pentru vizualizare se segmenteaza.";

// The click of "VERIFICA ": clears `mismatchFound`, refuses without a passed test
// (UpdateNeeded 0 and TestDone 1), otherwise runs the check, writes TIPAR.TXT and shows
// it in the window's Text2 (and in the viewer when it is over 30000 bytes);
// `mismatchFound` becomes 1 when a document was reported.
void RunVerifyDebts(QWidget* window, const DebtCheckConfig& config, const QString& workingFolder,
                    const UpdaterState& state, int& mismatchFound);

// The click of "CORECTEAZA": runs only when `mismatchFound` is 1 and clears it when done.
void RunCorrectDebts(const DebtCheckConfig& config, const QString& workingFolder,
                     int& mismatchFound);

// Connects Command4 and Command5 of `window` to the two runs. `state` and `mismatchFound`
// must live as long as the window.
void ConnectDebtCheck(QWidget* window, const DebtCheckConfig& config, const QString& workingFolder,
                      const UpdaterState& state, int& mismatchFound);

}  // namespace updater
