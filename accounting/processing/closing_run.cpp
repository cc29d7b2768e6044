#include "accounting/processing/closing_run.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/messages.h"

#include <QRegularExpression>

namespace talmer {

QString ClosingAccountText(const QString& account)
{
    static const QRegularExpression plainNumber(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = common::trimBlanks(account);
    if (!plainNumber.match(text).hasMatch())
        return QLatin1Char(' ') + text;
    const double value = common::LeadingNumber(text);
    const QString number = common::NumberText(value);
    return value < 0 ? number : QLatin1Char(' ') + number;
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
        QString debit, credit;
        qint64 amount = 0;
        if (grid.cents(rowA, kColFinalDebit) > 0) {
            // A has a debit balance: it moves to B's debit side.
            amount = grid.cents(rowA, kColFinalDebit);
            grid.addTo(rowA, kColTurnCredit, amount);
            grid.addTo(rowA, kColTotalCredit, amount);
            grid.setPlainZero(rowA, kColFinalDebit);
            grid.setPlainZero(rowA, kColFinalCredit);
            grid.addTo(rowB, kColTurnDebit, amount);
            const qint64 d = grid.addTo(rowB, kColTotalDebit, amount);
            closingBalance(grid, rowB, d, grid.cents(rowB, kColTotalCredit));
            debit = b;
            credit = a;
        } else {
            // A credit balance, or none: it moves to B's credit side.
            amount = grid.cents(rowA, kColFinalCredit);
            grid.addTo(rowA, kColTurnDebit, amount);
            grid.addTo(rowA, kColTotalDebit, amount);
            grid.setPlainZero(rowA, kColFinalDebit);
            grid.setPlainZero(rowA, kColFinalCredit);
            grid.addTo(rowB, kColTurnCredit, amount);
            const qint64 c = grid.addTo(rowB, kColTotalCredit, amount);
            closingBalance(grid, rowB, grid.cents(rowB, kColTotalDebit), c);
            debit = a;
            credit = b;
        }
        try {
            writeNote(common::trimBlanks(debit), common::trimBlanks(credit), amount);
        } catch (const std::exception&) {
            showFailure(a, b);
            return applied;
        }
        ++applied;
    }
    return applied;
}

}  // namespace talmer
