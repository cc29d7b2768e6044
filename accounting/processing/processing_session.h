// One visit of the processing window without its widgets: the trial-balance grid built
// from the chart, the processing run of a month (previous balance and journal), manual
// notes, closing schemes and the storing of the month balance when the visit ends.
// Messages go through platform::showMessage, so a driver or a test answers them.
#pragma once

#include "accounting/processing/opened_database.h"
#include "accounting/processing/processing_accounts.h"
#include "accounting/processing/trial_balance.h"
#include "common/months.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace platform {
class Database;
class Statement;
}

namespace talmer {

inline constexpr const char* kNoteDate = "*****";
inline constexpr const char* kNoteDocument = "Int.";
inline constexpr const char* kNoteExplanation = "NOTA CONTABILA";

class ProcessingSession {
public:
    enum class RunResult {
        Ambiguous,          // no month name: "LUNA AMBIGUA", the window closes
        Declined,           // no previous balance and the answer was not Yes: the window closes
        Failed,             // the chart or the database could not be read: nothing is stored
        JournalMissing,     // missing or empty journal: opening sums only
        JournalUnreadable,  // stopped at a note without an account or an amount, named:
                            // nothing is stored or added to the chart
        AmountRefused,      // an amount that is no number or past the amount limit, or a sum
                            // past it, named: nothing is stored
        AccountRefused,     // an account the processing cannot carry (a text of another code
                            // page, a blob), or one the chart file's encoding cannot hold,
                            // named: nothing is stored or added to the chart
        Complete
    };
    enum class NoteResult { Incomplete, NotConfirmed, AccountMissing, Failed, Booked };

    explicit ProcessingSession(const QString& workingFolder);
    ~ProcessingSession();

    // Reads every record of the chart into the grid. TALMER.MDB is opened by the first step
    // that needs it, and again by each later one that finds it closed.
    void load();
    TrialBalance& grid() { return grid_; }
    const QString& workingFolder() const { return folder_; }

    // The processing run for the month box text; `denominare` takes DENOMINARE_BAL as the
    // previous balance. The grid is stored at the end of the visit only when the run
    // ended Complete or JournalMissing.
    RunResult run(const QString& monthText, bool denominare);
    bool processed() const { return month_ != nullptr; }
    const common::Month* month() const { return month_; }
    QString journalTable() const;
    QString balanceTable() const;

    // Books a manual note from the two account box texts and the amount text (an amount
    // that rounds to 0, one past the amount limit, or one that would take a sum of the two
    // accounts past it is Incomplete).
    NoteResult bookNote(const QString& debitText, const QString& creditText,
                        const QString& amountText);

    // Names of the saved closing schemes, in alphabetical order.
    QStringList schemeNames();
    // Runs the closing scheme named by the scheme list text. `afterQuestion` runs once the
    // question was answered (the window hides its frame), whatever the answer.
    void runClosingScheme(const QString& comboText, const std::function<void()>& afterQuestion);

    // Adds a processing note (DAT "*****", DOC "Int.", EXPLIC "NOTA CONTABILA") to the
    // processed month's journal table; throws when it cannot be stored.
    void appendNote(const QString& debit, const QString& credit, qint64 cents);

    // The storing step at the end of the visit (runs once): stores the grid as the month
    // balance in one transaction and says so, unless no month was processed or the run
    // ended in a state whose grid must not replace the stored balance. True when this
    // call stored the balance (committed); false when it stored nothing.
    bool finish();
    bool willStore() const { return month_ != nullptr && storeOnClose_ && !missing_.anyMet(); }

    // The name of an account in the current chart file (40 characters); false when absent.
    bool chartName(const QString& account, QString* name) const;

private:
    // The run once the month is known: the opening sums, the question when there are
    // none, the turnover and the totals.
    RunResult fill(const common::Month& month, bool denominare);
    bool readOpeningSums(const QString& table, bool january, const QString& balanceName);
    RunResult readTurnover();
    // Names the first sum of the grid past the amount limit and returns true; false when
    // every sum is within it.
    bool refuseSumPastLimit();
    RunResult failRun(const QString& message, const QString& title);

    QString folder_;
    OpenedDatabase db_;  // TALMER.MDB, opened again by a step that finds it closed
    std::unique_ptr<platform::Statement> noteInsert_;  // prepared once, reused for every note
    TrialBalance grid_;
    bool chartWhole_ = false;  // every record of the chart file is a grid row
    MissingAccounts missing_;
    // Accounts of the previous balance and of the journal that the chart lacks, in the order
    // met, reported (and added to the chart) once the journal is read and holds nothing the
    // run must refuse.
    QStringList missingMet_;
    const common::Month* month_ = nullptr;
    bool storeOnClose_ = false;
    bool finished_ = false;
};

}  // namespace talmer
