// The month table: the one vocabulary of month names, codes, tables and extensions.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace common {

struct Month {
    int number;         // 1..12; 13 for DENOMINARE
    const char* name;   // "IANUARIE" .. "DECEMBRIE", "DENOMINARE"
    const char* code;   // "01".."12"; "" for DENOMINARE
    const char* ext;    // ".ian".."dec"; "" for DENOMINARE
    const char* lastDay;  // "31", "28" ...; "" for DENOMINARE

    bool isDenominare() const { return number == 13; }
    QString journalTable() const;  // "<NAME>_JUR"; "" for DENOMINARE
    QString balanceTable() const;  // "<NAME>_BAL"; "DENOMINARE_BAL"
    const Month& previous() const; // IANUARIE -> DECEMBRIE; DENOMINARE has none (itself)
};

// The twelve months (index 0 = IANUARIE).
const Month& monthAt(int number);  // 1..13
// Exact, case-sensitive match of the whole text; nullptr when none.
const Month* findMonth(const QString& text, bool withDenominare = false);
QStringList monthNames(bool withDenominare = false);
// The month before today's month (January -> DECEMBRIE).
const Month& previousCalendarMonth(const QDate& today);

// Every journal and balance table name (closed set for the checks of table names).
QStringList allJournalTables();
QStringList allBalanceTables(bool withDenominare = true);

// Texts of the month-box refusal.
inline constexpr const char* kAmbiguousMonthText = "LUNA AMBIGUA";
inline constexpr const char* kAmbiguousMonthTitle = "WARNING";

}  // namespace common
