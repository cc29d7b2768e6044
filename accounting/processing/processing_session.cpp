#include "accounting/processing/processing_session.h"

#include "accounting/processing/closing_run.h"
#include "accounting/processing/journal_turnover.h"
#include "accounting/processing/month_balance.h"
#include "accounting/processing/scheme_store.h"
#include "common/chart.h"
#include "common/fields.h"
#include "common/database_failure.h"
#include "common/money.h"
#include "platform/text_decoding.h"
#include "platform/db.h"
#include "platform/file_names.h"
#include "platform/messages.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace talmer {

namespace {

const char* const kNoPreviousBalance =
    "Aplicatia NU detecteaza BALANTA IN LUNA ANTERIOARA - Doriti continuarea procedurii??? - "
    "DE OBICEI ACEASTA OPERATIUNE SE EXECUTA LA INCEPUTUL ACTIVITATII ";
const char* const kNoJournal =
    "NU EXISTA JURNAL CREAT IN ACEASTA LUNA - INCHIDE (CLOSE) SI CREEAZA JURNALUL PE ACEASTA "
    "LUNA, CHIAR SI CU ZERO LA SUME ";
const char* const kSaved = "Balanta a fost salvata. Notele contabile au fost transcrise in jurnal.";
const char* const kNotSaved =
    "Balanta NU a fost salvata: sumele conturilor necunoscute nu sunt cuprinse in balanta. "
    "OBLIGATORIU reluati procedura.";
// Why an account of the book cannot be processed: the chart and the balance would hold
// another account than the book's.
const char* const kAccountNotCarried =
    "nu este scris ca text UTF-8, iar PLANUL DE CONTURI si balanta nu il pot pastra asa cum "
    "este scris.";
const char* const kChartNotWhole =
    "Fisierul de conturi nu poate fi citit integral!! Operatiune abandonata.";

// An account of the database as the grid looks it up: trimmed, then cut to 15.
QString gridKey(const QString& account) { return common::fitText(common::trimBlanks(account), 15); }

// An amount of the previous balance the run cannot take (missing, no number, past the
// amount limit), or an account the processing cannot carry: the run stops with this
// message and nothing is stored.
struct RefusedRun : std::runtime_error {
    explicit RefusedRun(const QString& text, bool account = false)
        : std::runtime_error(text.toStdString()), message(text), account(account)
    {
    }
    QString message;
    bool account;
};


// Books a journal's turnover in the grid; the accounts without a grid row go to `missing`
// in the order the journal names them. Every account read is one the processing carries
// (CarriedAccount).
void bookTurnover(TrialBalance& grid, QStringList& missing, const JournalTurnover& turnover)
{
    grid.beginBatch();
    for (int i = 0; i < turnover.sums.size(); ++i) {
        const QByteArray& bytes = turnover.accounts.key(i);
        const QString key = common::fitText(
            CarriedAccount(platform::StorageClass::Text, bytes).value_or(platform::decodeStoredText(bytes)), 15);
        const int row = grid.findAccount(key);
        if (row < 0) {
            missing.append(key);
            continue;
        }
        const AccountTurnover& sums = turnover.sums[i];
        if (sums.onDebit)
            grid.addTo(row, kColTurnDebit, sums.debit);
        if (sums.onCredit)
            grid.addTo(row, kColTurnCredit, sums.credit);
    }
    grid.endBatch();
}

// What a note the run cannot read lacks: "contul debitor", "contul creditor", "suma",
// joined as a sentence says them.
QString lackedParts(const JournalTurnover& turnover)
{
    QStringList parts;
    if (turnover.lacksDebit)
        parts.append(QStringLiteral("cont debitor"));
    if (turnover.lacksCredit)
        parts.append(QStringLiteral("cont creditor"));
    if (turnover.lacksAmount)
        parts.append(QStringLiteral("suma"));
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" si ") + last;
}

// The failure of a step: the database in use when another program held it past the busy
// timeout, else "OPERATIUNE ESUATA".
void showFailure(const std::exception& failure)
{
    platform::showMessage(common::DatabaseFailureText(failure), QStringLiteral("WARNING"),
                          platform::MessageIcon::Critical);
}

}  // namespace

ProcessingSession::ProcessingSession(const QString& workingFolder)
    : folder_(workingFolder), db_(workingFolder + QStringLiteral("/TALMER.MDB")), missing_(workingFolder)
{
}

ProcessingSession::~ProcessingSession() = default;

void ProcessingSession::load()
{
    // The database is opened by the first step that needs it; a step that finds it closed
    // (another program held it) opens it again, so a database in use fails that step only.
    grid_.setAccounts(common::ReadChart(folder_, 0, &chartWhole_));
}

QString ProcessingSession::journalTable() const
{
    return month_ ? month_->journalTable() : QString();
}

QString ProcessingSession::balanceTable() const
{
    return month_ ? month_->balanceTable() : QString();
}

ProcessingSession::RunResult ProcessingSession::run(const QString& monthText, bool denominare)
{
    missing_.startRun();
    missingMet_.clear();
    const common::Month* month = common::findMonth(monthText, false);
    if (!month) {
        platform::showMessage(QLatin1String(common::kAmbiguousMonthText),
                              QLatin1String(common::kAmbiguousMonthTitle));
        return RunResult::Ambiguous;
    }
    month_ = month;
    // The grid is stored when the visit ends only once a run has filled it: a close that
    // came while this run asks or reads would store a grid without its sums.
    storeOnClose_ = false;
    const RunResult result = fill(*month, denominare);
    storeOnClose_ = result == RunResult::Complete || result == RunResult::JournalMissing;
    return result;
}

ProcessingSession::RunResult ProcessingSession::fill(const common::Month& month, bool denominare)
{
    // The grid has a row for every record of the chart, or the run cannot tell a known
    // account from an unknown one: without the whole chart nothing is processed.
    if (!QFile::exists(platform::pathIn(folder_, QLatin1String(common::kChartFileName))))
        return failRun(QLatin1String(common::kChartMissingText),
                       QLatin1String(common::kChartMissingTitle));
    if (!chartWhole_)
        return failRun(QLatin1String(kChartNotWhole), QLatin1String(common::kChartMissingTitle));

    const QString previous = denominare ? common::monthAt(13).balanceTable()
                                        : month.previous().balanceTable();
    bool opening = false;
    try {
        opening = readOpeningSums(previous, month.number == 1,
                                  QLatin1String(denominare ? common::monthAt(13).name
                                                           : month.previous().name));
    } catch (const RefusedRun& refused) {
        failRun(refused.message, QStringLiteral("WARNING"));
        return refused.account ? RunResult::AccountRefused : RunResult::AmountRefused;
    } catch (const std::exception& e) {
        // A balance that could not be read is no missing balance: no question, no store.
        return failRun(common::DatabaseFailureText(e), QStringLiteral("WARNING"));
    }
    if (!opening) {
        const platform::MessageAnswer answer = platform::showMessage(
            QLatin1String(kNoPreviousBalance), QStringLiteral("WARNING"),
            platform::MessageIcon::None, platform::MessageButtons::YesNo);
        // No: the grid holds no complete opening and must not replace a stored balance.
        if (answer != platform::MessageAnswer::Yes)
            return RunResult::Declined;
    }
    return readTurnover();
}

bool ProcessingSession::refuseSumPastLimit()
{
    int row = 0;
    int column = 0;
    if (!grid_.findCellPastLimit(&row, &column))
        return false;
    // A sum no amount can hold: the month balance would not be the journal's.
    failRun(QStringLiteral("Suma %1 a contului %2 (%3) %4. Balanta lunii %5 nu a fost prelucrata.")
                .arg(common::FormatCentsGrouped(grid_.cents(row, column)),
                     common::trimBlanks(grid_.account(row)), TrialBalance::headerText(column),
                     common::OverAmountLimitText(), QLatin1String(month_->name)),
            QStringLiteral("WARNING"));
    return true;
}

ProcessingSession::RunResult ProcessingSession::failRun(const QString& message, const QString& title)
{
    platform::showMessage(message, title, platform::MessageIcon::Critical);
    return RunResult::Failed;
}

bool ProcessingSession::readOpeningSums(const QString& table, bool january,
                                        const QString& balanceName)
{
    // Read whole before the grid changes: a read that fails leaves the grid as it was. A
    // table that is not there, or holds no row, is the missing balance the run asks about;
    // a row that cannot be read is a balance that cannot be read, never a missing one.
    QVector<common::BalanceRow> rows;
    QVector<platform::StoredValue> accounts;
    MonthBalanceRefusal refusal;
    const MonthBalanceRead read = ReadMonthBalance(db_.reopened(), table, rows, &accounts, &refusal);
    // Each account as the processing carries it into the chart and the balance: one it
    // cannot carry (a text of another code page, a blob) refuses the run before anything is
    // booked or written. The rows before a row the reading stopped at come first.
    QStringList keys;
    keys.reserve(accounts.size());
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const platform::StoredValue& stored = accounts[i];
        // A number's bytes are the decimal text SQLite gives it, as the row read it.
        const bool number = stored.storage == platform::StorageClass::Integer ||
                            stored.storage == platform::StorageClass::Real;
        const std::optional<QString> account =
            CarriedAccount(stored.storage, number ? rows[i].cont.toLatin1() : stored.bytes);
        if (!account)
            throw RefusedRun(QStringLiteral("Balanta lunii %1 are contul %2, care nu poate fi "
                                               "prelucrat: %3 Corectati contul in balanta si "
                                               "reluati procedura.")
                                    .arg(balanceName, RefusedAccountFigure(stored.storage, stored.bytes),
                                         QLatin1String(kAccountNotCarried)),
                                true);
        keys.append(gridKey(*account));
    }
    switch (read) {
    case MonthBalanceRead::Read:
        break;
    case MonthBalanceRead::Missing:
        return false;
    case MonthBalanceRead::Unreadable:
        throw std::runtime_error("a row of the previous balance cannot be read");
    case MonthBalanceRead::AmountMissing:
        throw RefusedRun(BalanceAmountMissingText(balanceName, refusal.account,
                                                  QStringLiteral("Operatiune abandonata.")));
    case MonthBalanceRead::AmountRefused:
        throw RefusedRun(BalanceAmountRefusalText(balanceName, refusal,
                                                  QStringLiteral("Operatiune abandonata.")));
    }
    grid_.beginBatch();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const common::BalanceRow& r = rows[i];
        const QString& key = keys[i];
        const int row = grid_.findAccount(key);
        if (row < 0) {
            // Reported once the journal is known to be one the run can process: a refused
            // run adds nothing to the chart.
            missingMet_.append(key);
            continue;
        }
        const qint64 debit = MoneyCents(r.ind) + MoneyCents(r.rud);
        const qint64 credit = MoneyCents(r.inc) + MoneyCents(r.ruc);
        if (!january) {
            grid_.setMoney(row, kColOpenDebit, debit);
            grid_.setMoney(row, kColOpenCredit, credit);
        } else if (debit > credit) {
            // January opens with the net balance of December on one side.
            grid_.setMoney(row, kColOpenDebit, debit - credit);
            grid_.setPlainZero(row, kColOpenCredit);
        } else {
            grid_.setPlainZero(row, kColOpenDebit);
            grid_.setMoney(row, kColOpenCredit, credit - debit);
        }
    }
    grid_.endBatch();
    return !rows.isEmpty();
}

ProcessingSession::RunResult ProcessingSession::readTurnover()
{
    JournalTurnover turnover;
    try {
        // A database that cannot be read is a failure, never "no journal".
        turnover = ReadJournalTurnover(db_.get(), month_->journalTable());
    } catch (const std::exception& e) {
        return failRun(common::DatabaseFailureText(e), QStringLiteral("WARNING"));
    }
    const QString month = QLatin1String(month_->name);
    const int note = turnover.notesRead + 1;
    const QString accounts = QStringLiteral("(%1 / %2)").arg(turnover.refusedDebit, turnover.refusedCredit);
    const QString correct = QStringLiteral("Corectati nota in jurnal si reluati procedura.");
    const auto refuse = [](const QString& text) {
        platform::showMessage(text, QStringLiteral("WARNING"), platform::MessageIcon::Critical);
    };
    // What was read is booked, also before a note the reading stopped at, so those rows stay
    // on screen; the accounts the chart lacks are kept for the chart until the run is known
    // to go on.
    if (turnover.status != JournalTurnover::Status::AccountRefused)
        bookTurnover(grid_, missingMet_, turnover);
    switch (turnover.status) {
    case JournalTurnover::Status::AccountRefused:
        // Nothing of the run goes into the chart or the balance: an account written there
        // would not be the one the book holds.
        refuse(QStringLiteral("Jurnalul lunii %1 are la nota %2 %3 contul %4, care nu poate fi "
                              "prelucrat: %5 %6")
                   .arg(month, QString::number(note), accounts,
                        turnover.refusedOnDebit ? turnover.refusedDebit : turnover.refusedCredit,
                        QLatin1String(kAccountNotCarried), correct));
        return RunResult::AccountRefused;
    case JournalTurnover::Status::AmountRefused:
        // The journal is there, it holds a note that cannot be processed: named, and the run
        // writes nothing.
        refuse(JournalNoteAmountRefusalText(month, note, turnover.refusedDebit, turnover.refusedCredit,
                                            turnover.amountFault, turnover.refusedAmount, correct));
        return RunResult::AmountRefused;
    case JournalTurnover::Status::Unreadable:
        // A note without an account or an amount: the journal is there, the note is named.
        refuse(QStringLiteral("Jurnalul lunii %1 are nota %2 %3 fara %4: nota nu poate fi "
                              "prelucrata. %5")
                   .arg(month, QString::number(note), accounts, lackedParts(turnover), correct));
        return RunResult::JournalUnreadable;
    case JournalTurnover::Status::Missing:
    case JournalTurnover::Status::Read:
        break;
    }
    // Every sum of the month, totals and final balances included, is known before anything
    // is recorded: a sum past the amount limit refuses the run, which writes nothing.
    if (turnover.status == JournalTurnover::Status::Read)
        grid_.computeTotalsAndBalances();
    if (refuseSumPastLimit())
        return RunResult::AmountRefused;
    // The run goes on: the accounts the chart lacks, of the previous balance and then of the
    // journal, are reported and added to the chart, unless the chart cannot hold one of them.
    if (!missing_.record(missingMet_))
        return RunResult::AccountRefused;
    if (turnover.status == JournalTurnover::Status::Missing) {
        platform::showMessage(QLatin1String(kNoJournal), QStringLiteral("WARNING"));
        return RunResult::JournalMissing;
    }
    return RunResult::Complete;
}

ProcessingSession::NoteResult ProcessingSession::bookNote(const QString& debitText,
                                                          const QString& creditText,
                                                          const QString& amountText)
{
    const QString debit = common::trimBlanks(debitText);
    const QString credit = common::trimBlanks(creditText);
    // The amount as it is booked: one that rounds to 0.00 is no amount.
    const double amount = common::RoundMoney(common::TypedAmountOrLeadingNumber(amountText));
    if (!common::AmountInRange(amount)) {
        platform::showMessage(common::AmountRefusedText(amountText), QStringLiteral("WARNING"),
                              platform::MessageIcon::Critical);
        return NoteResult::Incomplete;
    }
    if (debit == QLatin1String("None") || credit == QLatin1String("None") || amount == 0) {
        platform::showMessage(QStringLiteral("Date incomplete. Operatiune ABANDONATA"),
                              QStringLiteral("WARNING"), platform::MessageIcon::Critical);
        return NoteResult::Incomplete;
    }
    if (platform::showMessage(QStringLiteral("Execut miscarea??"), platform::kAttentionTitle,
                              platform::MessageIcon::None, platform::MessageButtons::YesNo) !=
        platform::MessageAnswer::Yes)
        return NoteResult::NotConfirmed;
    const int debitRow = grid_.findAccount(debit);
    const int creditRow = grid_.findAccount(credit);
    if (debitRow < 0 || creditRow < 0) {
        platform::showMessage(QStringLiteral("NU GASESC CONTUL"), QStringLiteral("WARNING"));
        return NoteResult::AccountMissing;
    }
    const qint64 a = MoneyCents(amount);
    if (!grid_.noteStaysInRange(debitRow, creditRow, a)) {
        platform::showMessage(NotePastLimitText(), QStringLiteral("WARNING"),
                              platform::MessageIcon::Critical);
        return NoteResult::Incomplete;
    }
    // The journal row first: when it cannot be stored the grid stays as it was, so the
    // journal and the trial balance never part.
    try {
        appendNote(debit, credit, a);
    } catch (const std::exception& e) {
        showFailure(e);
        return NoteResult::Failed;
    }
    // The totals advance by the amount; they are not recomputed from the other columns.
    const qint64 d = grid_.addTurnover(debitRow, true, a);
    grid_.applyFinalBalance(debitRow, d, grid_.cents(debitRow, kColTotalCredit));
    const qint64 c = grid_.addTurnover(creditRow, false, a);
    grid_.applyFinalBalance(creditRow, grid_.cents(creditRow, kColTotalDebit), c);
    return NoteResult::Booked;
}

void ProcessingSession::appendNote(const QString& debit, const QString& credit, qint64 cents)
{
    platform::Database& db = db_.reopened();
    if (!month_)
        throw platform::DbError(QStringLiteral("no month journal"));
    if (!noteInsert_) {
        noteInsert_ = std::make_unique<platform::Statement>(db.prepare(
            QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(platform::quoteIdentifier(month_->journalTable()))));
    }
    platform::Statement& st = *noteInsert_;
    st.reset(true);
    st.bind(1, kNoteDate)
        .bind(2, kNoteDocument)
        .bind(3, kNoteExplanation)
        .bind(4, debit)
        .bind(5, credit)
        .bind(6, static_cast<double>(cents) / 100.0);
    st.run();
}

QStringList ProcessingSession::schemeNames()
{
    QStringList names;
    try {
        names = SchemeNames(db_.reopened());
    } catch (const platform::DbError& e) {
        // An empty list would say that no scheme is saved.
        showFailure(e);
    }
    // The list keeps itself in alphabetical order.
    std::stable_sort(names.begin(), names.end(), [](const QString& x, const QString& y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void ProcessingSession::runClosingScheme(const QString& comboText,
                                         const std::function<void()>& afterQuestion)
{
    std::optional<SavedScheme> scheme;
    try {
        scheme = FindScheme(db_.reopened(), comboText);
    } catch (const platform::DbError& e) {
        // The schemes could not be read: that is no missing scheme.
        showFailure(e);
        return;
    }
    if (!scheme) {
        platform::showMessage(QStringLiteral("Nu exista acest tip de inchidere"),
                              platform::kAttentionTitle, platform::MessageIcon::Critical);
        return;
    }
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Execut inchiderea conform schemei ") + comboText + QStringLiteral("??"),
        platform::kAttentionTitle, platform::MessageIcon::None, platform::MessageButtons::YesNo);
    if (afterQuestion)
        afterQuestion();
    if (answer != platform::MessageAnswer::Yes)
        return;
    ApplyClosingScheme(grid_, scheme->text, [this](const QString& d, const QString& c, qint64 cents) {
        appendNote(d, c, cents);
    });
}

bool ProcessingSession::finish()
{
    if (finished_)
        return false;
    finished_ = true;
    bool stored = false;
    if (month_ && storeOnClose_ && missing_.anyMet()) {
        // Amounts of accounts the chart lacked are not in the grid: a balance stored now
        // would disagree with the journal. The month is processed again once the chart
        // holds them.
        platform::showMessage(QLatin1String(kNotSaved), QStringLiteral("VERIFICARE"),
                              platform::MessageIcon::Critical);
    } else if (month_ && storeOnClose_) {
        try {
            StoreMonthBalance(db_.get(), month_->balanceTable(), grid_.balanceRows());
            stored = true;
            platform::showMessage(QLatin1String(kSaved), QStringLiteral("VERIFICARE"),
                                  platform::MessageIcon::Information);
        } catch (const std::exception& e) {
            showFailure(e);
        }
    }
    noteInsert_.reset();
    db_.reset();
    return stored;
}

bool ProcessingSession::chartName(const QString& account, QString* name) const
{
    // The file as it is now: accounts appended during the run pass the check.
    const common::ChartNames names(common::ReadChart(folder_, 0));
    if (!names.contains(account))
        return false;
    if (name)
        *name = names.name(account);
    return true;
}

}  // namespace talmer
