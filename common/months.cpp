/*
 * Keeps the thirteen month entries in number order and answers lookups over them: by number, by
 * exact name, the month before one, and the journal and balance table names built from a name. An
 * entry's index is its number minus one, so the twelve calendar months come first and DENOMINARE
 * last; a caller that leaves DENOMINARE out stops its loop at twelve.
 */
#include "common/months.h"

namespace common {

namespace {

const Month kMonths[13] = {
    {1, "IANUARIE", "01", ".ian", "31"},   {2, "FEBRUARIE", "02", ".feb", "28"},
    {3, "MARTIE", "03", ".mar", "31"},     {4, "APRILIE", "04", ".apr", "30"},
    {5, "MAI", "05", ".mai", "31"},        {6, "IUNIE", "06", ".iun", "30"},
    {7, "IULIE", "07", ".iul", "31"},      {8, "AUGUST", "08", ".aug", "31"},
    {9, "SEPTEMBRIE", "09", ".sep", "30"}, {10, "OCTOMBRIE", "10", ".oct", "31"},
    {11, "NOIEMBRIE", "11", ".noi", "30"}, {12, "DECEMBRIE", "12", ".dec", "31"},
    {13, "DENOMINARE", "", "", ""},
};

}  // namespace

QString Month::journalTable() const
{
    return isDenominare() ? QString() : QString::fromLatin1(name) + QStringLiteral("_JUR");
}

QString Month::balanceTable() const { return QString::fromLatin1(name) + QStringLiteral("_BAL"); }

const Month& Month::previous() const
{
    if (isDenominare())
        return *this;
    // Index is number minus two because indexes start at zero: APRILIE (4) gives index 2, MARTIE,
    // and IANUARIE (1) wraps to index 11, DECEMBRIE.
    return kMonths[number == 1 ? 11 : number - 2];
}

// A number outside 1..13 falls back to IANUARIE: monthAt(0) and monthAt(14) both give index 0.
const Month& monthAt(int number) { return kMonths[(number >= 1 && number <= 13) ? number - 1 : 0]; }

const Month* findMonth(const QString& text, bool withDenominare)
{
    const int last = withDenominare ? 13 : 12;
    for (int i = 0; i < last; ++i)
        if (text == QLatin1String(kMonths[i].name))
            return &kMonths[i];
    return nullptr;
}

QStringList monthNames(bool withDenominare)
{
    QStringList names;
    const int last = withDenominare ? 13 : 12;
    for (int i = 0; i < last; ++i)
        names << QString::fromLatin1(kMonths[i].name);
    return names;
}

const Month& previousCalendarMonth(const QDate& today)
{
    const int m = today.month();
    return kMonths[m == 1 ? 11 : m - 2];
}

QStringList allJournalTables()
{
    QStringList names;
    // Only the twelve calendar months, since DENOMINARE's journalTable is empty and it has no
    // journal table.
    for (int i = 0; i < 12; ++i)
        names << kMonths[i].journalTable();
    return names;
}

QStringList allBalanceTables(bool withDenominare)
{
    QStringList names;
    for (int i = 0; i < (withDenominare ? 13 : 12); ++i)
        names << kMonths[i].balanceTable();
    return names;
}

}  // namespace common
