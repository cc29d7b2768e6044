// The analytic and synthetic balance pages of a month of 5,000 accounts.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QVector>
#include <memory>

#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/synthetic_balance.h"
#include "common/chart.h"
#include "common/company.h"
#include "common/schema.h"
#include "platform/db.h"
#include "platform/files.h"

namespace {

constexpr int kAccounts = 5000;

// A working folder with a chart of 5,000 analytic accounts (under 500 synthetic accounts,
// with their groups and classes) and a MARTIE balance holding every analytic account.
class Book {
public:
    Book()
    {
        common::CompanySettings firm;
        firm.name = QStringLiteral("FIRMA DE PROBA SRL");
        firm.address = QStringLiteral("STR. PRINCIPALA 10");
        firm.fiscalYear = QStringLiteral("2026");
        common::setCompany(firm);

        QVector<common::AccountLine> chart;
        QVector<QString> analytic;
        for (int i = 0; i < kAccounts; ++i) {
            const QString synthetic = QString::number(100 + i / 10);
            const QString account = synthetic + QLatin1Char('.') + QStringLiteral("%1").arg(i % 10, 2, 10, QLatin1Char('0'));
            analytic.append(account);
            if (i % 10 == 0) {
                chart.append({synthetic, QStringLiteral("Cont sintetic ") + synthetic});
                if (i % 100 == 0)
                    chart.append({synthetic.left(2), QStringLiteral("Grupa ") + synthetic.left(2)});
                if (i % 1000 == 0)
                    chart.append({synthetic.left(1), QStringLiteral("Clasa ") + synthetic.left(1)});
            }
            chart.append({account, QStringLiteral("Cont analitic ") + account});
        }
        common::SortChart(chart);
        QString text;
        for (const auto& line : chart)
            text += common::AccountLineText(line.account, line.name);
        platform::writeTextAtomic(dir_.path() + QStringLiteral("/CONTURI.MCO"), text);

        common::CreateDatabaseFile(common::AccountingSchema(), dir_.path() + QStringLiteral("/TALMER.MDB"));
        auto db = platform::Database::open(dir_.path() + QStringLiteral("/TALMER.MDB"));
        platform::Transaction tx(*db);
        platform::Statement ins = db->prepare(
            QStringLiteral("INSERT INTO \"MARTIE_BAL\" (CONT, IND, INC, RUD, RUC) VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < analytic.size(); ++i) {
            ins.bind(1, analytic[i]).bind(2, i * 1.25).bind(3, i * 0.75).bind(4, (i % 97) * 10.5).bind(5, (i % 89) * 11.25);
            ins.run();
            ins.reset();
        }
        tx.commit();
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

Book& book()
{
    static Book b;
    return b;
}

void BM_AnalyticPage(benchmark::State& state)
{
    const QString folder = book().path();
    for (auto _ : state) {
        const auto result = talmer::WriteAnalyticPage(folder, QStringLiteral("MARTIE"), talmer::BalanceLayout::WithNames);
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
    const QString level = QString::number(state.range(0));
    for (auto _ : state) {
        const auto result = talmer::WriteSyntheticPage(folder, QStringLiteral("MARTIE"), level,
                                                       QString::fromLatin1(talmer::kSyntheticTypeText),
                                                       talmer::BalanceLayout::WithNames);
        if (result != talmer::PageResult::Written)
            state.SkipWithError("synthetic page not written");
    }
}
BENCHMARK(BM_SyntheticPage)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_SyntheticExport(benchmark::State& state)
{
    const QString folder = book().path();
    for (auto _ : state) {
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
