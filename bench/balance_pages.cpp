// balance_pages WORKDIR PAGE: writes one balance page of the MARTIE month as the windows
// write it, offscreen, and prints the time taken and the peak memory. PAGE is one of
//   bala           the analytic text page TIPAR.TXT with names (BALA's view button)
//   bala-html      the analytic browser page TIPAR.HTM with names (BALA's export)
//   sintetic       the synthetic text page of the three-digit accounts (SINTETIC's view)
//   sintetic-html  the synthetic browser page of the same (SINTETIC's export)
// balance_pages --make-book WORKDIR [ACCOUNTS]: writes the month (50,000 analytic accounts
// by default, see balance_book.h), and bala.sql and sintetic.sql: the same text pages in
// SQL for the sqlite3 shell (see side_by_side_pages.sh).
#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/synthetic_balance.h"
#include "balance_book.h"
#include "platform/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

// The analytic page with names: every row with its chart name and its eight amounts, a
// dash line after each, and the totals.
const char* const kAnalyticSql = R"sql(ATTACH 'chart.db' AS c;
.mode list
.separator "|" "\r\n"
.output TIPAR_SQL.TXT
SELECT 'SOCIETATEA COMERCIALA:FIRMA DE PROBA SRL' || char(13, 10) || 'ADRESA:STR. PRINCIPALA 10';
SELECT printf('|%-10s|%-30.30s|%-16.2f|%-16.2f|%-12.2f|%-12.2f|%-16.2f|%-16.2f|%-16.2f|%-16.2f|',
 b.a, coalesce(n.NAME, ''), IND, INC, RUD, RUC, IND + RUD, INC + RUC,
 max(IND + RUD - INC - RUC, 0), max(INC + RUC - IND - RUD, 0)) || char(13, 10) ||
 '|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|'
 FROM (SELECT trim(CONT) AS a, IND, INC, RUD, RUC, rowid AS r FROM "MARTIE_BAL") AS b
 LEFT JOIN c.chart AS n ON n.CONT = b.a ORDER BY b.r;
SELECT printf('|TOTALIZARE DE VERIFICARE       |%-16.2f|%-16.2f|%-12.2f|%-12.2f|%-16.2f|%-16.2f|%-16.2f|%-16.2f|',
 sum(IND), sum(INC), sum(RUD), sum(RUC), sum(IND + RUD), sum(INC + RUC),
 sum(max(IND + RUD - INC - RUC, 0)), sum(max(INC + RUC - IND - RUD, 0))) FROM "MARTIE_BAL";
)sql";

// The synthetic page of the three-digit accounts: the rows summed by prefix, in chart order.
const char* const kSyntheticSql = R"sql(ATTACH 'chart.db' AS c;
.mode list
.separator "|" "\r\n"
.output TIPAR_SQL.TXT
SELECT 'SOCIETATEA COMERCIALA:FIRMA DE PROBA SRL' || char(13, 10) || 'ADRESA:STR. PRINCIPALA 10';
SELECT printf('|%-10s|%-30.30s|%-16.2f|%-16.2f|%-12.2f|%-12.2f|%-16.2f|%-16.2f|%-16.2f|%-16.2f|',
 g.p, coalesce(n.NAME, ''), ind, inc, rud, ruc, ind + rud, inc + ruc,
 max(ind + rud - inc - ruc, 0), max(inc + ruc - ind - rud, 0)) || char(13, 10) ||
 '|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|'
 FROM (SELECT substr(trim(CONT), 1, 3) AS p, sum(IND) AS ind, sum(INC) AS inc, sum(RUD) AS rud,
 sum(RUC) AS ruc, min(rowid) AS r FROM "MARTIE_BAL" GROUP BY p) AS g
 LEFT JOIN c.chart AS n ON n.CONT = g.p ORDER BY coalesce(n.SEQ, 1e18), g.r;
SELECT printf('|TOTALIZARE DE VERIFICARE       |%-16.2f|%-16.2f|%-12.2f|%-12.2f|%-16.2f|%-16.2f|',
 sum(IND), sum(INC), sum(RUD), sum(RUC), sum(IND + RUD), sum(INC + RUC)) FROM "MARTIE_BAL";
)sql";

long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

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
        platform::writeTextAtomic(args[2] + QStringLiteral("/bala.sql"), QString::fromLatin1(kAnalyticSql));
        platform::writeTextAtomic(args[2] + QStringLiteral("/sintetic.sql"), QString::fromLatin1(kSyntheticSql));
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
