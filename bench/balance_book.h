// A generated month for the balance page benchmarks: a chart of analytic accounts (ten to a
// synthetic account, with their groups and classes) and a MARTIE balance holding every
// analytic account; beside it chart.db, the same chart as a table, and bala.sql and
// sintetic.sql, the analytic page with names and the synthetic page of the three-digit
// accounts in SQL for the sqlite3 shell.
#pragma once

#include "book_file.h"
#include "common/chart.h"
#include "common/company.h"
#include "common/schema.h"
#include "platform/db.h"

#include <QFile>
#include <QString>
#include <QVector>

namespace bench {

// The analytic page with names: every row with its chart name and its eight amounts, a
// dash line after each, and the totals.
inline const char* const kAnalyticSql = R"sql(ATTACH 'chart.db' AS c;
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
inline const char* const kSyntheticSql = R"sql(ATTACH 'chart.db' AS c;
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


inline void SetBalanceBookCompany()
{
    common::CompanySettings firm;
    firm.name = QStringLiteral("FIRMA DE PROBA SRL");
    firm.address = QStringLiteral("STR. PRINCIPALA 10");
    firm.fiscalYear = QStringLiteral("2026");
    common::setCompany(firm);
}

// Writes CONTURI.MCO, TALMER.MDB, chart.db, bala.sql and sintetic.sql into `folder`.
// Deterministic. Throws when a file of the book cannot be written whole.
inline void MakeBalanceBook(const QString& folder, int accounts)
{
    QVector<common::AccountLine> chart;
    QVector<QString> analytic;
    for (int i = 0; i < accounts; ++i) {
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
    bench::WriteBookFile(folder + QStringLiteral("/CONTURI.MCO"), text);

    common::CreateDatabaseFile(common::AccountingSchema(), folder + QStringLiteral("/TALMER.MDB"));
    auto db = platform::Database::open(folder + QStringLiteral("/TALMER.MDB"));
    platform::Transaction tx(*db);
    platform::Statement ins = db->prepare(
        QStringLiteral("INSERT INTO \"MARTIE_BAL\" (CONT, IND, INC, RUD, RUC) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < analytic.size(); ++i) {
        ins.bind(1, analytic[i]).bind(2, i * 1.25).bind(3, i * 0.75).bind(4, (i % 97) * 10.5).bind(5, (i % 89) * 11.25);
        ins.run();
        ins.reset();
    }
    tx.commit();

    QFile::remove(folder + QStringLiteral("/chart.db"));
    auto names = platform::Database::create(folder + QStringLiteral("/chart.db"));
    names->exec(QStringLiteral("CREATE TABLE chart (CONT TEXT PRIMARY KEY, NAME TEXT, SEQ INTEGER)"));
    platform::Transaction namesTx(*names);
    platform::Statement add =
        names->prepare(QStringLiteral("INSERT OR IGNORE INTO chart (CONT, NAME, SEQ) VALUES (?, ?, ?)"));
    for (int i = 0; i < chart.size(); ++i) {
        add.bind(1, chart[i].account.trimmed()).bind(2, chart[i].name.trimmed()).bind(3, i);
        add.run();
        add.reset();
    }
    namesTx.commit();
    bench::WriteBookFile(folder + QStringLiteral("/bala.sql"), QString::fromLatin1(kAnalyticSql));
    bench::WriteBookFile(folder + QStringLiteral("/sintetic.sql"), QString::fromLatin1(kSyntheticSql));
}

}  // namespace bench
