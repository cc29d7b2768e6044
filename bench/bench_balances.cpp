// The analytic and synthetic balance pages of a month of 5,000 accounts.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QVector>
#include <memory>

#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/synthetic_balance.h"
#include "balance_book.h"
#include "common/chart.h"
#include "common/company.h"
#include "common/schema.h"
#include "platform/db.h"

namespace {

// The number of analytic accounts handed to MakeBalanceBook.
constexpr int kAccounts = 5000;

// A working folder with a chart of 5,000 analytic accounts (under 500 synthetic accounts,
// with their groups and classes) and a MARTIE balance holding every analytic account.
class Book {
public:
    // The company is set before the book is made in the temporary folder. That folder lives as
    // long as the Book.
    Book()
    {
        bench::SetBalanceBookCompany();
        bench::MakeBalanceBook(dir_.path(), kAccounts);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

Book& book()
{
    // Made on the first call, which each benchmark makes before its timed loop, so building the
    // 5,000-account book is never timed. All four benchmarks share it.
    static Book b;
    return b;
}

void BM_AnalyticPage(benchmark::State& state)
{
    const QString folder = book().path();
    for (auto _ : state) {
        const auto result = talmer::WriteAnalyticPage(folder, QStringLiteral("MARTIE"), talmer::BalanceLayout::WithNames);
        // A page that is not written marks the benchmark as failed rather than reporting the time
        // of a failing call.
        if (result != talmer::PageResult::Written)
            state.SkipWithError("analytic page not written");
    }
}
BENCHMARK(BM_AnalyticPage)->Unit(benchmark::kMillisecond);

void BM_AnalyticExport(benchmark::State& state)
{
    const QString folder = book().path();
    for (auto _ : state) {
        const auto result = talmer::WriteAnalyticExport(folder, QStringLiteral("MARTIE"), talmer::BalanceLayout::WithNames);
        if (result != talmer::PageResult::Written)
            state.SkipWithError("analytic export not written");
    }
}
BENCHMARK(BM_AnalyticExport)->Unit(benchmark::kMillisecond);

void BM_SyntheticPage(benchmark::State& state)
{
    const QString folder = book().path();
    // The level comes from the benchmark argument: Arg(3) gives "3".
    const QString level = QString::number(state.range(0));
    for (auto _ : state) {
        const auto result = talmer::WriteSyntheticPage(folder, QStringLiteral("MARTIE"), level,
                                                       QString::fromLatin1(talmer::kSyntheticTypeText),
                                                       talmer::BalanceLayout::WithNames);
        if (result != talmer::PageResult::Written)
            state.SkipWithError("synthetic page not written");
    }
}
// Three runs, at levels 1, 3 and 9.
BENCHMARK(BM_SyntheticPage)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_SyntheticExport(benchmark::State& state)
{
    const QString folder = book().path();
    for (auto _ : state) {
        // The export uses a fixed level "3" and the layout without names, unlike the page
        // benchmark.
        const auto result = talmer::WriteSyntheticExport(folder, QStringLiteral("MARTIE"), QStringLiteral("3"),
                                                         QString::fromLatin1(talmer::kSyntheticTypeText),
                                                         talmer::BalanceLayout::WithoutNames);
        if (result != talmer::PageResult::Written)
            state.SkipWithError("synthetic export not written");
    }
}
BENCHMARK(BM_SyntheticExport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
