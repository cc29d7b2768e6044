// What the analytic and the synthetic balance pages share: the rows of a month balance
// table, the eight amounts of a balance line, the column stops and heads of the text page,
// the browser page, and the print parameters of the two windows.
#pragma once

#include <QString>
#include <QVector>

#include "common/chart.h"
#include "common/months.h"
#include "common/past_limit.h"
#include "common/printfile.h"
#include "platform/atomic_file.h"

namespace platform {
class Database;
}

namespace talmer {

// The check box "cu sau fara denumirea contului.": ticked gives the page without names.
enum class BalanceLayout { WithNames, WithoutNames };

inline BalanceLayout layoutFromCheck(bool ticked)
{
    return ticked ? BalanceLayout::WithoutNames : BalanceLayout::WithNames;
}

// Texts shared by the balance windows.
inline constexpr const char* kNoDataText = "NU EXISTA DATE IN ACEASTA LUNA";
inline constexpr const char* kBalanceInstructionText =
    "Clik pentru vizualizare dupa selectie luna.ATENTIE!! bifa cu sau fara denumirea contului";

// One row of a month balance table: CONT trimmed and cut to 15, the amounts rounded.
struct BalanceRow {
    QString account;
    double ind = 0;
    double inc = 0;
    double rud = 0;
    double ruc = 0;
};

// The rows in table order. `complete` is false when a row with a missing value (CONT or an
// amount without a value) stopped the reading: `rows` then holds the rows before it.
struct BalanceRows {
    QVector<BalanceRow> rows;
    bool complete = true;
};

// Reads CONT, IND, INC, RUD, RUC of every row of the month's balance table in table order,
// each amount as a number only (common::ReportAmount).
// Throws platform::DbError when the table does not exist or cannot be read,
// common::StoredAmountRefused for an amount that is a text or a blob, and
// common::AmountPastLimit for an amount past the amount limit, named as it is stored.
BalanceRows ReadBalanceRows(platform::Database& db, const common::Month& month);

enum class PageResult;

// Opens TALMER.MDB of the working folder and reads the month's rows. Gives Written when
// they were read, NoData when the month has no balance table. A database that cannot be
// read (held by another program, damaged, missing) throws platform::DbError, an amount
// that is no number common::StoredAmountRefused and one past the amount limit
// common::AmountPastLimit: a failed read is never taken for "no data".
PageResult LoadBalanceRows(const QString& workingFolder, const common::Month& month, BalanceRows& rows);

// The eight amounts of a balance line, in column order.
struct BalanceFigures {
    double openingDebit = 0;
    double openingCredit = 0;
    double turnoverDebit = 0;
    double turnoverCredit = 0;
    double totalDebit = 0;
    double totalCredit = 0;
    double finalDebit = 0;
    double finalCredit = 0;
};

// The eight amounts of a balance line from its four amounts in whole cents (opening and
// turnover, debit and credit): the total sums and the final balance taken in cents, the
// difference on the debit side when the debit total is the larger, else on the credit side
// (equal totals give 0 on both). An amount or sum past the amount limit throws
// common::AmountPastLimit on the line of `code`, its column named by
// common::BalanceColumnName.
BalanceFigures LineFigures(const QString& code, __int128 ind, __int128 inc, __int128 rud,
                           __int128 ruc);

// The refusal of a balance page for an amount or sum past the amount limit.
QString BalanceRefusalText(const common::AmountPastLimit& refusal);

// The width of an account or group name on the balance pages.
inline constexpr int kBalanceNameWidth = 40;

// One line of a balance page: the code (account or group prefix, without blanks), its
// 40-character name and its amounts.
struct BalancePageLine {
    QString code;
    QString name;
    BalanceFigures figures;
};

// Text page. Widths: 140 without names, 171 with names.
int PageWidth(BalanceLayout layout);
QString ColumnHead1(BalanceLayout layout);
QString ColumnHead2(BalanceLayout layout);
QString DashLine(BalanceLayout layout);
QString TitleLine(BalanceLayout layout);  // the centred "B A L A N T A ..." title
QString YearMonthLine(const QString& fiscalYear, const QString& monthText);

// "=" line, the two column heads, "=" line.
void WriteColumnHeads(common::PrintFileWriter& w, BalanceLayout layout);
// A line of the page and its dash line.
void WriteBalanceLine(common::PrintFileWriter& w, BalanceLayout layout, const BalancePageLine& line);
// "=" line and the totals line.
void WriteTotalsLine(common::PrintFileWriter& w, BalanceLayout layout, const BalanceFigures& totals);

// Browser page, written into `path` as it is composed: the head at once, each line as it
// comes, the totals and the end at `finish`, which replaces the earlier file atomically
// (false when a write failed). `typeText` is written as "TIPUL:" paragraph when not null
// (the synthetic page without names). Every text that comes from the data is escaped.
class BalanceHtmlOutput {
public:
    BalanceHtmlOutput(const QString& path, BalanceLayout layout, const QString& monthText,
                      const QString& typeText);
    void line(const BalancePageLine& line);
    bool finish(const BalanceFigures& totals);

private:
    void add(const QString& text);
    void addAmounts(const BalanceFigures& f);
    void flush();

    platform::AtomicFileWriter file_;
    bool withNames_;
    QString text_;
    int lines_ = 0;
};

// Balance lines go out to their file every this many.
inline constexpr int kBalanceLinesPerPart = 256;

// Print parameters of the balance windows: font base and tab column by the check box.
struct BalancePrintParameters {
    double fontBase;
    int tabColumn;
};
BalancePrintParameters PrintParameters(bool withoutNamesTicked);

// Result of writing a page or an export.
enum class PageResult {
    Written,         // the file is complete
    AmbiguousMonth,  // the month text selects no table; nothing written
    NoData,          // no rows, a missing table or a row without values
    ChartUnreadable, // CONTURI.MCO cannot be read; nothing written
    WriteFailed,     // the file could not be written; the earlier file stays whole
};

// Reads every record of CONTURI.MCO in file order (a record cut short at the end of the file
// is left out). Returns false when the file cannot be opened.
bool ReadWholeChart(const QString& workingFolder, QVector<common::AccountLine>& lines);

// What a balance page or export asks first: the month of `monthText` (the redenominated
// balance too when `withDenominare`), its rows and the chart; Written when all three are
// read. Throws as LoadBalanceRows does. With `wholeRowsOnly`, rows that a row without values stopped give NoData before the
// chart is read.
PageResult LoadBalanceRequest(const QString& workingFolder, const QString& monthText,
                              bool withDenominare, bool wholeRowsOnly, BalanceRows& rows,
                              QVector<common::AccountLine>& chart);

}  // namespace talmer

// The rows of a month of many accounts grow without copying their texts.
Q_DECLARE_TYPEINFO(talmer::BalanceRow, Q_RELOCATABLE_TYPE);

