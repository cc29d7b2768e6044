#include "accounting/processing/closing_run.h"

#include "common/fields.h"
#include "common/database_failure.h"
#include "common/money.h"
#include "platform/messages.h"


namespace talmer {

QString ClosingAccountText(const QString& account)
{
    const QString text = common::trimBlanks(account);
    if (!common::IsPlainNumber(text))
        return QLatin1Char(' ') + text;
    const double value = common::LeadingNumber(text);
    const QString number = common::NumberText(value);
    return value < 0 ? number : QLatin1Char(' ') + number;
}

QString NotePastLimitText()
{
    return QStringLiteral("Cu aceasta nota, o suma a contului %1. Operatiune ABANDONATA")
        .arg(common::OverAmountLimitText());
}

namespace {

// Final balance written by a closing: the zero side is the one-character text "0".
void closingBalance(TrialBalance& grid, int row, qint64 debit, qint64 credit)
{
    if (debit - credit > 0) {
        grid.setMoney(row, kColFinalDebit, debit - credit);
        grid.setPlainZero(row, kColFinalCredit);
    } else {
        grid.setPlainZero(row, kColFinalDebit);
        grid.setMoney(row, kColFinalCredit, credit - debit);
    }
}

void showFailure(const QString& a, const QString& b)
{
    platform::showMessage(QStringLiteral("NU GASESC CONTUL ") + ClosingAccountText(a) +
                              QStringLiteral(" SAU ") + ClosingAccountText(b),
                          QStringLiteral("WARNING"));
}

}  // namespace

int ApplyClosingScheme(TrialBalance& grid, const QString& schemeText, const NoteWriter& writeNote)
{
    common::FieldReader reader(schemeText);
    int applied = 0;
    while (!reader.atEnd()) {
        const QString a = reader.next().value_or(QString());
        const std::optional<QString> bValue = reader.next();
        const QString b = bValue.value_or(QString());
        const int rowA = grid.findAccount(a);
        const int rowB = grid.findAccount(b);
        if (!bValue || rowA < 0 || rowB < 0) {
            showFailure(a, b);
            return applied;
        }
        // A's balance leaves A by the opposite side and enters B on its own side; A's
        // balance columns then read "0". No balance at all counts as a credit balance of 0.
        const bool debitBalance = grid.cents(rowA, kColFinalDebit) > 0;
        const qint64 amount = grid.cents(rowA, debitBalance ? kColFinalDebit : kColFinalCredit);
        const QString& debit = debitBalance ? b : a;
        const QString& credit = debitBalance ? a : b;
        if (!grid.noteStaysInRange(debitBalance ? rowB : rowA, debitBalance ? rowA : rowB, amount)) {
            platform::showMessage(NotePastLimitText(), QStringLiteral("WARNING"),
                                  platform::MessageIcon::Critical);
            return applied;
        }
        // The note first: when it cannot be stored the grid stays as it was, so the journal
        // and the trial balance never part.
        try {
            writeNote(common::trimBlanks(debit), common::trimBlanks(credit), amount);
        } catch (const std::exception& e) {
            platform::showMessage(common::DatabaseFailureText(e), QStringLiteral("WARNING"),
                                  platform::MessageIcon::Critical);
            return applied;
        }
        grid.addTurnover(rowA, !debitBalance, amount);
        grid.setPlainZero(rowA, kColFinalDebit);
        grid.setPlainZero(rowA, kColFinalCredit);
        grid.addTurnover(rowB, debitBalance, amount);
        closingBalance(grid, rowB, grid.cents(rowB, kColTotalDebit),
                       grid.cents(rowB, kColTotalCredit));
        ++applied;
    }
    return applied;
}

}  // namespace talmer
