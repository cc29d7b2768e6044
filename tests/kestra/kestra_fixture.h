// A small book for the report program tests: an installation-like working folder with the
// scratch template DUNSO.MCO, a chart of accounts, month balances, totalling accounts and
// archived balances written by the test.
#pragma once

#include "common/balanceline.h"
#include "common/chart.h"
#include "common/company.h"
#include "platform/db.h"
#include "support/balance_memo.h"
#include "support/workdir.h"

#include <QFile>
#include <QString>
#include <QVector>
#include <stdexcept>
#include <utility>

namespace kestratest {

struct Amounts {
    const char* cont;
    double ind, inc, rud, ruc;
};

class Book {
public:
    Book()
    {
        if (!QFile::copy(testsupport::installDir() + "/DUNSO.MCO", dir_.file("DUNSO.MCO")))
            throw std::runtime_error("cannot copy DUNSO.MCO");
        QFile::setPermissions(dir_.file("DUNSO.MCO"), QFile::ReadOwner | QFile::WriteOwner);
    }

    const testsupport::TempWorkdir& dir() const { return dir_; }
    QString path() const { return dir_.path(); }

    void chart(const QVector<std::pair<QString, QString>>& records) const
    {
        QString text;
        for (const auto& r : records)
            text += common::AccountLineText(r.first, r.second);
        dir_.write("CONTURI.MCO", text.toUtf8());
    }

    void company(const QString& fontOffset = QStringLiteral("0")) const
    {
        common::CompanySettings firm{QStringLiteral("FIRMA TEST SRL"), QStringLiteral("STR. LUNGA 1"),
                                     fontOffset, QStringLiteral("2026")};
        common::writeCompanySettings(dir_.path(), firm);
    }

    void balance(const QString& table, const QVector<Amounts>& rows) const
    {
        auto db = open();
        platform::Transaction tx(*db);
        {
            auto st = db->prepare(QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) VALUES (?,?,?,?,?)")
                                      .arg(platform::quoteIdentifier(table)));
            for (const Amounts& r : rows) {
                st.reset(true);
                st.bind(1, QString::fromLatin1(r.cont)).bind(2, r.ind).bind(3, r.inc).bind(4, r.rud).bind(5, r.ruc);
                st.run();
            }
        }
        tx.commit();
    }

    void totalling(const QVector<std::pair<QString, QString>>& rows) const
    {
        auto db = open();
        auto st = db->prepare(QStringLiteral("INSERT INTO \"TOTALIZARI\" (CONT, DENUMIRE) VALUES (?,?)"));
        for (const auto& r : rows) {
            st.reset(true);
            st.bind(1, r.first).bind(2, r.second);
            st.run();
        }
    }

    // An archived month balance: DAT the first day of the month, the memo as the archive
    // writes it.
    void archive(const QString& isoFirstDay, const QVector<Amounts>& rows) const
    {
        QVector<common::BalanceRow> balance;
        for (const Amounts& r : rows)
            balance.append({QString::fromLatin1(r.cont), r.ind, r.inc, r.rud, r.ruc});
        auto db = open();
        auto st = db->prepare(QStringLiteral("INSERT INTO \"balanta\" (DAT, BALANTA) VALUES (?,?)"));
        st.bind(1, isoFirstDay).bind(2, testsupport::ArchivedBalanceMemo(balance));
        st.run();
    }

    // An archived month balance whose accounts were stored as `rows` give them (UTF-8, or
    // Windows-1250 as an older program stored them), its memo's bytes as the archive writes it.
    void archiveStored(const QString& isoFirstDay, const QVector<common::StoredBalanceRow>& rows) const
    {
        auto db = open();
        auto st = db->prepare(QStringLiteral("INSERT INTO \"balanta\" (DAT, BALANTA) VALUES (?,?)"));
        st.bind(1, isoFirstDay).bindText(2, testsupport::ArchivedStoredBalanceMemo(rows));
        st.run();
    }

private:
    std::unique_ptr<platform::Database> open() const
    {
        return platform::Database::open(dir_.file("TALMER.MDB"));
    }
    testsupport::TempWorkdir dir_;
};

}  // namespace kestratest
