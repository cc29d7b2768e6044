// Accounts that the chart of accounts lacks, met while a month is processed: each is
// reported once per run, appended to CONTURI.MCO as "CONT NECUNOSCUT" and listed in
// VER_CONTURI.MCO (the accounts this run has already reported), each line in the encoding
// of the file it goes into.
#pragma once

#include "platform/db_stored.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace talmer {

// An account as the processing carries it from the database into the chart (CONTURI.MCO, a
// UTF-8 text file) and the month balance: a text of UTF-8 is that text, a leading U+FEFF
// kept, so that the balance stores its bytes as the book holds them; a number is the
// decimal text SQLite gives it ("401"), the text every reader of the account reads. A text
// of another code page or a blob cannot be written into either as it stands: nullopt, and
// the run is refused. `bytes` are the value's bytes as the statement gives them
// (Statement::bytes: a number's decimal text).
std::optional<QString> CarriedAccount(platform::StorageClass storage, QByteArrayView bytes);
// An account that cannot be carried, as a refusal names it (common::StoredValueFigure: its
// characters, UTF-8 else Windows-1250, in single quotes; a blob as X'..').
QString RefusedAccountFigure(platform::StorageClass storage, QByteArrayView bytes);

inline constexpr const char* kMissingListFileName = "VER_CONTURI.MCO";
inline constexpr const char* kUnknownAccountName = "CONT NECUNOSCUT";

// The line appended to the chart for an unknown account ("<account 15>","CONT NECUNOSCUT"),
// with its line break.
QString UnknownAccountChartLine(const QString& account15);
// The line of the missing account list ("<account 15>"), with its line break.
QString MissingListLine(const QString& account15);
// The message shown for an unknown account.
QString UnknownAccountMessage(const QString& account15);
// The message shown for an account that no chart record can hold (a double quote, a line
// break or a NUL in it).
QString UnreadableAccountMessage(const QString& account15);
// The message shown for an account that the chart file's encoding (Windows-1250, the chart
// being no UTF-8) cannot hold, `lacking` being the first of its characters the code page
// lacks: the run is refused and nothing is written.
QString ChartEncodingRefusedMessage(const QString& account15, char32_t lacking);
// Whether an account can stand in a quoted record of the chart file.
bool FitsChartRecord(const QString& account);
// The accounts a missing account list (VER_CONTURI.MCO) names, trimmed of blanks.
QSet<QString> ReadMissingList(const QString& text);

class MissingAccounts {
public:
    explicit MissingAccounts(const QString& workingFolder);

    // Start of a run: no account reported yet. The files are left as they are until the run
    // is known to go on (record): a refused run writes nothing.
    void startRun();
    // The missing-account step for the accounts (15 characters, blank-padded) the run met
    // without a grid row, in the order met, once the run is known to go on. Every account is
    // checked first against the chart's encoding: one that a Windows-1250 chart cannot hold
    // is named (ChartEncodingRefusedMessage) and false returned, the chart and the list as
    // they were. Otherwise deletes VER_CONTURI.MCO (its absence is no error; a list that
    // cannot be deleted names accounts reported already), shows each account's message once
    // and appends its lines to both files in one write each; an account that no chart
    // record can hold is reported as unreadable and appended nowhere. True then.
    bool record(const QStringList& accounts15);
    int reportedCount() const { return reported_.size(); }
    // Whether this run met an account without a grid row: its amounts are not booked.
    bool anyMet() const { return met_; }

private:
    QString folder_;
    QSet<QString> reported_;  // trimmed accounts
    bool met_ = false;
};

}  // namespace talmer
