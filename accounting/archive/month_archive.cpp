#include "accounting/archive/month_archive.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/archive/transfers.h"
#include "accounting/processing/journal_turnover.h"
#include "accounting/processing/month_balance.h"
#include "common/balanceline.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/stored_amount.h"
#include "platform/db.h"


namespace talmer {

namespace {

using platform::quoteIdentifier;

const QString kArhiva = QStringLiteral("arhiva");
const QString kBalanta = QStringLiteral("balanta");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kArchiveUnchanged = QStringLiteral("Arhiva nu a fost modificata.");

void deleteWhere(platform::Database& db, const QString& table, const QString& condition,
                 const QString& key)
{
    platform::Statement del = db.prepare(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(table), condition));
    del.bind(1, key);
    del.run();
}

// What one half of a month's archive came to.
enum class Half {
    Archived,  // rows added
    Empty,     // the month's table holds no rows: nothing to add
    Failed,    // a row could not be archived: nothing added
};

// Runs `half` inside a savepoint: a half that does not archive leaves nothing behind.
template <typename F>
Half atomicHalf(platform::Database& db, F&& half)
{
    platform::Transaction savepoint(db);
    const Half result = half();
    if (result == Half::Archived)
        savepoint.commit();
    return result;
}

Half archiveNotes(platform::Database& db, const common::Month& month, const QString& yearText)
{
    return atomicHalf(db, [&] {
        platform::Statement read = db.prepare(
            QStringLiteral("SELECT DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 ORDER BY rowid")
                .arg(quoteIdentifier(month.journalTable())));
        platform::Statement add = db.prepare(
            QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(quoteIdentifier(kArhiva)));
        Half result = Half::Empty;
        int note = 0;
        while (read.step()) {
            ++note;
            if (read.isNull(0) || read.isNull(5))
                return Half::Failed;
            const std::optional<QDate> date =
                ArchiveDate(read.text(0), QString::fromLatin1(month.code), yearText);
            if (!date)
                return Half::Failed;
            // SUME read as an amount (common::StoredAmount): a text, a blob or an amount past
            // the amount limit (archived changed once rounded) is no amount, and refuses the
            // archive naming the note.
            double sume = 0;
            try {
                sume = *common::StoredAmount(read, 5);
            } catch (const common::StoredAmountRefused& e) {
                throw RowAmountRefused(
                    e.fault, JournalNoteAmountRefusalText(
                                 QLatin1String(month.name), note, common::trimBlanks(read.text(3)),
                                 common::trimBlanks(read.text(4)), e.fault, e.figure, kArchiveUnchanged));
            }
            add.reset();
            add.bind(1, date->toString(kDateFormat));
            // DOC, EXPLIC, CONTD and CONTC move as they are stored, bytes and storage class.
            for (int col = 1; col <= 4; ++col)
                add.bind(col + 1, read.view(col));
            add.bind(6, common::RoundMoney(sume));
            add.run();
            result = Half::Archived;
        }
        return result;
    });
}

Half archiveBalance(platform::Database& db, const common::Month& month, const QString& yearText)
{
    return atomicHalf(db, [&] {
        // A row without its account or an amount ends the balance half: no memo. One with an
        // amount that is no amount (a text, a blob, a number past the amount limit, which the
        // memo's 15 significant digits would change) refuses the archive naming the row.
        QVector<common::BalanceRow> rows;
        QVector<platform::StoredValue> accounts;
        MonthBalanceRefusal refusal;
        switch (ReadMonthBalance(db, month.balanceTable(), rows, &accounts, &refusal)) {
        case MonthBalanceRead::Read:
            break;
        case MonthBalanceRead::AmountRefused:
            throw RowAmountRefused(refusal.fault, BalanceAmountRefusalText(QLatin1String(month.name),
                                                                           refusal, kArchiveUnchanged));
        case MonthBalanceRead::Missing:
        case MonthBalanceRead::Unreadable:
        case MonthBalanceRead::AmountMissing:
            return Half::Failed;
        }
        if (rows.isEmpty())
            return Half::Empty;
        QVector<common::StoredBalanceRow> records;
        records.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const common::BalanceRow& row = rows[i];
            // The memo carries an account as its stored text: an account stored as
            // anything else would come back changed.
            if (accounts[i].storage != platform::StorageClass::Text)
                return Half::Failed;
            records.append({accounts[i].bytes, row.ind, row.inc, row.rud, row.ruc});
        }
        // An account no record can carry would make a memo that reads back as nothing.
        const std::optional<QByteArray> memo = common::StoredBalanceMemo(records);
        if (!memo)
            return Half::Failed;
        const std::optional<QDate> first =
            CalendarDate(1, QString::fromLatin1(month.code), yearText);
        if (!first)
            return Half::Failed;
        platform::Statement add = db.prepare(
            QStringLiteral("INSERT INTO %1 (DAT, BALANTA) VALUES (?, ?)").arg(quoteIdentifier(kBalanta)));
        add.bind(1, first->toString(kDateFormat));
        add.bindText(2, *memo);
        add.run();
        return Half::Archived;
    });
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
    return archiveNotes(db, month, yearText) == Half::Archived;
}

bool ArchiveMonthBalance(platform::Database& db, const common::Month& month,
                         const QString& yearText)
{
    return archiveBalance(db, month, yearText) == Half::Archived;
}

MonthArchiveResult ArchiveOneMonth(platform::Database& db, const common::Month& month,
                                   const QString& yearText)
{
    const QString key = MonthKey(QString::fromLatin1(month.code), yearText);
    platform::Transaction transaction(db);
    deleteWhere(db, kArhiva, MonthKeyCondition(), key);
    deleteWhere(db, kBalanta, MonthKeyCondition(), key);
    // The month is archived whole or not at all: a month whose notes or balance cannot be
    // archived keeps its archive as it was, the removal above rolled back with the
    // transaction.
    if (!ArchiveMonthNotes(db, month, yearText))
        return MonthArchiveResult::NoJournal;
    if (!ArchiveMonthBalance(db, month, yearText))
        return MonthArchiveResult::NoBalance;
    transaction.commit();
    return MonthArchiveResult::Done;
}

const common::Month* ArchiveYear(platform::Database& db, const QString& yearText)
{
    const QString year = common::trimBlanks(yearText);
    platform::Transaction transaction(db);
    deleteWhere(db, kArhiva, YearKeyCondition(), year);
    deleteWhere(db, kBalanta, YearKeyCondition(), year);
    for (int m = 1; m <= 12; ++m) {
        const common::Month& month = common::monthAt(m);
        // A month table that is not in the database holds nothing to archive; any other
        // failure ends the run and the transaction takes the removal back with it.
        if (db.hasTable(month.journalTable()) &&
            archiveNotes(db, month, yearText) == Half::Failed)
            return &month;
        if (db.hasTable(month.balanceTable()) &&
            archiveBalance(db, month, yearText) == Half::Failed)
            return &month;
    }
    transaction.commit();
    return nullptr;
}

QString YearArchiveFailedText(const common::Month& month)
{
    return QStringLiteral("DATE INCOMPLETE IN LUNA %1 - ARHIVA NU A FOST MODIFICATA - OPERATIUNE ESUATA")
        .arg(QString::fromLatin1(month.name));
}

}  // namespace talmer
