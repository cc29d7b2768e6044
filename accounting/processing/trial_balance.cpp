/*
 * Keeps the trial balance as a Qt table model: the account texts are in accounts_, and each row's
 * amount cells, one per column after the account, sit in the flat vector cells_. Each cell holds
 * cents and a form that decides whether it shows empty, as "0" or as money. setAccounts rebuilds
 * the rows and an index from stripped account to first row. The set and add methods write cells
 * and notify the views. computeTotalsAndBalances derives the total and balance columns in a batch
 * that signals once, and balanceRows gives the rows that have any opening or turnover amount.
 */
#include "accounting/processing/trial_balance.h"

#include "common/fields.h"
#include "common/money.h"

#include <QBrush>
#include <QColor>
#include <cmath>

namespace talmer {

namespace {

const char* const kHeaders[kTrialColumns] = {
    "CONT",         "DEBIT PRECEDENT.", "CREDIT PRECEDENT.", "DEBIT RULAJE",  "CREDIT RULAJE",
    "DEBIT TOTAL SUME", "CREDIT TOTALSUME", "DEBIT SOLD",    "CREDIT SOLD"};
// The opening-sum columns are as wide as their headers "DEBIT PRECEDENT." and
// "CREDIT PRECEDENT."; the others hold their headers at 1500 and 2400.
const int kWidths[kTrialColumns] = {0, 1635, 1755, 1500, 1500, 2400, 2400, 1500, 1500};

}  // namespace

TrialBalance::TrialBalance(QObject* parent) : QAbstractTableModel(parent) {}

QString TrialBalance::headerText(int column)
{
    return (column >= 0 && column < kTrialColumns) ? QString::fromLatin1(kHeaders[column])
                                                   : QString();
}

int TrialBalance::columnWidthTwips(int column)
{
    return (column >= 0 && column < kTrialColumns) ? kWidths[column] : 0;
}

void TrialBalance::setAccounts(const QVector<common::AccountLine>& lines)
{
    beginResetModel();
    accounts_.clear();
    accounts_.reserve(lines.size());
    firstRow_.clear();
    firstRow_.reserve(lines.size());
    for (const common::AccountLine& line : lines) {
        // Accounts are fitted to 15 characters for display, and the lookup key is that text
        // stripped.
        const QString account = common::fitText(line.account, 15);
        const QString key = common::trimBlanks(account);
        // When an account occurs twice, findAccount returns its first row, but every occurrence
        // still gets its cells.
        if (!firstRow_.contains(key))
            firstRow_.insert(key, accounts_.size());
        accounts_.append(account);
    }
    // All cells start empty, stored row by row with the account column left out.
    cells_.fill(Cell{}, accounts_.size() * (kTrialColumns - 1));
    endResetModel();
}

int TrialBalance::findAccount(const QString& account) const
{
    // Returns -1 when the stripped account is not in the grid.
    return firstRow_.value(common::trimBlanks(account), -1);
}

const TrialBalance::Cell& TrialBalance::cell(int row, int column) const
{
    // The cell at row r and column c sits at r*(kTrialColumns-1)+c-1; there is no range check, so
    // c must be an amount column and r a grid row.
    return cells_[row * (kTrialColumns - 1) + column - 1];
}

QString TrialBalance::text(int row, int column) const
{
    if (column == kColAccount)
        return accounts_[row];
    const Cell& c = cell(row, column);
    switch (c.form) {
    case Form::Empty:
        return QString();
    case Form::PlainZero:
        return QStringLiteral("0");
    case Form::Money:
        break;
    }
    // Only a Money cell goes through FormatMoney; a PlainZero cell always shows "0".
    return common::FormatMoney(MoneyFromCents(c.cents));
}

void TrialBalance::setMoney(int row, int column, qint64 cents)
{
    at(row, column) = Cell{cents, Form::Money};
    changed(row, column);
}

void TrialBalance::setPlainZero(int row, int column)
{
    at(row, column) = Cell{0, Form::PlainZero};
    changed(row, column);
}

qint64 TrialBalance::addTo(int row, int column, qint64 cents)
{
    const qint64 value = cell(row, column).cents + cents;
    setMoney(row, column, value);
    return value;
}

qint64 TrialBalance::addTurnover(int row, bool debitSide, qint64 cents)
{
    // The turnover and total of the same side both grow, and the new total is returned: 500 cents
    // added on a total debit of 1000 returns 1500.
    addTo(row, debitSide ? kColTurnDebit : kColTurnCredit, cents);
    return addTo(row, debitSide ? kColTotalDebit : kColTotalCredit, cents);
}

void TrialBalance::applyFinalBalance(int row, qint64 totalDebit, qint64 totalCredit)
{
    // Only one balance side is nonzero: totals of 1500 debit and 400 credit give a debit balance
    // of 1100 and 0 credit, and equal totals give 0 on both sides.
    if (totalDebit - totalCredit > 0) {
        setMoney(row, kColFinalDebit, totalDebit - totalCredit);
        setMoney(row, kColFinalCredit, 0);
    } else {
        setMoney(row, kColFinalDebit, 0);
        setMoney(row, kColFinalCredit, totalCredit - totalDebit);
    }
}

void TrialBalance::computeTotalsAndBalances()
{
    // Inside the batch setMoney does not signal; endBatch reports the whole grid once.
    beginBatch();
    for (int row = 0; row < accounts_.size(); ++row) {
        const qint64 debit = cents(row, kColOpenDebit) + cents(row, kColTurnDebit);
        const qint64 credit = cents(row, kColOpenCredit) + cents(row, kColTurnCredit);
        setMoney(row, kColTotalDebit, debit);
        setMoney(row, kColTotalCredit, credit);
        applyFinalBalance(row, debit, credit);
    }
    endBatch();
}

bool TrialBalance::findCellPastLimit(int* row, int* column) const
{
    for (int r = 0; r < accounts_.size(); ++r) {
        // Rows are scanned top to bottom and columns left to right from the first amount column,
        // so the first cell past the limit in reading order is named.
        for (int c = kColOpenDebit; c < kTrialColumns; ++c) {
            if (!CentsInRange(cents(r, c))) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

bool TrialBalance::noteStaysInRange(int debitRow, int creditRow, qint64 amount) const
{
    // Both rows are checked with the note applied; when debit and credit are the same account,
    // that row takes the amount on both sides.
    for (const int row : {debitRow, creditRow}) {
        const qint64 onDebit = row == debitRow ? amount : 0;
        const qint64 onCredit = row == creditRow ? amount : 0;
        const qint64 totalDebit = cents(row, kColTotalDebit) + onDebit;
        const qint64 totalCredit = cents(row, kColTotalCredit) + onCredit;
        // The difference of the totals, which sets the final balance, can pass the limit even when
        // both totals are within it, so it is checked too.
        if (!CentsInRange(cents(row, kColTurnDebit) + onDebit) ||
            !CentsInRange(cents(row, kColTurnCredit) + onCredit) || !CentsInRange(totalDebit) ||
            !CentsInRange(totalCredit) || !CentsInRange(totalDebit - totalCredit))
            return false;
    }
    return true;
}

QVector<common::BalanceRow> TrialBalance::balanceRows() const
{
    QVector<common::BalanceRow> rows;
    for (int row = 0; row < accounts_.size(); ++row) {
        const qint64 ind = cents(row, kColOpenDebit);
        const qint64 inc = cents(row, kColOpenCredit);
        const qint64 rud = cents(row, kColTurnDebit);
        const qint64 ruc = cents(row, kColTurnCredit);
        // Rows with no opening and no turnover amount are skipped; only these four sums of each
        // row are given.
        if (ind == 0 && inc == 0 && rud == 0 && ruc == 0)
            continue;
        common::BalanceRow b;
        b.cont = common::trimBlanks(accounts_[row]);
        b.ind = MoneyFromCents(ind);
        b.inc = MoneyFromCents(inc);
        b.rud = MoneyFromCents(rud);
        b.ruc = MoneyFromCents(ruc);
        rows.append(b);
    }
    return rows;
}

void TrialBalance::beginBatch() { ++batch_; }

void TrialBalance::endBatch()
{
    // Batches nest: only the outermost endBatch signals, and it does not signal for an empty grid.
    if (--batch_ == 0 && !accounts_.isEmpty())
        emit dataChanged(index(0, 0), index(accounts_.size() - 1, kTrialColumns - 1));
}

void TrialBalance::changed(int row, int column)
{
    // Inside a batch the single-cell signal is held back.
    if (batch_ == 0) {
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }
}

int TrialBalance::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : accounts_.size();
}

int TrialBalance::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kTrialColumns;
}

QVariant TrialBalance::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= accounts_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::BackgroundRole:
        // The account column is fixed (green); amount cells are light yellow.
        return index.column() == kColAccount ? QBrush(QColor(0, 255, 0))
                                             : QBrush(QColor(255, 255, 192));
    case Qt::TextAlignmentRole:
        return index.column() == kColAccount
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TrialBalance::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; rows have no header text.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headerText(section);
    return {};
}

}  // namespace talmer
