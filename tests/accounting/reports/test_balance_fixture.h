// A small book for the balance report tests: a chart of accounts, company settings and
// month balance tables written into a temporary working folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

#include "common/chart.h"
#include "common/company.h"
#include "platform/db.h"
#include "support/workdir.h"
#include "test_report_support.h"

namespace balancetest {

struct Row {
    const char* cont;
    double ind, inc, rud, ruc;
};

// The chart as the editor writes it: sorted, one record held twice, one name over 40.
inline QVector<std::pair<QString, QString>> smallChart()
{
    return {{"1", "CAPITAL SI REZERVE"},
            {"101", "Capital subscris varsat"},
            {"4", "TERTI"},
            {"401", "Furnizori"},
            {"401", "Furnizori (dublura)"},
            {"5", "TREZORERIE"},
            {"5311", "Casa in lei"},
            {"7", "VENITURI"},
            {"704", "Venituri din lucrari executate si servicii prestate"}};
}

// MARTIE of the small book: chart order, then an account the chart lacks appended after the
// class 7 rows (13 characters, it runs past its room), then a class the chart lacks.
inline QVector<Row> marchRows()
{
    return {{"101", 0, 1000, 0, 0},          {"401", 0, 200.5, 150.25, 0},
            {"5311", 500, 0, 0, 150.25},     {"704", 0, 0, 300, 300},
            {"4111.CLIENT01", 0, 0, 1000, 0}, {"8030", 10, 0, 0, 0}};
}

class Book {
public:
    Book()
    {
        common::CompanySettings firm;
        firm.name = QStringLiteral("FIRMA TEST SRL");
        firm.address = QStringLiteral("STR. LUNGA 1, BRASOV");
        firm.printerFontOffset = QStringLiteral("0");
        firm.fiscalYear = QStringLiteral("2026");
        common::setCompany(firm);
        writeChart(smallChart());
    }
    ~Book() { common::setCompany({}); }

    const testsupport::TempWorkdir& dir() const { return dir_; }
    QString path() const { return dir_.path(); }

    void writeChart(const QVector<std::pair<QString, QString>>& records) const
    {
        QByteArray bytes;
        for (const auto& r : records)
            bytes += common::AccountLineText(r.first, r.second).toUtf8();
        dir_.write(QStringLiteral("CONTURI.MCO"), bytes);
    }

    void fill(const QString& table, const QVector<Row>& rows) const
    {
        auto db = platform::Database::open(dir_.file(QStringLiteral("TALMER.MDB")));
        platform::Statement ins = db->prepare(QStringLiteral("INSERT INTO ") + platform::quoteIdentifier(table) +
                                              QStringLiteral(" (CONT, IND, INC, RUD, RUC) VALUES (?, ?, ?, ?, ?)"));
        for (const Row& r : rows) {
            ins.bind(1, QString::fromUtf8(r.cont)).bind(2, r.ind).bind(3, r.inc).bind(4, r.rud).bind(5, r.ruc);
            ins.run();
            ins.reset();
        }
    }

    QString read(const QString& name) const { return QString::fromUtf8(dir_.read(name)); }

private:
    testsupport::TempWorkdir dir_;
};

using reporttest::RecordingPrinterScope;

inline QString crlf(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

}  // namespace balancetest
