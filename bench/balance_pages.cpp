// balance_pages WORKDIR PAGE: writes one balance page of the MARTIE month as the windows
// write it, offscreen, and prints the time taken and the peak memory. PAGE is one of
//   bala           the analytic text page TIPAR.TXT with names (BALA's view button)
//   bala-html      the analytic browser page TIPAR.HTM with names (BALA's export)
//   sintetic       the synthetic text page of the three-digit accounts (SINTETIC's view)
//   sintetic-html  the synthetic browser page of the same (SINTETIC's export)
// balance_pages --make-book WORKDIR [ACCOUNTS]: writes the month (50,000 analytic accounts
// by default, see balance_book.h), and bala.sql and sintetic.sql: the same text pages in
// SQL for the sqlite3 shell (see side_by_side_pages.sh).
#include "driver.h"
#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/synthetic_balance.h"
#include "balance_book.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// One balance page of MARTIE, timed.
int writePage(const QStringList& args)
{
    if (args.size() != 2)
        return bench::kWrongArguments;
    bench::SetBalanceBookCompany();
    const QString folder = args[0];
    const QString page = args[1];
    const QString month = QStringLiteral("MARTIE");
    const QString type = QString::fromLatin1(talmer::kSyntheticTypeText);
    const auto names = talmer::BalanceLayout::WithNames;
    QElapsedTimer timer;
    timer.start();
    talmer::PageResult result;
    if (page == QLatin1String("bala"))
        result = talmer::WriteAnalyticPage(folder, month, names);
    else if (page == QLatin1String("bala-html"))
        result = talmer::WriteAnalyticExport(folder, month, names);
    else if (page == QLatin1String("sintetic"))
        result = talmer::WriteSyntheticPage(folder, month, QStringLiteral("3"), type, names);
    else if (page == QLatin1String("sintetic-html"))
        result = talmer::WriteSyntheticExport(folder, month, QStringLiteral("3"), type, names);
    else
        return bench::kWrongArguments;
    std::printf("%s %.1f ms, peak %ld KB\n", qPrintable(page), timer.nsecsElapsed() / 1e6, bench::peakKb());
    return result == talmer::PageResult::Written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runDriver(
        argc, argv, bench::Application::Windows,
        "usage: balance_pages WORKDIR bala|bala-html|sintetic|sintetic-html\n"
        "       balance_pages --make-book WORKDIR [ACCOUNTS]\n",
        [](const QString& folder, const QStringList& sizes) {
            bench::MakeBalanceBook(folder, sizes.isEmpty() ? 50000 : sizes[0].toInt());
            return 0;
        },
        writePage);
}
