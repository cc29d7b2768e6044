// account_sheet WORKDIR ACCOUNT: what the account sheet window's sheet button runs for one
// account over the year 2004 (the period extraction, the text page TIPAR.TXT, and the
// report step that finds the page too large for its box and pages it in the viewer, its
// message answered with OK), offscreen, printing the time of each step. ACCOUNT
// "TOATE CONTURILE" gives every account's sheet.
// account_sheet WORKDIR ACCOUNT --html: the extraction and the browser page TIPAR.HTM, as
// the window's export button runs them (without opening the browser).
// account_sheet --make-book WORKDIR [NOTES]: writes a year's archive in which one account,
// 5121, stands on one side of each of NOTES notes (100,339 by default) against 600 other
// accounts, the twelve archived balances, sheet.sql: the same extraction and the account's
// sheet in SQL for the sqlite3 shell (see side_by_side_sheet.sh), and sheet_all.sql: the
// same for every account, each account's rows with their running balance.
#include "accounting/reports/account_sheet.h"
#include "book_file.h"
#include "common/balanceline.h"
#include "common/company.h"
#include "common/schema.h"
#include "common/viewer.h"
#include "driver.h"
#include "platform/db.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <cstdio>
#include <random>

namespace {

constexpr int kOthers = 600;
const char* const kAccount = "5121";

// The extraction and the sheet as one SQL script: the work table filled from the archive
// (two rows a note, in archive order), the balance extract, and the account's rows with
// their running balance written as fixed-width lines.
const char* const kSheetSql = R"sql(BEGIN;
DELETE FROM fcontului;
INSERT INTO fcontului (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC)
 SELECT a.DAT, a.DOC, a.EXPLIC,
 CASE s.side WHEN 0 THEN a.CONTD ELSE a.CONTC END,
 CASE s.side WHEN 0 THEN a.CONTC ELSE a.CONTD END,
 CASE s.side WHEN 0 THEN a.SUME ELSE 0 END,
 CASE s.side WHEN 0 THEN 0 ELSE a.SUME END
 FROM arhiva AS a CROSS JOIN (SELECT 0 AS side UNION ALL SELECT 1) AS s
 WHERE a.DAT >= '2004-01-01' AND a.DAT < '2005-01-01' ORDER BY a.rowid, s.side;
COMMIT;
.mode list
.separator "|" "\r\n"
.output BALANTAF_SQL.TMP
SELECT BALANTA FROM balanta WHERE DAT >= '2004-12-01' AND DAT < '2005-01-01' ORDER BY rowid LIMIT 1;
.output TIPAR_SQL.TXT
SELECT printf('|%-10s|%-10s|%-41s|%-15s|%-14.2f|%-14.2f|%s|%-14.2f|', DAT, DOC, EXPLIC, CCORESP, SUMED, SUMEC,
 CASE WHEN sold > 0 THEN ' D ' WHEN sold < 0 THEN ' C ' ELSE '***' END, abs(sold)) || char(13, 10) ||
 '|----------|----------|-----------------------------------------|---------------|--------------|--------------|---|--------------|'
 FROM (SELECT DAT, DOC, EXPLIC, CCORESP, SUMED, SUMEC,
 SUM(SUMED - SUMEC) OVER (ORDER BY rowid) AS sold FROM fcontului WHERE trim(CONT) = '5121')
 ORDER BY rowid;
)sql";

// Every account's rows, account by account, each with its running balance.
const char* const kSheetAllSql = R"sql(BEGIN;
DELETE FROM fcontului;
INSERT INTO fcontului (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC)
 SELECT a.DAT, a.DOC, a.EXPLIC,
 CASE s.side WHEN 0 THEN a.CONTD ELSE a.CONTC END,
 CASE s.side WHEN 0 THEN a.CONTC ELSE a.CONTD END,
 CASE s.side WHEN 0 THEN a.SUME ELSE 0 END,
 CASE s.side WHEN 0 THEN 0 ELSE a.SUME END
 FROM arhiva AS a CROSS JOIN (SELECT 0 AS side UNION ALL SELECT 1) AS s
 WHERE a.DAT >= '2004-01-01' AND a.DAT < '2005-01-01' ORDER BY a.rowid, s.side;
COMMIT;
.mode list
.separator "|" "\r\n"
.output BALANTAF_SQL.TMP
SELECT BALANTA FROM balanta WHERE DAT >= '2004-12-01' AND DAT < '2005-01-01' ORDER BY rowid LIMIT 1;
.output TIPAR_SQL.TXT
SELECT printf('|%-10s|%-10s|%-41s|%-15s|%-14.2f|%-14.2f|%s|%-14.2f|', DAT, DOC, EXPLIC, CCORESP, SUMED, SUMEC,
 CASE WHEN sold > 0 THEN ' D ' WHEN sold < 0 THEN ' C ' ELSE '***' END, abs(sold)) || char(13, 10) ||
 '|----------|----------|-----------------------------------------|---------------|--------------|--------------|---|--------------|'
 FROM (SELECT DAT, DOC, EXPLIC, CCORESP, SUMED, SUMEC, trim(CONT) AS account, rowid AS r,
 SUM(SUMED - SUMEC) OVER (PARTITION BY trim(CONT) ORDER BY rowid) AS sold FROM fcontului
 WHERE CONT IS NOT NULL)
 ORDER BY account, r;
)sql";

void makeBook(const QString& folder, int notes)
{
    const QString path = folder + QStringLiteral("/TALMER.MDB");
    common::CreateDatabaseFile(common::AccountingSchema(), path);
    auto db = platform::Database::open(path);
    QStringList others;
    for (int i = 0; i < kOthers; ++i)
        others << QStringLiteral("%1.%2").arg(401 + i % 200).arg(i);
    std::mt19937 random(20040101);
    std::uniform_int_distribution<int> pick(0, kOthers - 1);
    std::uniform_int_distribution<int> cents(1, 5000000);
    std::uniform_int_distribution<int> day(1, 28);
    platform::Transaction tx(*db);
    auto note = db->prepare(QStringLiteral(
        "INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    const QString account = QString::fromLatin1(kAccount);
    for (int i = 0; i < notes; ++i) {
        const QDate date(2004, 1 + int(qint64(i) * 12 / notes), day(random));
        const QString other = others[pick(random)];
        const bool debit = i % 2 == 0;
        note.bind(1, date.toString(QStringLiteral("yyyy-MM-dd")))
            .bind(2, QStringLiteral("F%1").arg(i))
            .bind(3, QStringLiteral("Nota contabila %1").arg(i))
            .bind(4, debit ? account : other)
            .bind(5, debit ? other : account)
            .bind(6, cents(random) / 100.0);
        note.run();
        note.reset();
    }
    // Each month's archived balance, the memo as the archive writes it.
    QVector<common::StoredBalanceRow> rows;
    rows.append({account.toUtf8(), 100000, 0, 5000000, 4900000});
    for (const QString& other : others)
        rows.append({other.toUtf8(), 1000, 200, 300, 400});
    const QByteArray memo = common::StoredBalanceMemo(rows).value();
    auto balance = db->prepare(QStringLiteral("INSERT INTO balanta (DAT, BALANTA) VALUES (?1, ?2)"));
    for (int month = 1; month <= 12; ++month) {
        balance.bind(1, QDate(2004, month, 1).toString(QStringLiteral("yyyy-MM-dd")))
            .bindText(2, memo);
        balance.run();
        balance.reset();
    }
    tx.commit();
    bench::WriteBookFile(folder + QStringLiteral("/sheet.sql"), QString::fromLatin1(kSheetSql));
    bench::WriteBookFile(folder + QStringLiteral("/sheet_all.sql"), QString::fromLatin1(kSheetAllSql));
}

using bench::peakKb;

// The extraction and the text page, paged in the viewer, or the browser page.
int writeSheet(const QStringList& args)
{
    const bool html = args.size() == 3 && args[2] == QLatin1String("--html");
    if (args.size() != 2 && !html)
        return bench::kWrongArguments;
    common::setCompany({QStringLiteral("ALFA SRL"), QStringLiteral("Str. Mare 1"), QStringLiteral("0"),
                        QStringLiteral("2004")});
    const QString folder = args[0];
    QElapsedTimer timer;
    timer.start();
    auto db = platform::Database::open(folder + QStringLiteral("/TALMER.MDB"));
    const auto extraction = talmer::ExtractAccountSheetPeriod(*db, folder, QStringLiteral("01-01-2004"),
                                                              QStringLiteral("31-12-2004"));
    const qint64 extracted = timer.nsecsElapsed();
    const long extractedKb = peakKb();
    talmer::SheetRequest request;
    request.periodStart = QStringLiteral("01-01-2004");
    request.periodEnd = QStringLiteral("31-12-2004");
    request.account = args[1];
    request.accountList = extraction.accounts;
    if (html) {
        talmer::WriteAccountSheetHtml(*db, folder, request);
        std::printf("extraction %.1f ms, browser page %.1f ms; peak KB after each: %ld, %ld\n",
                    extracted / 1e6, (timer.nsecsElapsed() - extracted) / 1e6, extractedKb, peakKb());
        return 0;
    }
    talmer::WriteAccountSheetText(*db, folder, request);
    const qint64 written = timer.nsecsElapsed();
    const long writtenKb = peakKb();
    QPlainTextEdit box;
    common::ShowTextReport(folder, &box);
    const qint64 shown = timer.nsecsElapsed();
    common::Form500* viewer = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<common::Form500*>(top))
            viewer = v;
    std::printf("extraction %.1f ms, page %.1f ms, viewer %.1f ms (%d parts), total %.1f ms; "
                "peak KB after each: %ld, %ld, %ld\n",
                extracted / 1e6, (written - extracted) / 1e6, (shown - written) / 1e6,
                viewer ? viewer->partCount() : 0, shown / 1e6, extractedKb, writtenKb, peakKb());
    const bool paged = viewer != nullptr;
    delete viewer;
    return paged ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runDriver(
        argc, argv, bench::Application::Windows,
        "usage: account_sheet WORKDIR ACCOUNT [--html]\n"
        "       account_sheet --make-book WORKDIR [NOTES]\n",
        [](const QString& folder, const QStringList& sizes) {
            makeBook(folder, sizes.isEmpty() ? 100339 : sizes[0].toInt());
            return 0;
        },
        writeSheet);
}
