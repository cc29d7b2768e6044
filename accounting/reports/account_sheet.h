// The account sheet: every archived note of a period for one account (or for every
// account), with the account's balance after each note, worked backwards from the
// archived closing balance of the period's last month.
//
// The period extraction fills the work table fcontului from arhiva (two rows a note,
// the debit side first, each row's account as its characters read, in UTF-8) and the
// balance extract BALANTAF.TMP from balanta; the text
// page (TIPAR.TXT) and the browser page (TIPAR.HTM) are built from these two.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QTypeInfo>
#include <QStringList>
#include <QVector>
#include <deque>
#include <string>
#include <unordered_map>
#include <optional>
#include <vector>

#include "accounting/reports/balance_extract.h"
#include "common/chart.h"
#include "common/past_limit.h"
#include "common/stored_amount.h"

namespace platform {
class Database;
}

namespace talmer {

inline constexpr const char* kAllAccountsEntry = "TOATE CONTURILE";
inline constexpr const char* kSheetWorkTable = "fcontului";

// Messages of the account sheet window.
inline constexpr const char* kBadDateText = "DATA INTRODUSA PROST. ATENTIE!!!Preiau data systemului";
inline constexpr const char* kBadDateTitle = "VERIFICARE";
inline constexpr const char* kNoBalanceText =
    "NU EXISTA BALANTA IN ULTIMA PERIOADA IN ARHIVA ** OPERATIUNE ESUATA";
inline constexpr const char* kNoPeriodText = "Perioada nedefinita sau cont neselectat.";

// A date as typed in a date box: day, month and year separated by "-", ".", "/" or a
// blank (two-digit years: 00-29 are 20xx, 30-99 are 19xx), or an ISO date
// yyyy-mm-dd. Blanks around the text are ignored. nullopt for anything else or an
// impossible day such as 31-02-2004.
std::optional<QDate> ParseTypedDate(const QString& text);
// "dd-MM-yyyy".
QString DayText(const QDate& date);

// ---- Period extraction ----------------------------------------------------------

struct PeriodExtraction {
    enum class Status {
        NoPeriod,   // a period box holds no date: work table emptied, nothing else
        NoBalance,  // no archived balance in the end date's month: table and extract empty
        Done,
    };
    Status status = Status::NoPeriod;
    QStringList accounts;  // the account list, sorted, "TOATE CONTURILE" included (Done)
};

// Runs the period extraction for the texts of the two period boxes. The work table is
// rewritten in one transaction (on failure it is unchanged); BALANTAF.TMP is replaced
// atomically with the archived balance memo of the end date's month, its bytes as stored
// without blank lines. The account list holds each account once by its characters (an
// account stored in either encoding is one entry). The period runs from the start date to the last day of the end date's month.
// Each note's SUME goes into the work table as it is stored, for the sheets to read through
// the one reader of an amount; a text or a blob goes as a blob of its bytes led by its
// storage class, which the work table's number columns keep as they stand (a text spelling
// a number would turn into that number there), and which the sheets refuse as they refuse
// any amount that is no number, naming it as the note stores it ('12abc', X'3132').
// Throws platform::DbError or std::runtime_error when the database or the file fails.
PeriodExtraction ExtractAccountSheetPeriod(platform::Database& db, const QString& workingFolder,
                                           const QString& startText, const QString& endText);

// ---- Sheets ---------------------------------------------------------------------

// One line of a sheet. Texts are fitted to their widths (10, 10, 40, 15).
struct SheetLine {
    QString data;
    QString doc;
    QString explic;
    QString ccoresp;
    double sumed = 0;
    double sumec = 0;
    double sold = 0;  // balance after the line: > 0 debit side, < 0 credit side
};

struct AccountSheet {
    QString account;  // without surrounding blanks
    std::deque<SheetLine> lines;  // the brought-forward line first
    double totalDebit = 0;
    double totalCredit = 0;
};

// " D ", " C " or "***" after the balance rounded to two decimals.
QString SideMark(double sold);

// The columns of a sheet as its refusals name them (common::AmountPastLimit::column): the
// amounts of a row, a balance on either side, the totals of the account's rows.
enum SheetColumn {
    SheetDebit,
    SheetCredit,
    SheetBalanceDebit,
    SheetBalanceCredit,
    SheetTotalDebit,
    SheetTotalCredit,
};
// "DEBIT", "CREDIT", "SOLD DEBITOR", "SOLD CREDITOR", "TOTAL DEBIT", "TOTAL CREDIT".
QString SheetColumnName(int column);
// The refusal of a sheet that would show an amount or sum past the amount limit.
QString SheetRefusalText(const common::AmountPastLimit& refusal);

// A sheet refused for a note whose amount is no amount (common::StoredAmount: a text, a
// blob, a number that is not finite or past the amount limit): the note named as the sheet
// shows it, by its account and side, its date and its document.
class SheetNoteRefused : public std::runtime_error {
public:
    SheetNoteRefused(common::StoredAmountFault fault, QString figure, QString account, int column,
                     QString date, QString document);
    common::StoredAmountFault fault;
    QString figure;  // the amount as stored (common::StoredValueFigure)
    QString account;
    int column;      // SheetDebit or SheetCredit
    QString date;    // "dd-mm-yyyy", as the sheet shows it
    QString document;
    // The message, title platform::kAttentionTitle (common::ReportAmountRefusalText): "Suma
    // <figure> a contului <account> (<column>), in nota din <date> cu documentul <document>,
    // depaseste limita sumelor: ... Raportul nu a fost afisat." or "..., nu este stocata ca
    // numar. Raportul nu a fost afisat."
    QString text() const;
};

// Receives a sheet as it is read: its account, each line in turn (the brought-forward
// line first) with its balance, then the totals.
class SheetSink {
public:
    virtual ~SheetSink() = default;
    virtual void begin(const QString& account) = 0;
    virtual void line(const SheetLine& line) = 0;
    virtual void end(double totalDebit, double totalCredit) = 0;
};

// The sheets of one operation over the work table and the balance extract. Only the sums
// of each account's rows are held: the rows themselves are read again, in table order, as
// a sheet is written, so a sheet of any size goes out without being held.
class AccountSheetBook {
public:
    // Reads BALANTAF.TMP and sums the rows of fcontului of each account (only those of
    // `onlyAccount` when given) in whole cents, each amount read through
    // common::StoredAmount (a missing one is 0). Throws platform::DbError,
    // std::runtime_error when the extract cannot be read whole, and SheetNoteRefused for the
    // first row, in table order, whose amount is no amount.
    AccountSheetBook(platform::Database& db, const QString& workingFolder,
                     const std::optional<QString>& onlyAccount = std::nullopt);

    // Hands the sheets of `accounts` (compared by their characters, as the one reading of a
    // stored text reads a row's account, without surrounding blanks), in their order,
    // to `sink`; the brought-forward line carries `periodStart` (the text of the start box).
    // Each line's balance is the opening balance (the extract's closing balance less the
    // account's movements) carried forward in whole cents, so the last line holds the
    // closing balance. A balance or total past the amount limit throws
    // common::AmountPastLimit once the sink has had the lines before it.
    void writeSheets(const QStringList& accounts, const QString& periodStart, SheetSink& sink) const;
    // One sheet held whole (small sheets and checks).
    AccountSheet buildAccountSheet(const QString& account, const QString& periodStart) const;

    // Sums of an account's rows in whole cents.
    struct Movements {
        __int128 debit = 0;
        __int128 credit = 0;
    };

private:
    platform::Database& db_;
    std::optional<QString> onlyAccount_;
    QHash<QString, qint64> closing_;                        // cents, first extract line of each account
    // By account: its characters as the one reading of a stored text reads them, trimmed
    // (UTF-8), so that an account stored in either encoding sums into one.
    std::unordered_map<std::string, Movements> movements_;
};

// ---- Pages ----------------------------------------------------------------------

// What the sheet and the browser export take from the window.
struct SheetRequest {
    QString periodStart;       // text of Text6
    QString periodEnd;         // text of Text7
    QString account;           // text of the account box
    QStringList accountList;   // entries of the account box, in their order
    QVector<common::AccountLine> chart;  // the chart list
};

// False when a period box holds no date or the account box is blank.
bool SheetRequestComplete(const SheetRequest& request);
// True when the account box asks for every account of the list.
bool IsAllAccounts(const SheetRequest& request);

// The text page as the bytes of TIPAR.TXT (UTF-8): one sheet, or for "TOATE CONTURILE"
// one sheet per entry of the list, each followed by an empty line, the end mark and an
// empty line. Lines end with CR LF.
QByteArray AccountSheetText(const AccountSheetBook& book, const SheetRequest& request);
// The browser page as the bytes of TIPAR.HTM, every text escaped; lines end with CR LF.
QByteArray AccountSheetHtml(const AccountSheetBook& book, const SheetRequest& request);

// Reads the work table and the extract and writes TIPAR.TXT / TIPAR.HTM in the working
// folder. The request must be complete. Throws on a database or file failure,
// SheetNoteRefused for a note's amount that is no amount, and common::AmountPastLimit for
// a sum the page would show past the amount limit; either way the earlier file stays as it
// was.
void WriteAccountSheetText(platform::Database& db, const QString& workingFolder,
                           const SheetRequest& request);
void WriteAccountSheetHtml(platform::Database& db, const QString& workingFolder,
                           const SheetRequest& request);

}  // namespace talmer

// Sheets of large archives move many lines: they may be moved as plain memory.
Q_DECLARE_TYPEINFO(talmer::SheetLine, Q_RELOCATABLE_TYPE);
