// The trial-balance grid of the processing window: one row per chart record (in file
// order), the account in column 0 and eight amount columns. Each amount cell is empty,
// the one-character text "0", or a money text; its value is held in exact cents so that
// every "RoundMoney of the cell plus an amount" step is exact and cheap.
#pragma once

#include "common/balanceline.h"
#include "common/chart.h"
#include "common/money.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>

namespace talmer {

// The grid works in whole cents throughout: the amount cents and the one amount limit are
// the suite's own.
using common::CentsInRange;
using common::MoneyCents;
using common::MoneyFromCents;

// Columns of the grid (column 0 is the account).
enum TrialColumn {
    kColAccount = 0,
    kColOpenDebit = 1,    // "DEBIT PRECEDENT."
    kColOpenCredit = 2,   // "CREDIT PRECEDENT."
    kColTurnDebit = 3,    // "DEBIT RULAJE"
    kColTurnCredit = 4,   // "CREDIT RULAJE"
    kColTotalDebit = 5,   // "DEBIT TOTAL SUME"
    kColTotalCredit = 6,  // "CREDIT TOTALSUME"
    kColFinalDebit = 7,   // "DEBIT SOLD"
    kColFinalCredit = 8,  // "CREDIT SOLD"
    kTrialColumns = 9
};

class TrialBalance : public QAbstractTableModel {
public:
    // How an amount cell reads: never written, the text "0", or FormatMoney(cents).
    enum class Form : quint8 { Empty, PlainZero, Money };
    struct Cell {
        qint64 cents = 0;
        Form form = Form::Empty;
    };

    explicit TrialBalance(QObject* parent = nullptr);

    // Header texts and pixel widths of the columns (column 0: 0 = the grid's default).
    static QString headerText(int column);
    static int columnWidthTwips(int column);

    // Rows from the chart records, in order; the amount cells become empty and the account
    // lookup is built once here.
    void setAccounts(const QVector<common::AccountLine>& lines);
    int accountCount() const { return accounts_.size(); }

    // The account of row `row` (0-based) as a 15-character text.
    const QString& account(int row) const { return accounts_[row]; }
    // The first row whose trimmed account equals the trimmed `account`; -1 when none.
    int findAccount(const QString& account) const;

    const Cell& cell(int row, int column) const;
    qint64 cents(int row, int column) const { return cell(row, column).cents; }
    QString text(int row, int column) const;  // the cell as the grid shows it
    void setMoney(int row, int column, qint64 cents);
    void setPlainZero(int row, int column);

    // Cell := FormatMoney(RoundMoney(value) + cents); returns the new value.
    qint64 addTo(int row, int column, qint64 cents);
    // Adds an amount to one side's turnover and to that side's total (columns 3 and 5 for
    // the debit, 4 and 6 for the credit); returns the new total.
    qint64 addTurnover(int row, bool debitSide, qint64 cents);
    // Final balance rule: D - C > 0 gives (D - C, "0.00"), else ("0.00", C - D).
    void applyFinalBalance(int row, qint64 totalDebit, qint64 totalCredit);
    // Totals (columns 5, 6) from opening plus turnover, then the final balance, every row.
    void computeTotalsAndBalances();
    // The first amount cell (row by row) past the amount limit; false when none.
    bool findCellPastLimit(int* row, int* column) const;
    // True when a note of `cents` from `debitRow` to `creditRow` leaves the turnover, the
    // totals and the final balance of both rows within the amount limit.
    bool noteStaysInRange(int debitRow, int creditRow, qint64 cents) const;

    // The month balance rows: every row with a non-zero value in columns 1 to 4, in grid
    // order, the account trimmed and the amounts rounded to two decimals.
    QVector<common::BalanceRow> balanceRows() const;

    // Batch changes notify the view once.
    void beginBatch();
    void endBatch();

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void changed(int row, int column);
    Cell& at(int row, int column) { return cells_[row * (kTrialColumns - 1) + column - 1]; }

    QVector<QString> accounts_;
    QVector<Cell> cells_;             // rows x 8 amount cells
    QHash<QString, int> firstRow_;    // trimmed account -> first row
    int batch_ = 0;
};

}  // namespace talmer
