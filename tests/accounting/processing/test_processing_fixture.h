// A small book for the processing tests: a chart of accounts, a previous balance and a
// month journal in a temporary working folder.
#pragma once

#include "common/chart.h"
#include "platform/messages.h"
#include "platform/db.h"
#include "support/workdir.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace talmer::testing {

struct BalanceFixtureRow {
    const char* cont;
    double ind, inc, rud, ruc;
};
struct JournalFixtureRow {
    const char* contd;
    const char* contc;
    double sume;
};

class ProcessingBook {
public:
    ProcessingBook() { writeChart(defaultChart()); }

    // 121, 401, 401.1, 411, 5121, 601, 701, then 401 a second time (at the end).
    static QStringList defaultChart()
    {
        return {"121", "401", "401.1", "411", "5121", "601", "701", "401"};
    }

    void writeChart(const QStringList& accounts) const
    {
        QString text;
        for (const QString& a : accounts)
            text += common::AccountLineText(a, QStringLiteral("NUME ") + a);
        dir.write(QStringLiteral("CONTURI.MCO"), text.toUtf8());
    }

    std::unique_ptr<platform::Database> open() const
    {
        return platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
    }

    void addBalance(const QString& table, std::initializer_list<BalanceFixtureRow> rows) const
    {
        auto db = open();
        auto st = db->prepare(QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) VALUES (?,?,?,?,?)")
                                  .arg(platform::quoteIdentifier(table)));
        for (const auto& r : rows) {
            st.reset();
            st.bind(1, QString::fromLatin1(r.cont)).bind(2, r.ind).bind(3, r.inc).bind(4, r.rud).bind(5, r.ruc);
            st.run();
        }
    }

    void addJournal(const QString& table, std::initializer_list<JournalFixtureRow> rows) const
    {
        auto db = open();
        auto st = db->prepare(
            QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES ('01-03-2026','F1','X',?,?,?)")
                .arg(platform::quoteIdentifier(table)));
        for (const auto& r : rows) {
            st.reset();
            st.bind(1, QString::fromUtf8(r.contd)).bind(2, QString::fromUtf8(r.contc)).bind(3, r.sume);
            st.run();
        }
    }

    void exec(const QString& sql) const { open()->exec(sql); }

    // Rows of a table as "v1|v2|..." texts, in table order.
    QStringList rows(const QString& table, const QString& columns) const
    {
        auto db = open();
        auto st = db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                  .arg(columns, platform::quoteIdentifier(table)));
        QStringList out;
        while (st.step()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values.append(st.text(c));
            out.append(values.join(QLatin1Char('|')));
        }
        return out;
    }

    // The usual book: February balance and March journal (see the tests for the figures).
    void fillMarch() const
    {
        addBalance(QStringLiteral("FEBRUARIE_BAL"),
                   {{"401", 100, 30, 20, 40}, {"5121", 1000, 0, 0, 0}, {"411", 100, 80, 0, 20}});
        addJournal(QStringLiteral("MARTIE_JUR"),
                   {{"601", "401", 7.128}, {" 401", "5121", 50}, {"411", "701", 200}});
    }

    testsupport::TempWorkdir dir;
};

// Scripted answers that also run an action when the first message shows: a second
// program taking or leaving the database while the user reads the box.
class MessagesWithAction : public platform::ScriptedMessages {
public:
    std::function<void()> onFirst;
    platform::MessageAnswer show(const platform::Message& message) override
    {
        if (onFirst) {
            auto action = std::move(onFirst);
            onFirst = nullptr;
            action();
        }
        return ScriptedMessages::show(message);
    }
};

}  // namespace talmer::testing
