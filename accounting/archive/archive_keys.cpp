/*
 * Turns the user's year and month into archive keys and dates, and reads a month's first archived
 * balance. MonthKey builds the "mm-yyyy" text that MonthKeyCondition compares against a stored
 * "yyyy-mm-dd" column. YearKeyCondition does the same for "yyyy". FindArchivedBalance uses that
 * month condition to fetch a memo. ReadArchivedBalance parses the memo into rows.
 */
#include "accounting/archive/archive_keys.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"

namespace talmer {

bool YearAccepted(const QString& yearBoxText)
{
    // Whitespace is removed everywhere, not only at the ends, so " 20 05 " becomes "2005", reads
    // as 2005 and is accepted.
    QString compact = yearBoxText;
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char('\t'));
    compact.remove(QLatin1Char('\r'));
    compact.remove(QLatin1Char('\n'));
    // A text with no leading number reads as 0, which the range below rejects.
    const double year = common::LeadingNumber(compact);
    return year >= 1900 && year <= 2050;
}

QString YearText(const QString& yearBoxText)
{
    return common::trimBlanks(yearBoxText);
}

QString MonthKey(const QString& monthCode, const QString& yearText)
{
    return common::trimBlanks(monthCode) + QLatin1Char('-') + common::trimBlanks(yearText);
}

QString MonthKeyCondition(const QString& column)
{
    const QString c = platform::quoteIdentifier(column);
    // The column is rebuilt into the key's form: "2005-03-17" becomes "03" || '-' || "2005", which
    // equals the key "03-2005" bound to the one parameter.
    return QStringLiteral("(substr(%1, 6, 2) || '-' || substr(%1, 1, 4) = ?)").arg(c);
}

QString YearKeyCondition(const QString& column)
{
    const QString c = platform::quoteIdentifier(column);
    // The length test stops a value shorter than a full date from matching on its first four
    // characters alone.
    return QStringLiteral("(length(%1) >= 10 AND substr(%1, 1, 4) = ?)").arg(c);
}

std::optional<QDate> CalendarDate(int day, const QString& monthCode, const QString& yearText)
{
    bool monthOk = false;
    bool yearOk = false;
    const int month = common::trimBlanks(monthCode).toInt(&monthOk);
    const QString year = common::trimBlanks(yearText);
    // Only a plain four-digit year forms a date: "2005abc" or "20 05" form none.
    if (year.size() != 4)
        return std::nullopt;
    for (const QChar ch : year)
        if (!ch.isDigit() || ch.unicode() > 127)
            return std::nullopt;
    const int y = year.toInt(&yearOk);
    // Day 0 or less is refused here; a day past the month's end, such as 30 February, is left to
    // QDate's validity check below.
    if (!monthOk || !yearOk || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const QDate date(y, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QByteArray> FindArchivedBalance(platform::Database& db, const QString& monthCode,
                                              const QString& yearText)
{
    // ORDER BY rowid with LIMIT 1 picks the balance inserted first when a month holds several.
    platform::Statement find = db.prepare(QStringLiteral("SELECT BALANTA FROM %1 WHERE %2 "
                                                         "ORDER BY rowid LIMIT 1")
                                              .arg(platform::quoteIdentifier("balanta"),
                                                   MonthKeyCondition()));
    find.bind(1, MonthKey(monthCode, yearText));
    if (!find.step())
        return std::nullopt;
    // The text's bytes as SQLite holds them, never decoded: an account of another code
    // page reaches the memo reader as it was written.
    return find.bytes(0).toByteArray();
}

ArchivedBalanceRead ReadArchivedBalance(platform::Database& db, const QString& monthCode,
                                        const QString& yearText,
                                        QVector<common::StoredBalanceRow>& rows)
{
    // The rows are cleared first, so a NotFound result also leaves `rows` empty.
    rows.clear();
    const std::optional<QByteArray> memo = FindArchivedBalance(db, monthCode, yearText);
    if (!memo)
        return ArchivedBalanceRead::NotFound;
    if (!common::ReadStoredBalanceRecords(*memo, rows, common::RecordSpan::RunsOverLines))
        return ArchivedBalanceRead::Unreadable;
    return ArchivedBalanceRead::Read;
}

bool IsNoneText(const QString& boxText)
{
    return common::trimBlanks(boxText) == QLatin1String("NONE");
}

}  // namespace talmer
