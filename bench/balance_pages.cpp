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
#include "platform/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

using bench::peakKb;

int usage()
{
    std::fprintf(stderr, "usage: balance_pages WORKDIR bala|bala-html|sintetic|sintetic-html\n"
                         "       balance_pages --make-book WORKDIR [ACCOUNTS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setUpSuiteApplication();
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--make-book")) {
        bench::MakeBalanceBook(args[2], args.size() >= 4 ? args[3].toInt() : 50000);
        return 0;
    }
    if (args.size() != 3)
        return usage();
    bench::SetBalanceBookCompany();
    const QString folder = args[1];
    const QString page = args[2];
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
        return usage();
    std::printf("%s %.1f ms, peak %ld KB\n", qPrintable(page), timer.nsecsElapsed() / 1e6, peakKb());
    return result == talmer::PageResult::Written ? 0 : 1;
}
