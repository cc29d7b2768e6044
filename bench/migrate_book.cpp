// migrate_book WORKDIR: migrates the accounting database TALMER.MDB of WORKDIR to the
// structure of its template TALMER.MCO as the updater and the refresh do (RunMigration
// with the accounting copy list: the checks, the migration copy, every row of every table
// of the list and of the others both sides have, the comparison of the copy with the live
// database, the replacement of the live database), without a window, and prints the
// outcome, the rows moved and the time taken. Exits 0 only when the live database was
// replaced.
// migrate_book --row-copy WORKDIR: the one-way row copy the migration is measured against:
// the template copied to ROWCOPY.TMP, then, for every table of the same copy list, its
// rows moved in one transaction of the copy by a prepared SELECT of the list's columns
// (in table order) and a prepared INSERT of them, each value handed over as it is read
// (sqlite3_bind_value of sqlite3_column_value): no check, no conversion, nothing replaced.
// migrate_book --make-book WORKDIR [ROWS_PER_MONTH ARCHIVE_ROWS]: writes a generated book
// (deterministic): TALMER.MDB with twelve month journals, the archive, twelve month
// balances, note and closing models and totals, and its template TALMER.MCO (the same
// structure, empty). By default 12 x 80,000 + 100,000 + 12 x 150 + 18 = 1,061,818 rows.
#include "common/migrate.h"
#include "common/months.h"
#include "common/schema.h"
#include "driver.h"
#include "platform/db.h"
#include "platform/db_copy.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace {

// Explanations as bookkeepers write them: plain words, document numbers, a few with the
// Romanian letters, from a few characters up to the field's 40.
const char* const kExplanations[] = {
    "INCASARE FACTURA",
    "PLATA FURNIZOR",
    "Depunere numerar la banca",
    "Ridicare numerar pentru salarii",
    "Achizitie marfa conform NIR",
    "Vanzare marfa catre client",
    "Dobanda bancara",
    "Comision bancar",
    "Salarii luna curenta",
    "Contributii sociale datorate",
    "TVA colectata",
    "TVA deductibila",
    "Amortizare mijloace fixe",
    "Chirie spațiu comercial",
    "Energie electrică și gaze",
    "Servicii de întreținere și reparații",
    "Consum materiale auxiliare din magazie",
    "Descarcare gestiune marfuri vandute luna",
};

void makeBook(const QString& folder, int perMonth, int archiveRows)
{
    const QString livePath = folder + QStringLiteral("/TALMER.MDB");
    const QString templatePath = folder + QStringLiteral("/TALMER.MCO");
    QFile::remove(livePath);
    QFile::remove(templatePath);
    common::CreateDatabaseFile(common::AccountingSchema(), templatePath);
    common::CreateDatabaseFile(common::AccountingSchema(), livePath);
    auto db = platform::Database::open(livePath);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> account(0, 149);
    std::uniform_int_distribution<int> cents(1, 5000000);
    std::uniform_int_distribution<int> explanation(0, int(std::size(kExplanations)) - 1);
    auto accountText = [](int i) {
        static const char* const synthetic[] = {"401", "411", "4111", "5121", "5311", "371",
                                                "607", "707", "4426", "4427", "421", "641"};
        return QString::fromLatin1(synthetic[i % 12]) + QLatin1Char('.') +
               QStringLiteral("%1").arg(i / 12 + 1, 2, 10, QLatin1Char('0'));
    };
    auto amount = [&] { return cents(random) / 100.0; };
    auto text = [&](int i) {
        QString s = QString::fromUtf8(kExplanations[explanation(random)]);
        if (i % 3 == 0)
            s += QStringLiteral(" nr. %1").arg(1000 + i % 9000);
        return s.left(40);
    };

    platform::Transaction tx(*db);
    for (int m = 1; m <= 12; ++m) {
        platform::Statement note = db->prepare(
            QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(platform::quoteIdentifier(common::monthAt(m).journalTable())));
        for (int i = 0; i < perMonth; ++i) {
            note.reset();
            note.bind(1, QStringLiteral("%1-%2-2026")
                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                             .arg(m, 2, 10, QLatin1Char('0')))
                .bind(2, QString::number(i + 1))
                .bind(3, text(i))
                .bind(4, accountText(account(random)))
                .bind(5, accountText(account(random)))
                .bind(6, amount());
            note.run();
        }
        platform::Statement balance = db->prepare(
            QStringLiteral("INSERT INTO %1 (CONT, IND, INC, RUD, RUC) VALUES (?, ?, ?, ?, ?)")
                .arg(platform::quoteIdentifier(common::monthAt(m).balanceTable())));
        for (int a = 0; a < 150; ++a) {
            balance.reset();
            balance.bind(1, accountText(a)).bind(2, amount()).bind(3, amount())
                .bind(4, amount()).bind(5, amount());
            balance.run();
        }
    }
    platform::Statement archived = db->prepare(QStringLiteral(
        "INSERT INTO ARHIVA (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES (?, ?, ?, ?, ?, ?)"));
    const QDate first(2025, 1, 1);
    for (int i = 0; i < archiveRows; ++i) {
        archived.reset();
        archived.bind(1, first.addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd")))
            .bind(2, QString::number(i + 1))
            .bind(3, text(i))
            .bind(4, accountText(account(random)))
            .bind(5, accountText(account(random)))
            .bind(6, amount());
        archived.run();
    }
    for (int i = 0; i < 18; ++i)
        db->prepare(QStringLiteral("INSERT INTO TOTALIZARI (CONT, DENUMIRE) VALUES (?, ?)"))
            .bind(1, accountText(i))
            .bind(2, QStringLiteral("Totalizare cont ") + accountText(i))
            .run();
    tx.commit();
}

// The one-way row copy (see the head of this file); returns the rows copied.
qint64 rowCopy(const QString& folder)
{
    const QString copyPath = folder + QStringLiteral("/ROWCOPY.TMP");
    if (!platform::removeDatabaseFile(copyPath) ||
        platform::copyDatabase(folder + QStringLiteral("/TALMER.MCO"), copyPath) !=
            platform::DatabaseCopy::Done)
        throw platform::DbError(QStringLiteral("cannot copy the template"));
    auto live = platform::Database::open(folder + QStringLiteral("/TALMER.MDB"),
                                         platform::Database::Mode::ReadOnly);
    auto copy = platform::Database::open(copyPath);
    qint64 rows = 0;
    for (const common::TableEntry& entry : common::AccountingProfile().tables) {
        const QString table = live->tableName(entry.table);
        if (table.isEmpty())
            continue;
        QStringList columns, marks;
        for (const common::FieldEntry& field : entry.fields) {
            columns.append(platform::quoteIdentifier(field.name));
            marks.append(QStringLiteral("?"));
        }
        platform::Statement read = live->prepare(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                .arg(columns.join(QStringLiteral(", ")), platform::quoteIdentifier(table)));
        platform::Statement write = copy->prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(platform::quoteIdentifier(table), columns.join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))));
        platform::Transaction tx(*copy);
        while (read.step()) {
            for (int i = 0; i < columns.size(); ++i)
                sqlite3_bind_value(write.handle(), i + 1,
                                   sqlite3_column_value(read.handle(), i));
            write.run();
            ++rows;
        }
        tx.commit();
    }
    return rows;
}

// The migration of the book, or the row copy it is measured against, timed.
int migrate(const QStringList& args)
{
    if (args.size() == 2 && args[0] == QLatin1String("--row-copy")) {
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = rowCopy(args[1]);
        std::fprintf(stderr, "rows %lld, row copy %.0f ms\n", static_cast<long long>(rows),
                     timer.nsecsElapsed() / 1e6);
        return 0;
    }
    if (args.size() != 1)
        return bench::kWrongArguments;

    QElapsedTimer timer;
    timer.start();
    QVector<common::RefusedValues> refused;
    QVector<common::RefusedValues> cut;
    QStringList withoutPlace;
    const common::MigrationOutcome outcome =
        common::RunMigration(args[0], common::AccountingProfile(), &refused, &cut, &withoutPlace);
    const qint64 elapsed = timer.nsecsElapsed();
    std::fprintf(stderr, "%s\nmigration %.0f ms\n",
                 qPrintable(common::MigrationMessage(outcome, refused, cut, withoutPlace)),
                 elapsed / 1e6);
    return outcome == common::MigrationOutcome::Replaced ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runDriver(
        argc, argv, bench::Application::Core,
        "usage: migrate_book WORKDIR\n"
        "       migrate_book --row-copy WORKDIR\n"
        "       migrate_book --make-book WORKDIR [ROWS_PER_MONTH ARCHIVE_ROWS]\n",
        [](const QString& folder, const QStringList& sizes) {
            int perMonth = 80000;
            int archiveRows = 100000;
            if (sizes.size() >= 2) {
                perMonth = sizes[0].toInt();
                archiveRows = sizes[1].toInt();
            }
            makeBook(folder, perMonth, archiveRows);
            return 0;
        },
        migrate);
}
