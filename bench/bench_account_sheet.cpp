// The account sheets of every account over a year's archive of 100,000 notes: the period
// extraction into the work table, then the text page and the browser page of all accounts.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "accounting/reports/account_sheet.h"
#include "common/balanceline.h"
#include "common/company.h"
#include "common/schema.h"
#include "platform/db.h"

namespace {

// 100,000 notes spread over the year by the month formula below: i = 8,333 still falls in January
// (1 + 99,996 / 100,000 = 1), i = 8,334 is the first February note, and i = 99,999 gives 1 + 11 =
// 12, so no month goes past December.
constexpr int kNotes = 100000;
// Account names are "%1.%2" with 100 + i % 700 before the dot; since i stays under 600, i % 700 is
// i itself, so i = 5 gives "105.5". The suffix makes every name distinct.
constexpr int kAccounts = 600;

struct Book {
    QTemporaryDir dir;
    std::unique_ptr<platform::Database> db;
    QStringList accounts;
};

Book& book()
{
    // The static is initialised once, on the first call, and the Book stays for the whole run, so
    // every benchmark reads the same database and work folder.
    static Book* b = [] {
        auto* book = new Book;
        const QString path = book->dir.path() + QStringLiteral("/TALMER.MDB");
        common::CreateDatabaseFile(common::AccountingSchema(), path);
        book->db = platform::Database::open(path);
        common::setCompany({QStringLiteral("ALFA SRL"), QStringLiteral("Str. Mare 1"),
                            QStringLiteral("0"), QStringLiteral("2004")});
        for (int i = 0; i < kAccounts; ++i)
            book->accounts << QStringLiteral("%1.%2").arg(100 + i % 700).arg(i);

        // The fixed seed gives the same archive on every run, so timings compare across runs.
        QRandomGenerator rng(42);
        // All 100,000 notes and the twelve balances are written in this one transaction, committed
        // after the balances.
        platform::Transaction tx(*book->db);
        auto note = book->db->prepare(QStringLiteral(
            "INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        for (int i = 0; i < kNotes; ++i) {
            // bounded(28) yields 0 to 27, so days run 1 to 28 and every month, February included,
            // gets a valid date.
            const QDate day(2004, 1 + i * 12 / kNotes, 1 + int(rng.bounded(28)));
            // The debit and credit accounts are drawn independently, so a note may debit and
            // credit the same account. The amount bounded(1000000) / 100 ranges from 0.00 to
            // 9,999.99.
            note.bind(1, day.toString(QStringLiteral("yyyy-MM-dd")))
                .bind(2, QString::number(i))
                .bind(3, QStringLiteral("Nota contabila %1").arg(i))
                .bind(4, book->accounts[int(rng.bounded(kAccounts))])
                .bind(5, book->accounts[int(rng.bounded(kAccounts))])
                .bind(6, double(rng.bounded(1000000)) / 100.0);
            note.run();
            // Reset after each run so the same prepared statement takes the next note's bindings.
            note.reset();
        }
        // Each month's archived balance, the memo as the archive writes it.
        QVector<common::StoredBalanceRow> rows;
        // Every account gets the same stored sums, in the order of the account list.
        for (const QString& account : book->accounts)
            rows.append({account.toUtf8(), 1000, 200, 300, 400});
        // value() throws std::bad_optional_access when no memo can be made from the rows, which
        // stops the setup.
        const QByteArray memo = common::StoredBalanceMemo(rows).value();
        auto balance = book->db->prepare(
            QStringLiteral("INSERT INTO balanta (DAT, BALANTA) VALUES (?1, ?2)"));
        // Each month's balance is dated its first day and carries the same memo.
        for (int month = 1; month <= 12; ++month) {
            balance.bind(1, QDate(2004, month, 1).toString(QStringLiteral("yyyy-MM-dd")))
                .bindText(2, memo);
            balance.run();
            balance.reset();
        }
        tx.commit();
        return book;
    }();
    return *b;
}

// A request for every account over the whole year, with dates as dd-MM-yyyy, while the archive
// stores yyyy-MM-dd. The list is the accounts the extraction found.
talmer::SheetRequest allAccounts(const QStringList& list)
{
    talmer::SheetRequest r;
    r.periodStart = QStringLiteral("01-01-2004");
    r.periodEnd = QStringLiteral("31-12-2004");
    r.account = QString::fromLatin1(talmer::kAllAccountsEntry);
    r.accountList = list;
    return r;
}

void BM_Extraction(benchmark::State& state)
{
    Book& b = book();
    for (auto _ : state) {
        // Each iteration repeats the whole extraction over the year's archive. Taking the account
        // count keeps the result from being optimised away.
        const auto result =
            talmer::ExtractAccountSheetPeriod(*b.db, b.dir.path(), "01-01-2004", "31-12-2004");
        benchmark::DoNotOptimize(result.accounts.size());
    }
}
BENCHMARK(BM_Extraction)->Unit(benchmark::kMillisecond);

void BM_AllSheetsText(benchmark::State& state)
{
    Book& b = book();
    // The extraction runs once, outside the loop, so only the writing of the page is timed.
    const auto extraction =
        talmer::ExtractAccountSheetPeriod(*b.db, b.dir.path(), "01-01-2004", "31-12-2004");
    for (auto _ : state)
        talmer::WriteAccountSheetText(*b.db, b.dir.path(), allAccounts(extraction.accounts));
}
BENCHMARK(BM_AllSheetsText)->Unit(benchmark::kMillisecond);

void BM_AllSheetsHtml(benchmark::State& state)
{
    Book& b = book();
    const auto extraction =
        talmer::ExtractAccountSheetPeriod(*b.db, b.dir.path(), "01-01-2004", "31-12-2004");
    for (auto _ : state)
        talmer::WriteAccountSheetHtml(*b.db, b.dir.path(), allAccounts(extraction.accounts));
}
BENCHMARK(BM_AllSheetsHtml)->Unit(benchmark::kMillisecond);

// The two halves of the text page of all accounts: reading the work table and the extract,
// then composing the page from what was read.
void BM_AllSheetsRead(benchmark::State& state)
{
    Book& b = book();
    // The work table is filled once beforehand. The result is not needed, because the read takes
    // its data from the database and the folder.
    talmer::ExtractAccountSheetPeriod(*b.db, b.dir.path(), "01-01-2004", "31-12-2004");
    for (auto _ : state) {
        // Constructing the book is the read being measured. Passing its address keeps the
        // construction from being dropped.
        const talmer::AccountSheetBook sheets(*b.db, b.dir.path());
        benchmark::DoNotOptimize(&sheets);
    }
}
BENCHMARK(BM_AllSheetsRead)->Unit(benchmark::kMillisecond);

void BM_AllSheetsCompose(benchmark::State& state)
{
    Book& b = book();
    const auto extraction =
        talmer::ExtractAccountSheetPeriod(*b.db, b.dir.path(), "01-01-2004", "31-12-2004");
    // Read once outside the loop, so each iteration times composing alone.
    const talmer::AccountSheetBook sheets(*b.db, b.dir.path());
    const talmer::SheetRequest request = allAccounts(extraction.accounts);
    for (auto _ : state)
        benchmark::DoNotOptimize(talmer::AccountSheetText(sheets, request).size());
}
BENCHMARK(BM_AllSheetsCompose)->Unit(benchmark::kMillisecond);

// One account's sheet after the extraction: the filtered read of the work table.
void BM_OneSheetText(benchmark::State& state)
{
    Book& b = book();
    talmer::ExtractAccountSheetPeriod(*b.db, b.dir.path(), "01-01-2004", "31-12-2004");
    // An empty account list, with the single account "100.0", the first name generated.
    talmer::SheetRequest r = allAccounts({});
    r.account = b.accounts.first();
    for (auto _ : state)
        talmer::WriteAccountSheetText(*b.db, b.dir.path(), r);
}
BENCHMARK(BM_OneSheetText)->Unit(benchmark::kMillisecond);

}  // namespace

// Google Benchmark's main runs every benchmark registered above.
BENCHMARK_MAIN();
