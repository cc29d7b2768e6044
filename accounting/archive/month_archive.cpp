#include "accounting/archive/month_archive.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/processing/month_balance.h"
#include "common/balanceline.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"

#include <QVariant>

namespace talmer {

namespace {

using platform::quoteIdentifier;

const QString kArhiva = QStringLiteral("arhiva");
const QString kBalanta = QStringLiteral("balanta");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

void deleteWhere(platform::Database& db, const QString& table, const QString& condition,
                 const QString& key)
{
    platform::Statement del = db.prepare(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(table), condition));
    del.bind(1, key);
    del.run();
}

// Runs `half` inside a savepoint: a half that fails leaves nothing behind.
template <typename F>
bool atomicHalf(platform::Database& db, F&& half)
{
    platform::Transaction savepoint(db);
    if (!half())
        return false;
    savepoint.commit();
    return true;
}

}  // namespace

std::optional<QDate> ArchiveDate(const QString& noteDate, const QString& monthCode,
                                 const QString& yearText)
{
    const QString date = common::trimBlanks(noteDate);
    const int day = static_cast<int>(common::LeadingNumber(date.left(2)));
    if (auto exact = CalendarDate(day, monthCode, yearText))
        return exact;
    return CalendarDate(1, monthCode, yearText);
}

bool ArchiveMonthNotes(platform::Database& db, const common::Month& month, const QString& yearText)
{
    return atomicHalf(db, [&] {
        platform::Statement read = db.prepare(
            QStringLiteral("SELECT DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 ORDER BY rowid")
                .arg(quoteIdentifier(month.journalTable())));
        platform::Statement add = db.prepare(
            QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(quoteIdentifier(kArhiva)));
        bool any = false;
        while (read.step()) {
            if (read.isNull(0) || read.isNull(5))
                return false;
            const std::optional<QDate> date =
                ArchiveDate(read.text(0), QString::fromLatin1(month.code), yearText);
            if (!date)
                return false;
            bool numeric = true;
            const QVariant amount = read.value(5);
            const double sume = amount.toDouble(&numeric);
            if (!numeric)
                return false;
            add.reset();
            add.bind(1, date->toString(kDateFormat));
            for (int col = 1; col <= 4; ++col)
                add.bind(col + 1, read.value(col));
            add.bind(6, common::RoundMoney(sume));
            add.run();
            any = true;
        }
        return any;
    });
}

bool ArchiveMonthBalance(platform::Database& db, const common::Month& month,
                         const QString& yearText)
{
    return atomicHalf(db, [&] {
        const std::optional<QDate> first =
            CalendarDate(1, QString::fromLatin1(month.code), yearText);
        if (!first)
            return false;
        // A row without its account or an amount ends the balance half: no memo.
        QVector<common::BalanceRow> rows;
        if (!ReadMonthBalance(db, month.balanceTable(), rows) || rows.isEmpty())
            return false;
        platform::Statement add = db.prepare(
            QStringLiteral("INSERT INTO %1 (DAT, BALANTA) VALUES (?, ?)").arg(quoteIdentifier(kBalanta)));
        add.bind(1, first->toString(kDateFormat));
        add.bind(2, common::BalanceMemo(rows));
        add.run();
        return true;
    });
}

MonthArchiveResult ArchiveOneMonth(platform::Database& db, const common::Month& month,
                                   const QString& yearText)
{
    const QString key = MonthKey(QString::fromLatin1(month.code), yearText);
    platform::Transaction transaction(db);
    deleteWhere(db, kArhiva, MonthKeyCondition(), key);
    deleteWhere(db, kBalanta, MonthKeyCondition(), key);
    // A month whose notes cannot be archived keeps its archive as it was: the removal
    // above is rolled back with the transaction.
    if (!ArchiveMonthNotes(db, month, yearText))
        return MonthArchiveResult::NoJournal;
    const bool balance = ArchiveMonthBalance(db, month, yearText);
    transaction.commit();
    return balance ? MonthArchiveResult::Done : MonthArchiveResult::NoBalance;
}

void ArchiveYear(platform::Database& db, const QString& yearText)
{
    const QString year = common::trimBlanks(yearText);
    platform::Transaction transaction(db);
    deleteWhere(db, kArhiva, YearKeyCondition(), year);
    deleteWhere(db, kBalanta, YearKeyCondition(), year);
    for (int m = 1; m <= 12; ++m) {
        const common::Month& month = common::monthAt(m);
        // A month table missing from the database makes only that month's half fail.
        try {
            ArchiveMonthNotes(db, month, yearText);
        } catch (const platform::DbError&) {
        }
        try {
            ArchiveMonthBalance(db, month, yearText);
        } catch (const platform::DbError&) {
        }
    }
    transaction.commit();
}

}  // namespace talmer
