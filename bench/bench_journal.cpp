// The journal of a large month: loading, saving and ordering 2,999 notes (a full grid).
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <memory>

#include "accounting/journal/journal_grid.h"
#include "accounting/journal/journal_output.h"
#include "accounting/journal/journal_store.h"
#include "common/months.h"
#include "common/schema.h"
#include "platform/db.h"

namespace {

using namespace talmer;

// A database holding a MARTIE journal of a full grid of notes, in no particular order.
class Book {
public:
    // Fills the month-3 journal table of a fresh database in a temporary folder with a full grid
    // of generated notes.
    Book()
    {
        path_ = dir_.path() + QStringLiteral("/TALMER.MDB");
        common::CreateDatabaseFile(common::AccountingSchema(), path_);
        db_ = platform::Database::open(path_);
        QVector<Note> notes;
        notes.reserve(kLastNoteRow);
        for (int i = 0; i < kLastNoteRow; ++i) {
            // Since 7919 and 31 share no factor, consecutive notes jump across the month. i = 1
            // gives 7919 % 31 = 14, so day 15. Days stay within 1 to 31, all valid in March.
            const int day = 1 + (i * 7919) % 31;
            notes.append(Note{QStringLiteral("%1-03-2026").arg(day, 2, 10, QLatin1Char('0')),
                              QStringLiteral("F%1").arg((i * 104729) % 5000),
                              QStringLiteral("OPERATIUNEA NUMARUL %1").arg(i),
                              QString::number(400 + i % 300), QString::number(5000 + i % 100),
                              0.01 * (1 + (i * 31) % 100000)});
        }
        // The notes are stored through the same save path the SaveMonth benchmark times.
        SaveMonthJournal(*db_, month(), notes);
    }
    platform::Database& db() { return *db_; }
    // Every benchmark works on month 3, the table filled in the constructor.
    const common::Month& month() const { return common::monthAt(3); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<platform::Database> db_;
};

Book& book()
{
    static Book b;
    return b;
}

void LoadMonth(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh grid each iteration, so every load starts from an empty grid.
        JournalGrid grid;
        benchmark::DoNotOptimize(LoadMonthJournal(book().db(), book().month(), grid));
    }
}
BENCHMARK(LoadMonth)->Unit(benchmark::kMillisecond);

void SaveMonth(benchmark::State& state)
{
    JournalGrid grid;
    // The grid is loaded once. Each iteration saves the same rows again over the month's table.
    LoadMonthJournal(book().db(), book().month(), grid);
    for (auto _ : state)
        SaveMonthJournal(book().db(), book().month(), JournalRowsToSave(grid));
}
BENCHMARK(SaveMonth)->Unit(benchmark::kMillisecond);

void OrderMonth(benchmark::State& state)
{
    for (auto _ : state) {
        // Loading is paused out of the timing, so each timed ordering starts from a grid just
        // loaded from the database.
        state.PauseTiming();
        JournalGrid grid;
        LoadMonthJournal(book().db(), book().month(), grid);
        state.ResumeTiming();
        benchmark::DoNotOptimize(OrderJournal(book().db(), book().month(), QDate(2026, 4, 2), grid));
    }
}
BENCHMARK(OrderMonth)->Unit(benchmark::kMillisecond);

void JournalPages(benchmark::State& state)
{
    JournalGrid grid;
    LoadMonthJournal(book().db(), book().month(), grid);
    for (auto _ : state) {
        // Both the text page and the HTML page are built each iteration, so the time reported is
        // their sum.
        benchmark::DoNotOptimize(JournalPageText(grid, QStringLiteral("MARTIE")));
        benchmark::DoNotOptimize(JournalHtmlText(grid, QStringLiteral("MARTIE")));
    }
}
BENCHMARK(JournalPages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
