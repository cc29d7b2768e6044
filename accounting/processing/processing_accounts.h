// Accounts that the chart of accounts lacks, met while a month is processed: each is
// reported once per run, appended to CONTURI.MCO as "CONT NECUNOSCUT" and listed in
// VER_CONTURI.MCO (the accounts this run has already reported).
#pragma once

#include "platform/db_stored.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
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

// The line appended to the chart for an unknown account ("<account 15>","CONT NECUNOSCUT").
QByteArray UnknownAccountChartLine(const QString& account15);
// The line of the missing account list ("<account 15>").
QByteArray MissingListLine(const QString& account15);
// The message shown for an unknown account.
QString UnknownAccountMessage(const QString& account15);
// The message shown for an account that no chart record can hold (a double quote, a line
// break or a NUL in it).
QString UnreadableAccountMessage(const QString& account15);
// Whether an account can stand in a quoted record of the chart file.
bool FitsChartRecord(const QString& account);
// The accounts a missing account list (VER_CONTURI.MCO) names, trimmed of blanks.
QSet<QString> ReadMissingList(const QString& text);

class MissingAccounts {
public:
    explicit MissingAccounts(const QString& workingFolder);

    // Start of a run: deletes VER_CONTURI.MCO (its absence is no error) and takes as
    // already reported whatever a list that could not be deleted still holds.
    void startRun();
    // The missing-account step for an account (15 characters, blank-padded): unless this
    // run already reported it, shows the message and appends to both files. An account
    // that no chart record can hold is reported as unreadable and appended nowhere.
    void report(const QString& account15);
    int reportedCount() const { return reported_.size(); }
    // Whether this run met an account without a grid row: its amounts are not booked.
    bool anyMet() const { return met_; }

private:
    QString folder_;
    QSet<QString> reported_;  // trimmed accounts
    bool writeFailureShown_ = false;
    bool met_ = false;
};

}  // namespace talmer
