// Golden pages of the reports: a small book with blank names, names longer than their
// cells, Romanian letters and texts to escape, and the comparison of a page with its copy
// kept in golden/, byte for byte.
//
// REPORT_GOLDEN_WRITE=<folder> writes the pages into that folder instead of comparing, to
// look at them or to renew golden/ after a deliberate change of a page.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <memory>

#include "common/chart.h"
#include "support/balance_memo.h"
#include "test_balance_fixture.h"

namespace goldentest {

inline QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(REPORTS_GOLDEN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("missing golden page ") + name.toUtf8();
    return file.readAll();
}

// Compares a page with its golden copy, or writes it when REPORT_GOLDEN_WRITE names a folder.
inline void checkPage(const QString& name, const QByteArray& page)
{
    const QByteArray out = qgetenv("REPORT_GOLDEN_WRITE");
    if (!out.isEmpty()) {
        QDir().mkpath(QString::fromUtf8(out));
        QFile file(QString::fromUtf8(out) + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page);
        return;
    }
    const QByteArray expected = golden(name);
    if (page == expected)
        return;
    qsizetype at = 0;
    while (at < page.size() && at < expected.size() && page[at] == expected[at])
        ++at;
    ADD_FAILURE() << name.toStdString() << " differs from byte " << at << " (" << page.size()
                  << " bytes, golden " << expected.size() << "): ..."
                  << page.mid(std::max<qsizetype>(0, at - 60), 120).toStdString();
}

// Names: blank, longer than 40 characters, Romanian letters, texts to escape.
inline const QVector<std::pair<QString, QString>> kChart = {
    {"1", "Capitaluri proprii, provizioane, împrumuturi și datorii asimilate"},
    {"101", "Capital subscris vărsat"},
    {"4", ""},
    {"401", "Furnizori <interni> & \"externi\""},
    {"4111", ""},
    {"5", "TREZORERIE"},
    {"5121", "Conturi la bănci în lei — ȘTEFĂNEȘTI, ÎNTREPRINDERE, ȚĂRANCĂ"},
    {"5311", "Casa în lei"},
    {"7", "VENITURI"},
    {"704", "Venituri din lucrări executate și servicii prestate (ăâîșț ĂÂÎȘȚ)"},
};

class GoldenBook : public balancetest::Book {
public:
    GoldenBook()
    {
        common::CompanySettings firm;
        firm.name = QStringLiteral("ȘTEFĂNESCU & FIII <SRL>");
        firm.address = QStringLiteral("Str. Învățătorului 7, Brașov");
        firm.printerFontOffset = QStringLiteral("0");
        firm.fiscalYear = QStringLiteral("2004");
        common::setCompany(firm);
        writeChart(kChart);
        db = platform::Database::open(dir().file(QStringLiteral("TALMER.MDB")));
    }

    void note(const char* iso, const QString& doc, const QString& explic, const char* debit,
              const char* credit, double amount)
    {
        db->prepare(QStringLiteral("INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
            .bind(1, QString::fromLatin1(iso)).bind(2, doc).bind(3, explic)
            .bind(4, QString::fromUtf8(debit)).bind(5, QString::fromUtf8(credit)).bind(6, amount)
            .run();
    }

    // Notes of March 2004 (and one of February and April, outside the period), the March
    // balance, and the MARTIE month balance.
    void fillBook()
    {
        note("2004-02-28", "F0", "Luna trecută", "5311", "4111", 7);
        note("2004-03-01", "F1", "Încasare client ȘTEFAN", "5311", "4111", 1250.5);
        note("2004-03-01", "", "", "401", "5311", 0.1);
        note("2004-03-02", "DOCUMENT-FOARTE-LUNG-123", QString(55, QChar(0x0219)), "5121", "4111",
             99999.99);
        note("2004-03-03", "OP<7>", "Plată <furnizor> & \"co\" 'x'", "401", "5121", 300.25);
        note("2004-03-05", "C2", "Depunere numerar", "5121", "5311", 1000);
        note("2004-03-05", "C3", "   spații la capete   ", " 5311 ", "704", 0.2);
        note("2004-03-09", "F9", "Cont în afara planului", "9999", "5121", 12.34);
        note("2004-03-15", "F10", "Vânzare", "4111", "704", 2499.99);
        note("2004-03-31", "F11", "Rotunjire", "5311", "704", 0.005);
        note("2004-04-01", "F12", "Luna viitoare", "5311", "4111", 9);
        const auto line = [](const char* account, double ind, double inc, double rud, double ruc) {
            return testsupport::ArchivedBalanceMemo({{QString::fromUtf8(account), ind, inc, rud, ruc}});
        };
        db->prepare(QStringLiteral("INSERT INTO balanta (DAT, BALANTA) VALUES (?1, ?2)"))
            .bind(1, QStringLiteral("2004-03-01"))
            .bind(2, line("5311", 500, 0, 1250.7, 1000.1) + QStringLiteral("  \r\n") +
                         line("5121", 10000, 0, 100999.99, 312.59) + line("401", 0, 450, 300.35, 0) +
                         line("4111", 0, 0, 2499.99, 101250.49) + line("704", 0, 0, 0, 2500.195))
            .run();
        fill(QStringLiteral("MARTIE_BAL"),
             {{"101", 0, 1000, 0, 0},
              {"401", 0, 450, 300.35, 0},
              {"4111", 0, 0, 2499.99, 101250.49},
              {"5121", 10000, 0, 100999.99, 312.59},
              {"5311", 500, 0, 1250.7, 1000.1},
              {"704", 0, 0, 0, 2500.195},
              {"4111.CLIENT-ĂÎȘ", 12.5, 0, 0, 0.005},
              {"8030", 10, 0, 0, 0}});
    }

    std::unique_ptr<platform::Database> db;
};

}  // namespace goldentest
