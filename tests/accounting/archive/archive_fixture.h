// A working folder with a few notes and balance rows for the archive tests, and readers
// that give a table's rows as "a|b|c" texts in table order.
#pragma once

#include "platform/db.h"
#include "support/workdir.h"

#include <QStringList>
#include <memory>
#include <ostream>

// Readable failure output for row lists.
inline void PrintTo(const QList<QString>& list, std::ostream* os)
{
    *os << "{" << list.join(QStringLiteral(" ; ")).toStdString() << "}";
}

namespace archivetest {

// The text fields of one journal row as bound into DAT, DOC, EXPLIC, CONTD and CONTC, with its
// amount in SUME.
struct Note {
    const char* dat;
    const char* doc;
    const char* explic;
    const char* contd;
    const char* contc;
    double sume;
};

struct Bal {
    const char* cont;
    double ind, inc, rud, ruc;
};

// Each helper opens its own connection to TALMER.MDB in the temporary folder and drops it on
// return. The tables written must already exist with the named columns.
class Book {
public:
    testsupport::TempWorkdir dir;

    std::unique_ptr<platform::Database> open() const
    {
        return platform::Database::open(dir.file(QStringLiteral("TALMER.MDB")));
    }

    void notes(const QString& table, std::initializer_list<Note> rows) const
    {
        auto db = open();
        platform::Statement ins = db->prepare(
            QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES (?, ?, ?, ?, ?, ?)")
                .arg(platform::quoteIdentifier(table)));
        for (const Note& n : rows) {
            ins.bind(1, n.dat).bind(2, n.doc).bind(3, n.explic).bind(4, n.contd).bind(5, n.contc);
            ins.bind(6, n.sume);
            ins.run();
            // Resetting after each run lets the one prepared insert be reused for every row.
            ins.reset();
        }
    }

    void balance(const QString& table, std::initializer_list<Bal> rows) const
    {
        auto db = open();
        platform::Statement ins = db->prepare(
            QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) VALUES (?, ?, ?, ?, ?)")
                .arg(platform::quoteIdentifier(table)));
        for (const Bal& b : rows) {
            ins.bind(1, b.cont).bind(2, b.ind).bind(3, b.inc).bind(4, b.rud).bind(5, b.ruc);
            ins.run();
            ins.reset();
        }
    }

    void write(const QString& name, const QByteArray& bytes) const { dir.write(name, bytes); }

    // Adds one memo under a DAT text in the balanta table, the table ReadArchivedMemo searches.
    void archivedBalance(const char* dat, const QString& memo) const
    {
        auto db = open();
        platform::Statement ins =
            db->prepare(QStringLiteral("INSERT INTO balanta (DAT, BALANTA) VALUES (?, ?)"));
        ins.bind(1, dat).bind(2, memo);
        ins.run();
    }

    // Each row as its column expressions joined with "|".
    QStringList rows(const QString& table, const QStringList& columns) const
    {
        auto db = open();
        // For example, {"DAT", "DOC"} becomes DAT || '|' || DOC, so each row reads as one text
        // such as "2006-03-05|F1".
        const QString joined = columns.join(QStringLiteral(" || '|' || "));
        platform::Statement read = db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                   .arg(joined, platform::quoteIdentifier(table)));
        QStringList out;
        while (read.step())
            out << read.text(0);
        return out;
    }

    QStringList balanceRows(const QString& table) const
    {
        // Amounts are printed with four decimals, so rounding to the cent can be compared as exact
        // text.
        return rows(table, {"CONT", "printf('%.4f', IND)", "printf('%.4f', INC)",
                            "printf('%.4f', RUD)", "printf('%.4f', RUC)"});
    }
};

}  // namespace archivetest
