#include "accounting/processing/journal_turnover.h"

#include "accounting/processing/processing_accounts.h"
#include "accounting/processing/trial_balance.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"

#include <optional>

namespace talmer {

namespace {

// A note's account as its refusal names it; a missing one as the empty text.
QString noteAccountFigure(platform::StorageClass storage, QByteArrayView bytes)
{
    if (storage == platform::StorageClass::Null)
        return QString();
    if (const std::optional<QString> account = CarriedAccount(storage, bytes))
        return common::trimBlanks(*account);
    return RefusedAccountFigure(storage, bytes);
}

}  // namespace

QString JournalNoteAmountRefusalText(const QString& monthName, int note, const QString& debit,
                                     const QString& credit, common::StoredAmountFault fault,
                                     const QString& figure, const QString& outcome)
{
    return common::StoredAmountRefusalText(QStringLiteral("Jurnalul lunii %1 are la nota %2 (%3 / %4)")
                                               .arg(monthName, QString::number(note), debit, credit),
                                           fault, figure, outcome);
}

JournalTurnover ReadJournalTurnover(platform::Database& db, const QString& table)
{
    JournalTurnover turnover;
    // A journal table that is not there is the missing journal.
    if (!db.hasTable(table)) {
        turnover.status = JournalTurnover::Status::Missing;
        return turnover;
    }
    // The number of an account of the current note; -1 when the processing cannot carry it
    // (a text of another code page, a blob). Whether its bytes are UTF-8 is asked once, when
    // the index first meets them.
    // The storage class is taken before the bytes: reading a number's bytes converts it.
    platform::StorageClass storage[2];
    QByteArrayView account[2];
    auto slot = [&](int side) {
        if (storage[side] == platform::StorageClass::Blob)
            return -1;
        const int n = turnover.accounts.slot(account[side]);
        if (n == turnover.sums.size()) {
            if (!CarriedAccount(storage[side], account[side]))
                return -1;
            turnover.sums.append(AccountTurnover{});
        }
        return n;
    };
    const auto refuse = [&](JournalTurnover::Status status) {
        turnover.status = status;
        turnover.refusedDebit = noteAccountFigure(storage[0], account[0]);
        turnover.refusedCredit = noteAccountFigure(storage[1], account[1]);
    };
    // Rows are read as bytes and summed per distinct account; only the distinct accounts
    // become texts, where the run books them.
    platform::Statement st = db.prepare(QStringLiteral("SELECT CONTD, CONTC, SUME FROM %1 ORDER BY rowid")
                                            .arg(platform::quoteIdentifier(table)));
    while (st.step()) {
        for (int side = 0; side < 2; ++side)
            storage[side] = st.storageClass(side);
        for (int side = 0; side < 2; ++side)
            account[side] = st.bytes(side);
        turnover.lacksDebit = storage[0] == platform::StorageClass::Null;
        turnover.lacksCredit = storage[1] == platform::StorageClass::Null;
        turnover.lacksAmount = st.isNull(2);
        if (turnover.lacksDebit || turnover.lacksCredit || turnover.lacksAmount) {
            // A note without an account or an amount is named with what it lacks.
            refuse(JournalTurnover::Status::Unreadable);
            return turnover;
        }
        const int d = slot(0);
        const int c = d < 0 ? -1 : slot(1);
        if (d < 0 || c < 0) {
            turnover.refusedOnDebit = d < 0;
            refuse(JournalTurnover::Status::AccountRefused);
            return turnover;
        }
        // The amount through the one reader of a stored amount: a text, a blob, a number
        // that is not finite or past the amount limit is named with its note.
        double amount = 0;
        try {
            amount = *common::StoredAmount(st, 2);
        } catch (const common::StoredAmountRefused& e) {
            refuse(JournalTurnover::Status::AmountRefused);
            turnover.amountFault = e.fault;
            turnover.refusedAmount = e.figure;
            return turnover;
        }
        const qint64 cents = MoneyCents(amount);
        turnover.sums[d].debit += cents;
        turnover.sums[d].onDebit = true;
        turnover.sums[c].credit += cents;
        turnover.sums[c].onCredit = true;
        ++turnover.notesRead;
    }
    if (turnover.notesRead == 0)
        turnover.status = JournalTurnover::Status::Missing;
    return turnover;
}

}  // namespace talmer
