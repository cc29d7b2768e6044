// The windows that the menus open, each made by one factory. A window that is not part
// of the program yet has no factory, and the menu button that would open it stays
// disabled. Wiring a window is one line in windows.cpp.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace talmer {

enum class WindowKind {
    // main menu
    Journal,            // JURNAL_BUN
    Processing,         // PRE
    // reports menu
    AnalyticBalance,    // BALA
    SyntheticBalance,   // SINTETIC
    AccountSheet,       // FISACONT
    // settings menu
    ChartOfAccounts,    // CONT
    ClosingSchemes,     // INCHIDERE
    TotallingAccounts,  // Form41
    ClearJournal,       // Form2
    ClearBalance,       // Form3
    Redefinitions,      // Form25
    JournalTransfer,    // TRANSFER_J
    BalanceTransfer,    // TRANSFER_B
    Redenomination,     // TRANSFER_D
    MonthArchive,       // arhiva
};

using WindowFactory = std::function<QWidget*(const QString& workingFolder)>;

// The factory of `kind`; empty while that window is not part of the program.
WindowFactory windowFactory(WindowKind kind);
// Replaces the factory of `kind` (tests); returns the previous one.
WindowFactory setWindowFactory(WindowKind kind, WindowFactory factory);

// Makes the window of `kind` and opens it from `menu` (the menu hides and comes back
// when the window closes). When making or showing the window fails, the menu stays
// on screen and the message `failureText` / `failureTitle` is shown; returns nullptr.
QWidget* openFromMenu(QWidget* menu, const WindowFactory& factory, const QString& workingFolder,
                      const QString& failureText, const QString& failureTitle);

}  // namespace talmer
