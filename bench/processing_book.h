// A generated book for the processing benchmarks: a chart of accounts, a FEBRUARIE
// balance holding every account and a MARTIE journal of notes between random accounts,
// and the same opening sums and notes as a ledger journal file for comparison.
#pragma once

#include "book_file.h"
#include "common/chart.h"
#include "common/money.h"
#include "common/schema.h"
#include "platform/db.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <random>

namespace bench {

struct ProcessingBookSize {
    int accounts = 5000;
    int notes = 100000;
};

// Writes CONTURI.MCO and TALMER.MDB into `folder` (and the ledger journal to `ledgerPath`
// when it is not empty). Deterministic: the same sizes give the same book. Throws when a
// file of the book cannot be written whole.
inline void MakeProcessingBook(const QString& folder, const ProcessingBookSize& size,
                               const QString& ledgerPath = QString())
{
    QVector<common::AccountLine> chart;
    for (int i = 0; i < size.accounts; ++i) {
        const QString account = QString::number(100 + i / 10) + QLatin1Char('.') +
                                QStringLiteral("%1").arg(i % 10, 2, 10, QLatin1Char('0'));
        chart.append({account, QStringLiteral("Cont analitic ") + account});
    }
    common::SortChart(chart);
    QString chartText;
    for (const auto& line : chart)
        chartText += common::AccountLineText(line.account, line.name);
    bench::WriteBookFile(folder + QStringLiteral("/CONTURI.MCO"), chartText);

    const QString dbPath = folder + QStringLiteral("/TALMER.MDB");
    common::CreateDatabaseFile(common::AccountingSchema(), dbPath);
    auto db = platform::Database::open(dbPath);
    std::mt19937 random(20260301);
    std::uniform_int_distribution<int> pick(0, size.accounts - 1);
    std::uniform_int_distribution<int> cents(1, 5000000);
    auto amount = [&] { return cents(random) / 100.0; };

    QByteArray ledger;
    auto ledgerAccount = [](const QString& account) {
        return QByteArray("Conturi:") + account.trimmed().toLatin1();
    };
    platform::Transaction tx(*db);
    platform::Statement balance = db->prepare(QStringLiteral(
        "INSERT INTO \"FEBRUARIE_BAL\" (CONT, IND, INC, RUD, RUC) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < size.accounts; ++i) {
        const QString cont = chart[i].account.trimmed();
        const double ind = amount(), inc = amount(), rud = amount(), ruc = amount();
        balance.reset();
        balance.bind(1, cont).bind(2, ind).bind(3, inc).bind(4, rud).bind(5, ruc);
        balance.run();
        ledger += "2026/03/01 Sold precedent\n    " + ledgerAccount(cont) + "  " +
                  common::NumberText(common::RoundMoney(ind + rud - inc - ruc)).toLatin1() +
                  "\n    Capitaluri:Deschidere\n\n";
    }
    platform::Statement note = db->prepare(QStringLiteral(
        "INSERT INTO \"MARTIE_JUR\" (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
        "VALUES (?, ?, 'NOTA GENERATA', ?, ?, ?)"));
    for (int i = 0; i < size.notes; ++i) {
        const QString debit = chart[pick(random)].account.trimmed();
        const QString credit = chart[pick(random)].account.trimmed();
        const double sume = amount();
        const int day = 1 + i % 28;
        note.reset();
        note.bind(1, QStringLiteral("%1-03-2026").arg(day, 2, 10, QLatin1Char('0')))
            .bind(2, QString::number(i + 1))
            .bind(3, debit)
            .bind(4, credit)
            .bind(5, sume);
        note.run();
        ledger += "2026/03/" + QByteArray::number(day).rightJustified(2, '0') + " Nota " +
                  QByteArray::number(i + 1) + "\n    " + ledgerAccount(debit) + "  " +
                  common::NumberText(sume).toLatin1() + "\n    " + ledgerAccount(credit) +
                  "\n\n";
    }
    tx.commit();
    if (!ledgerPath.isEmpty())
        bench::WriteBookFile(ledgerPath, ledger);
}

}  // namespace bench
