// kestra_pages WORKDIR analytic|synthetic|period: what KESTRA's report window runs for the
// MARTIE month's analytic balance with names (or the synthetic balance of the three-digit
// accounts, or the analytic balance with names of the period 01-01-2026 to 31-03-2026):
// the report rows built into DUNSO.MDB, the layout bound to them, its pages counted and the
// preview window shown on the first page, offscreen; prints the time of each step, the
// pages and the peak memory.
// kestra_pages --make-book WORKDIR [ACCOUNTS]: writes the month of balance_book.h (50,000
// analytic accounts by default), the company settings and DUNSO.MCO from the build's
// installation folder, and bala.sql and sintetic.sql (see balance_book.h); and archives
// the balances of IANUARIE (the month's opening sums) and MARTIE for the period.
#include "driver.h"
#include "balance_book.h"
#include "common/balanceline.h"
#include "platform/report_preview.h"
#include "kestra/monthly/balance_display.h"
#include "kestra/monthly/report_run.h"
#include "kestra/period/period_balance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

// The month, the company settings, DUNSO.MCO and the archived balances of the period.
int makeBook(const QString& folder, const QStringList& sizes)
{
    bench::SetBalanceBookCompany();
    bench::MakeBalanceBook(folder, sizes.isEmpty() ? 50000 : sizes[0].toInt());
    if (!common::writeCompanySettings(folder, common::company())) {
        std::fprintf(stderr, "cannot write the company settings in %s\n", qPrintable(folder));
        return 1;
    }
    const QString dunso = QCoreApplication::applicationDirPath() + QStringLiteral("/../install/DUNSO.MCO");
    QFile::remove(folder + QStringLiteral("/DUNSO.MCO"));
    if (!QFile::copy(dunso, folder + QStringLiteral("/DUNSO.MCO"))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(dunso));
        return 1;
    }
    QFile::setPermissions(folder + QStringLiteral("/DUNSO.MCO"), QFile::ReadOwner | QFile::WriteOwner);
    // The archived balances of the period: IANUARIE with the month's opening sums,
    // MARTIE whole, each memo as the archive writes it (the accounts as stored).
    auto db = platform::Database::open(folder + QStringLiteral("/TALMER.MDB"));
    QVector<common::StoredBalanceRow> start, end;
    auto rows = db->prepare(QStringLiteral("SELECT CONT, IND, INC, RUD, RUC FROM \"MARTIE_BAL\" ORDER BY rowid"));
    while (rows.step()) {
        end.append({rows.bytes(0).toByteArray(), rows.real(1), rows.real(2), rows.real(3), rows.real(4)});
        start.append({end.last().cont, end.last().ind, end.last().inc, 0, 0});
    }
    auto archive = db->prepare(QStringLiteral("INSERT INTO \"balanta\" (DAT, BALANTA) VALUES (?, ?)"));
    for (const auto& [day, balance] : {std::pair{QStringLiteral("2026-01-01"), &start},
                                       std::pair{QStringLiteral("2026-03-01"), &end}}) {
        const std::optional<QByteArray> memo = common::StoredBalanceMemo(*balance);
        if (!memo) {
            std::fprintf(stderr, "an account of MARTIE_BAL cannot be archived\n");
            return 1;
        }
        archive.bind(1, day).bindText(2, *memo);
        archive.run();
        archive.reset();
    }
    return 0;
}

// The report rows, the layout and the preview of one report, timed.
int runReport(const QStringList& args)
{
    if (args.size() != 2)
        return bench::kWrongArguments;
    const QString folder = args[0];
    const bool analytic = args[1] == QLatin1String("analytic");
    const bool period = args[1] == QLatin1String("period");
    if (!analytic && !period && args[1] != QLatin1String("synthetic"))
        return bench::kWrongArguments;
    common::setCompany(common::readCompanySettings(folder));
    QElapsedTimer timer;
    timer.start();
    kestra::ReportInputs inputs;
    inputs.month = QStringLiteral("MARTIE");
    inputs.level = QStringLiteral("3");
    inputs.firstDate = QStringLiteral("01-01-2026");
    inputs.secondDate = QStringLiteral("31-03-2026");
    inputs.withNames = true;
    const auto report = period     ? kestra::RunPeriodAnalytic(folder, inputs)
                        : analytic ? kestra::RunMonthlyAnalytic(folder, inputs)
                                   : kestra::RunMonthlySynthetic(folder, inputs);
    if (!report)
        return 1;
    const qint64 rows = timer.nsecsElapsed();
    auto layout = kestra::BuildBalanceLayout(report->request, *report->scratch, common::company(), 0);
    kestra::ReleaseScratch(*report);
    const qint64 bound = timer.nsecsElapsed();
    auto pages = std::make_shared<const platform::report::PagedReport>(std::move(layout));
    platform::report::PreviewWindow preview(QStringLiteral("RAPORT CONTABILITATE"));
    preview.setReport(pages, report->scratch);
    preview.show();
    QCoreApplication::processEvents();
    const qint64 shown = timer.nsecsElapsed();
    std::printf("rows %.1f ms, layout %.1f ms, preview %.1f ms (%d pages), total %.1f ms; peak %ld KB\n",
                rows / 1e6, (bound - rows) / 1e6, (shown - bound) / 1e6, pages->pageCount(), shown / 1e6,
                bench::peakKb());
    return preview.currentPage() == 0 && pages->pageCount() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runDriver(argc, argv, bench::Application::Windows,
                            "usage: kestra_pages WORKDIR analytic|synthetic|period\n"
                            "       kestra_pages --make-book WORKDIR [ACCOUNTS]\n",
                            makeBook, runReport);
}
