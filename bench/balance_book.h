// A generated month for the balance page benchmarks: a chart of analytic accounts (ten to a
// synthetic account, with their groups and classes) and a MARTIE balance holding every
// analytic account; beside it chart.db, the same chart as a table, for the SQL pages.
#pragma once

#include "common/chart.h"
#include "common/company.h"
#include "common/schema.h"
#include "platform/db.h"
#include "platform/files.h"

#include <QString>
#include <QVector>

namespace bench {

inline void SetBalanceBookCompany()
{
    common::CompanySettings firm;
    firm.name = QStringLiteral("FIRMA DE PROBA SRL");
    firm.address = QStringLiteral("STR. PRINCIPALA 10");
    firm.fiscalYear = QStringLiteral("2026");
    common::setCompany(firm);
}

// Writes CONTURI.MCO, TALMER.MDB and chart.db into `folder`. Deterministic.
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
    platform::writeTextAtomic(folder + QStringLiteral("/CONTURI.MCO"), text);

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
}

}  // namespace bench
