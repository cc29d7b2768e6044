#include "accounting/processing/journal_turnover.h"

#include "accounting/processing/trial_balance.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"

namespace talmer {

JournalTurnover ReadJournalTurnover(platform::Database& db, const QString& table)
{
    JournalTurnover turnover;
    // A journal table that is not there is the missing journal.
    if (!db.hasTable(table)) {
        turnover.status = JournalTurnover::Status::Missing;
        return turnover;
    }
    auto slot = [&](QByteArrayView account) {
        const int n = turnover.accounts.slot(account);
        if (n == turnover.sums.size())
            turnover.sums.append(AccountTurnover{});
        return n;
    };
    // Rows are read as bytes and summed per distinct account; only the distinct accounts
    // become texts, where the run books them.
    platform::Statement st = db.prepare(QStringLiteral("SELECT CONTD, CONTC, SUME FROM %1 ORDER BY rowid")
                                            .arg(platform::quoteIdentifier(table)));
    while (st.step()) {
        const QByteArrayView debit = st.bytes(0);
        const QByteArrayView credit = st.bytes(1);
        if (debit.isNull() || credit.isNull() || !st.isNumber(2)) {
            turnover.status = JournalTurnover::Status::Unreadable;
            return turnover;
        }
        if (!common::AmountInRange(st.real(2))) {
            turnover.status = JournalTurnover::Status::PastLimit;
            turnover.refusedDebit = common::trimBlanks(st.text(0));
            turnover.refusedCredit = common::trimBlanks(st.text(1));
            turnover.refusedAmount = st.real(2);
            return turnover;
        }
        const qint64 amount = MoneyCents(st.real(2));
        const int d = slot(debit);
        const int c = slot(credit);
        turnover.sums[d].debit += amount;
        turnover.sums[d].onDebit = true;
        turnover.sums[c].credit += amount;
        turnover.sums[c].onCredit = true;
        ++turnover.notesRead;
    }
    if (turnover.notesRead == 0)
        turnover.status = JournalTurnover::Status::Missing;
    return turnover;
}

}  // namespace talmer
