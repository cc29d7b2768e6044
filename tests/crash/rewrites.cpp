#include "crash/rewrites.h"

#include "accounting/archive/month_archive.h"
#include "accounting/archive/redenomination.h"
#include "accounting/archive/transfers.h"
#include "accounting/journal/journal_store.h"
#include "accounting/journal/noteline.h"
#include "accounting/processing/chart_editor.h"
#include "accounting/processing/month_balance.h"
#include "accounting/processing/totalling_list.h"
#include "accounting/settings/refresh.h"
#include "accounting/startup/form1.h"
#include "accounting/startup/instance.h"
#include "accounting/startup/startup.h"
#include "common/balanceline.h"
#include "common/company.h"
#include "common/installation.h"
#include "common/months.h"
#include "common/printfile.h"
#include "common/schema.h"
#include "common/schema_products.h"
#include "common/schema_reports.h"
#include "installer/package.h"
#include "installer/package_writer.h"
#include "platform/atomic_file.h"
#include "platform/db.h"
#include "platform/db_copy.h"
#include "platform/file_names.h"
#include "kestra/monthly/form1.h"
#include "kestra/monthly/scratch.h"
#include "support/balance_memo.h"
#include "support/program_starts.h"
#include "support/workdir.h"
#include "updater/accounting/profiles.h"
#include "updater/accounting/update_run.h"
#include "updater/commercial/commercial_profiles.h"
#include "updater/enterprise/enterprise_profiles.h"
#include "updater/enterprise/sale_agents.h"
#include "updater/start/product_start.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <iterator>
#include <memory>

namespace crashtest {

namespace {

QString database(const QString& folder) { return folder + QLatin1String("/TALMER.MDB"); }

// The notes of a state: state 1 has more notes, and other texts and amounts.
QVector<talmer::Note> notes(int state, int count)
{
    QVector<talmer::Note> rows;
    for (int i = 0; i < count; ++i)
        rows.append(talmer::fitNote({QStringLiteral("%1-01-2024").arg(i % 28 + 1, 2, 10, QChar(u'0')),
                                     QStringLiteral("D%1-%2").arg(state).arg(i),
                                     QStringLiteral("NOTA %1 STAREA %2").arg(i).arg(state),
                                     state ? QStringLiteral("5311") : QStringLiteral("401"),
                                     state ? QStringLiteral("4111") : QStringLiteral("5121"),
                                     100.25 * (i + 1) + state}));
    return rows;
}

int noteCount(int state) { return state ? 120 : 80; }

QStringList tableObserved(const QString& folder, const QString& table)
{
    return {table + QLatin1Char(':') + testsupport::tableRows(database(folder), table).join(u'\n')};
}

QStringList fileObserved(const QString& folder, const QStringList& names)
{
    QStringList items;
    for (const QString& name : names) {
        QFile file(folder + u'/' + name);
        items.append(name + QLatin1Char(':') +
                     (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex())
                                                     : QStringLiteral("<missing>")));
    }
    return items;
}

void saveJournal(const QString& folder, int month, const QVector<talmer::Note>& rows)
{
    auto db = platform::Database::open(database(folder));
    talmer::SaveMonthJournal(*db, common::monthAt(month), rows);
}

// The balance rows of a state: state 1 has more rows, other accounts and amounts.
QVector<common::BalanceRow> balanceRows(int state)
{
    QVector<common::BalanceRow> rows;
    for (int i = 0; i < (state ? 150 : 90); ++i)
        rows.append({QStringLiteral("%1%2").arg(state ? 5 : 4).arg(i, 3, 10, QChar(u'0')),
                     10.5 * i + 12345.67, 0, state + 0.25 * i, 1});
    return rows;
}

void storeBalance(const QString& folder, int month, const QVector<common::BalanceRow>& rows)
{
    auto db = platform::Database::open(database(folder));
    talmer::StoreMonthBalance(*db, common::monthAt(month).balanceTable(), rows);
}

// The update package of a state: the same files in both, with other contents and sizes;
// two of them programs. A package of fewer files takes the first ones.
const char* const kPackageFiles[] = {"PROG1", "PROG2", "DATE1.MCO", "DATE2.MCO", "AJUTOR.TXT", "NOTE.TXT"};
constexpr int kAllPackageFiles = int(std::size(kPackageFiles));

QByteArray packageOf(int state, int fileCount)
{
    std::vector<installertest::PackageFile> files;
    for (int k = 0; k < fileCount; ++k) {
        QByteArray contents;
        const int size = 20000 + 3000 * k + 700 * state;
        contents.reserve(size);
        for (int i = 0; i < size; ++i)
            contents.append(char('A' + (i * (k + 3) + state * 7) % 26));
        const QByteArray name(kPackageFiles[k]);
        files.push_back(installertest::file(k < 2 ? name + ".exe" : name, contents));
    }
    return installertest::makePackage("PROG1", "instructiuni", "dupa cautare", files);
}

// The package files, and every other entry of the folder whose name begins with one of
// them (a kept old file, a temporary) or with the unpacking's list (the list, its
// temporary): none must remain.
QStringList installationObserved(const QString& folder, int fileCount)
{
    QStringList names;
    for (int k = 0; k < fileCount; ++k)
        names.append(QString::fromLatin1(kPackageFiles[k]));
    QStringList left;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.startsWith(QLatin1String(common::kInstallListFile)))
            left.append(entry);
        for (const QString& name : names)
            if (entry != name && entry.startsWith(name))
                left.append(entry);
    }
    return fileObserved(folder, names) + QStringList{QStringLiteral("left:") + left.join(u' ')};
}

Rewrite installationRewrite(const char* name, std::function<bool(const QString&)> nextStart,
                            int fileCount = kAllPackageFiles, int kills = 16,
                            bool namedTemporaries = false)
{
    Rewrite rewrite{name, [](const QString&) {},
                    [fileCount](const QString& folder, int state) {
                        const installer::PackageBytes package(packageOf(state, fileCount));
                        return installer::unpackPackage(package, folder).ok;
                    },
                    [fileCount](const QString& folder) { return installationObserved(folder, fileCount); },
                    std::move(nextStart), kills};
    rewrite.namedTemporaries = namedTemporaries;
    return rewrite;
}

bool recoverInstallation(const QString& folder)
{
    common::recoverInstallation(folder);
    return true;
}

using testsupport::startKestra;
using testsupport::startTalmer;
using testsupport::startUpdate;

// ---- Migrations of the product databases ----

// The two old books of a migration case, kept beside the live database.
QString oldBook(const QString& folder, int state)
{
    return folder + QStringLiteral("/BOOK%1.OLD").arg(state);
}

QString pathIn(const QString& folder, const QString& name) { return folder + u'/' + name; }

void execAll(const QString& path, const QStringList& statements)
{
    auto db = platform::Database::open(path);
    for (const QString& sql : statements)
        db->exec(sql);
}

// Inserts `count` rows into `table` (its `columns`, all of them when empty), the values
// SQL expressions of the row number i, 1 to `count`.
QString filled(const QString& table, const QString& columns, const QString& values, int count)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
           QString::number(count) + QStringLiteral(") INSERT INTO ") + platform::quoteIdentifier(table) +
           (columns.isEmpty() ? QString() : QStringLiteral(" (") + columns + u')') +
           QStringLiteral(" SELECT ") + values + QStringLiteral(" FROM n");
}

// The rows of an old book: a few thousand (a kill lands in the middle of a migration's
// copy), those of state 1 fewer and with other amounts. Texts use the row number i.
int bookRowCount(int state) { return state ? 2600 : 3000; }
QString rowDate() { return QStringLiteral("date('2024-01-01', '+' || (i % 366) || ' days')"); }
QString debit(int state) { return QStringLiteral("CASE WHEN i % 3 THEN round(i * %1, 2) ELSE 0 END").arg(1.37 + state); }
QString credit(int state) { return QStringLiteral("CASE WHEN i % 3 THEN 0 ELSE round(i * %1, 2) END").arg(0.91 + state); }

QString digest(const QStringList& lines)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex());
}

// What a migration must keep: the structure of the database (one entry) and, for every
// table it carries, the number of rows and a digest of all of them in table order, so
// that a row lost or doubled shows as a count.
QStringList databaseObserved(const QString& path, const QStringList& tables)
{
    auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    QStringList structure;
    auto schema = db->prepare(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    while (schema.step())
        structure.append(schema.text(0) + u':' + schema.text(1));
    QStringList items{QStringLiteral("structure: %1 entries %2").arg(structure.size()).arg(digest(structure))};
    for (const QString& table : tables) {
        const QString name = db->tableName(table);
        if (name.isEmpty()) {
            items.append(table + QStringLiteral(": <missing>"));
            continue;
        }
        const QStringList rows = testsupport::tableRows(path, name);
        items.append(QStringLiteral("%1: %2 rows %3").arg(table).arg(rows.size()).arg(digest(rows)));
    }
    return items;
}

qint64 rowCount(platform::Database& db, const QString& table)
{
    auto count = db.prepare(QStringLiteral("SELECT count(*) FROM ") + platform::quoteIdentifier(table));
    return count.step() ? count.value(0).toLongLong() : -1;
}

// Every table of `tables` in the old book holds as many rows in the live database.
bool everyRowOnce(const QString& oldPath, const QString& livePath, const QStringList& tables)
{
    auto old = platform::Database::open(oldPath, platform::Database::Mode::ReadOnly);
    auto live = platform::Database::open(livePath, platform::Database::Mode::ReadOnly);
    for (const QString& table : tables) {
        const QString name = old->tableName(table);
        if (!name.isEmpty() && rowCount(*old, name) != rowCount(*live, live->tableName(table)))
            return false;
    }
    return true;
}

// The update of one product database as a user runs it: the test, then the update when
// the test finds it needed. A database the test finds current is left as it is.
bool runUpdate(const QString& folder, const updater::UpdaterProfile& profile)
{
    updater::UpdaterState state;
    state.endProgram = [] {};
    updater::TestUpdateNeeded(folder, profile, state);
    const updater::UpdateResult result = updater::ExecuteUpdate(folder, profile, state);
    return result == updater::UpdateResult::Completed ||
           (result == updater::UpdateResult::NotRun &&
            updater::ReadProbe(folder, profile.migration.liveFile, profile.probe) ==
                updater::ProbeResult::Passes);
}

// The update of a product database from an old book. State 0 and 1 each start from an
// old book of their own, put in place of the live database through SQLite in one
// transaction, and run the update on it, which must carry every row once. The next
// start after a kill is the user running the update again: a database left old is then
// updated, one already updated is left as it is.
Rewrite migrationRewrite(const char* name, const updater::UpdaterProfile& profile,
                         std::function<void(const QString& path, int state)> makeOldBook)
{
    const QString liveFile = profile.migration.liveFile;
    const QString templateFile = profile.migration.templateFile;
    QStringList tables;
    for (const common::TableEntry& entry : profile.migration.tables)
        tables.append(entry.table);
    return {
        name,
        [=](const QString& folder) {
            const QString templ = pathIn(folder, templateFile);
            QFile::remove(templ);
            QFile::copy(pathIn(testsupport::installDir(), templateFile), templ);
            QFile::setPermissions(templ, QFile::ReadOwner | QFile::WriteOwner);
            for (int state = 0; state < 2; ++state)
                makeOldBook(oldBook(folder, state), state);
            platform::copyDatabase(oldBook(folder, 0), pathIn(folder, liveFile));
        },
        [=](const QString& folder, int state) {
            const QString live = pathIn(folder, liveFile);
            {
                auto db = platform::Database::open(live);
                auto old = platform::Database::open(oldBook(folder, state), platform::Database::Mode::ReadOnly);
                db->exec(QStringLiteral("BEGIN IMMEDIATE"));
                if (platform::replaceDatabase(*db, *old) != platform::DatabaseCopy::Done)
                    return false;
            }
            return runUpdate(folder, profile) && everyRowOnce(oldBook(folder, state), live, tables);
        },
        [=](const QString& folder) { return databaseObserved(pathIn(folder, liveFile), tables); },
        [=](const QString& folder) { return runUpdate(folder, profile); },
        15,
        liveFile,
    };
}

// The sales-agent fill alone, on an enterprise database already of the current structure
// whose tables outside the second window's copy list hold rows. State 0 and 1 each mark
// every sale line again and give the receivables agents of their own, in one transaction;
// then the second window's test and update run as a user would: they fill the lines in
// place, and every other table keeps its rows. The next start after a kill is the user
// running them again.
Rewrite saleAgentsFill()
{
    const updater::UpdaterProfile& profile = updater::SecondEnterpriseUpdaterProfile();
    const QString liveFile = profile.migration.liveFile;
    const QStringList tables = {QStringLiteral("IESIRI"),     QStringLiteral("INCASARI"),
                                QStringLiteral("DEVIZ_SERV"), QStringLiteral("AGENT"),
                                QStringLiteral("MARFA_DET"),  QStringLiteral("CLIENT")};
    return {
        "sale_agents_fill",
        [=](const QString& folder) {
            const QString templ = pathIn(folder, profile.migration.templateFile);
            QFile::remove(templ);
            QFile::copy(pathIn(testsupport::installDir(), profile.migration.templateFile), templ);
            QFile::setPermissions(templ, QFile::ReadOwner | QFile::WriteOwner);
            const QString live = pathIn(folder, liveFile);
            common::CreateDatabaseFile(common::EnterpriseSchema(), live);
            execAll(live,
                    {filled(QStringLiteral("IESIRI"), QStringLiteral("NRINIE, MARF, AGENT"),
                            QStringLiteral("i % 500, 'MARFA ' || i, '\\/'"), 3000),
                     filled(QStringLiteral("INCASARI"), QStringLiteral("NRNIR, CLIENT"),
                            QStringLiteral("i, 'CLIENTUL ' || i"), 400),
                     filled(QStringLiteral("DEVIZ_SERV"), QStringLiteral("NRDEVIZ, SERVICIU"),
                            QStringLiteral("i, 'SERVICIUL ' || i"), 500),
                     filled(QStringLiteral("AGENT"), QStringLiteral("AGENT, CODAGENT"),
                            QStringLiteral("'AGENTUL ' || i, 'A' || i"), 20),
                     filled(QStringLiteral("MARFA_DET"), QStringLiteral("DENUMIRE, DENUMIRE_DET"),
                            QStringLiteral("'MARFA ' || i, 'DETALIU ' || i"), 300),
                     filled(QStringLiteral("CLIENT"), QStringLiteral("CLIENT, TER_PLATA"),
                            QStringLiteral("'CLIENTUL ' || i, i % 60"), 2000)});
        },
        [=](const QString& folder, int state) {
            const QString live = pathIn(folder, liveFile);
            {
                auto db = platform::Database::open(live);
                platform::Transaction transaction(*db);
                db->exec(QStringLiteral("UPDATE IESIRI SET AGENT = '\\/'"));
                db->exec(QStringLiteral("UPDATE INCASARI SET AGENT = 'AGENTUL ' || (NRNIR % 20) || '-%1'")
                             .arg(state));
                transaction.commit();
            }
            if (!runUpdate(folder, profile) || updater::SaleAgentsToFill(folder))
                return false;
            auto db = platform::Database::open(live, platform::Database::Mode::ReadOnly);
            return rowCount(*db, QStringLiteral("DEVIZ_SERV")) == 500 &&
                   rowCount(*db, QStringLiteral("CLIENT")) == 2000;
        },
        [=](const QString& folder) { return databaseObserved(pathIn(folder, liveFile), tables); },
        [=](const QString& folder) { return runUpdate(folder, profile); },
        15,
        liveFile,
    };
}

// The old books: each lacks what its update adds.
void oldAccountingBook(const QString& path, int state)
{
    common::CreateDatabaseFile(common::AccountingSchema(), path);
    execAll(path, {QStringLiteral("DROP TABLE TOTALIZARI"),
                   filled(common::monthAt(1).journalTable(), {},
                          QStringLiteral("strftime('%d-%m-2024', %1), 'D' || i, 'NOTA ' || i, "
                                         "CASE WHEN i % 2 THEN '5121' ELSE '401' END, '4111', %2")
                              .arg(rowDate(), debit(state)),
                          bookRowCount(state)),
                   filled(QStringLiteral("arhiva"), {},
                          QStringLiteral("%1, 'A' || i, 'ARHIVA ' || i, '5311', '401', %2").arg(rowDate(), credit(state)),
                          bookRowCount(state) / 2)});
}

void oldPawnShopBook(const QString& path, int state)
{
    common::CreateDatabaseFile(common::PawnShopSchema(), path);
    execAll(path, {QStringLiteral("DROP TABLE CASA"),
                   QStringLiteral("CREATE TABLE casa (DATTA DATETIME, EXPLICATII TEXT(50), DEBIT DOUBLE, "
                                  "CREDIT DOUBLE, SOLD DOUBLE)"),
                   filled(QStringLiteral("casa"), QStringLiteral("DATTA, EXPLICATII, DEBIT, CREDIT, SOLD"),
                          QStringLiteral("%1, 'OPERATIA ' || i, %2, %3, 0").arg(rowDate(), debit(state), credit(state)),
                          bookRowCount(state)),
                   filled(QStringLiteral("ZOLPEN"), QStringLiteral("NR_CONTRACT, DATTA, NUME, SUMA"),
                          QStringLiteral("i, %1, 'CLIENTUL ' || i, %2").arg(rowDate(), debit(state)),
                          bookRowCount(state) / 3)});
}

// The cash and bank books of the commercial and enterprise databases; some receipts
// without a number.
QStringList bookRows(int state)
{
    const QString values = QStringLiteral("%1, CASE WHEN i % 7 THEN 'C' || i END, 'FURNIZORUL ' || (i % 90), "
                                          "%2, %3, 0, i")
                               .arg(rowDate(), debit(state), credit(state));
    const QString columns = QStringLiteral("DAC, CHITANTA, FUR, DEBIT, CREDIT, SOLD, ORDINEA");
    return {filled(QStringLiteral("CASA"), columns, values, bookRowCount(state)),
            filled(QStringLiteral("BANCA"), columns, values, bookRowCount(state) / 2)};
}

void oldCommercialBook(const QString& path, int state)
{
    common::CreateDatabaseFile(common::CommercialSchema(), path);
    execAll(path, QStringList{QStringLiteral("DROP TABLE BANCA_AN")} + bookRows(state));
}

void oldEnterpriseBook(const QString& path, int state)
{
    common::CreateDatabaseFile(common::EnterpriseSchema(), path);
    execAll(path, QStringList{QStringLiteral("DROP TABLE MARFA_DET")} + bookRows(state));
}

// The report rows a report run writes into DUNSO.MDB: a few thousand, some totalling.
QVector<kestra::ReportRow> reportRows(int run)
{
    QVector<kestra::ReportRow> rows;
    for (int i = 0; i < 3000 - 400 * run; ++i) {
        kestra::ReportRow row;
        row.text1 = QStringLiteral("%1").arg(4000 + i % 700);
        row.text2 = QStringLiteral("CONTUL %1").arg(i);
        row.text3 = i % 50 == 0 ? QStringLiteral("T") : QString();
        for (int k = 0; k < 8; ++k)
            row.d[k] = 1.25 * i + k + run;
        row.numari1 = i;
        rows.append(row);
    }
    return rows;
}

// KESTRA's REFRESH: DUNSO.MDB made again from DUNSO.MCO, whole and empty.
bool refreshReports(const QString& folder)
{
    const QString scratch = pathIn(folder, QString::fromLatin1(kestra::kScratchFile));
    return kestra::MakeScratchDatabase(folder) == kestra::ScratchReset::Done && testsupport::integrityOk(scratch) &&
           testsupport::tableRows(scratch, QString::fromLatin1(common::kReportRowTable)).isEmpty();
}

}  // namespace

const std::vector<Rewrite>& rewrites()
{
    static const std::vector<Rewrite> all = {
        {"journal_save", [](const QString&) {},
         [](const QString& folder, int state) {
             saveJournal(folder, 1, notes(state, noteCount(state)));
             return true;
         },
         [](const QString& folder) { return tableObserved(folder, common::monthAt(1).journalTable()); }},

        {"month_balance",
         [](const QString&) {},
         [](const QString& folder, int state) {
             QVector<common::BalanceRow> rows;
             for (int i = 0; i < (state ? 150 : 90); ++i)
                 rows.append({QStringLiteral("%1%2").arg(state ? 5 : 4).arg(i, 3, 10, QChar(u'0')),
                              10.5 * i, 0, state + 0.25 * i, 1});
             auto db = platform::Database::open(database(folder));
             talmer::StoreMonthBalance(*db, common::monthAt(1).balanceTable(), rows);
             return true;
         },
         [](const QString& folder) { return tableObserved(folder, common::monthAt(1).balanceTable()); },
         {},
         10},

        {"journal_transfer",
         [](const QString& folder) {
             saveJournal(folder, 2, notes(0, noteCount(0)));
             saveJournal(folder, 3, notes(1, noteCount(1)));
         },
         [](const QString& folder, int state) {
             auto db = platform::Database::open(database(folder));
             return talmer::TransferJournalFromMonth(*db, common::monthAt(state ? 3 : 2), common::monthAt(1));
         },
         [](const QString& folder) { return tableObserved(folder, common::monthAt(1).journalTable()); }},

        {"totalling_accounts",
         [](const QString&) {},
         [](const QString& folder, int state) {
             QVector<talmer::TotallingGrid::SavePlan::Row> rows;
             for (int i = 0; i < (state ? 60 : 40); ++i)
                 rows.append({platform::storedText(QStringLiteral("%1%2").arg(state ? 6 : 7).arg(i)),
                              platform::storedText(QStringLiteral("TOTAL %1 STAREA %2").arg(i).arg(state))});
             auto db = platform::Database::open(database(folder));
             talmer::StoreTotallingRows(*db, rows);
             return true;
         },
         [](const QString& folder) {
             return tableObserved(folder, QString::fromLatin1(talmer::kTotallingTable));
         }},

        // The refresh replaces the whole database by a migrated copy; both states hold the
        // same rows, so what is checked is a database whole and unchanged in content.
        {"refresh",
         [](const QString& folder) { saveJournal(folder, 1, notes(0, noteCount(0))); },
         [](const QString& folder, int) { return talmer::RunAccountingRefresh(folder); },
         [](const QString& folder) {
             return tableObserved(folder, common::monthAt(1).journalTable()) +
                    tableObserved(folder, QString::fromLatin1(talmer::kTotallingTable));
         }},

        {"chart",
         [](const QString&) {},
         [](const QString& folder, int state) {
             QVector<common::AccountLine> lines;
             for (int i = 0; i < (state ? 700 : 500); ++i)
                 lines.append({QStringLiteral("%1").arg(1000 + i), QStringLiteral("CONT %1 STAREA %2").arg(i).arg(state)});
             return talmer::WriteChart(folder, lines) == talmer::ChartWriteResult::Written;
         },
         [](const QString& folder) { return fileObserved(folder, {QStringLiteral("CONTURI.MCO")}); }},

        {"company",
         [](const QString&) {},
         [](const QString& folder, int state) {
             return common::writeCompanySettings(
                 folder, state ? common::CompanySettings{QStringLiteral("SC DOI SRL"), QStringLiteral("STR. NOUA 2, IASI"),
                                                         QStringLiteral("-0.5"), QStringLiteral("2025")}
                               : common::CompanySettings{QStringLiteral("SC UNU COMERT SRL"),
                                                         QStringLiteral("STR. VECHE 1, BRASOV"),
                                                         QStringLiteral("0"), QStringLiteral("2024")});
         },
         [](const QString& folder) { return fileObserved(folder, {QStringLiteral("DOS.MCO")}); }},

        {"print_files",
         [](const QString&) {},
         [](const QString& folder, int state) {
             common::PrintFileWriter page;
             QString html = QStringLiteral("<HTML><BODY>");
             for (int i = 0; i < (state ? 400 : 250); ++i) {
                 page.item(QStringLiteral("RAND %1").arg(i)).tab(20).money(12.5 * i + state).endLine();
                 html += QStringLiteral("<P>%1 %2</P>").arg(i).arg(common::htmlEscape(QStringLiteral("<%1>").arg(state)));
             }
             return page.save(folder) &&
                    platform::writeTextAtomic(folder + u'/' + QLatin1String(common::kHtmlFileName), html);
         },
         [](const QString& folder) {
             return fileObserved(folder, {QString::fromLatin1(common::kPrintFileName),
                                          QString::fromLatin1(common::kHtmlFileName)});
         }},

        // The archive of all twelve months: one month's journal differs between the states
        // and is saved first, then the year is archived in one transaction.
        {"year_archive",
         [](const QString& folder) {
             for (int month = 2; month <= 12; ++month) {
                 saveJournal(folder, month, notes(month % 2, 30));
                 storeBalance(folder, month, balanceRows(month % 2));
             }
             storeBalance(folder, 1, balanceRows(0));
         },
         [](const QString& folder, int state) {
             saveJournal(folder, 1, notes(state, noteCount(state)));
             auto db = platform::Database::open(database(folder));
             return talmer::ArchiveYear(*db, QStringLiteral("2024")) == nullptr;
         },
         [](const QString& folder) {
             return tableObserved(folder, QStringLiteral("arhiva")) + tableObserved(folder, QStringLiteral("balanta"));
         },
         {},
         10},

        {"balance_transfer",
         [](const QString& folder) {
             storeBalance(folder, 2, balanceRows(0));
             storeBalance(folder, 3, balanceRows(1));
         },
         [](const QString& folder, int state) {
             auto db = platform::Database::open(database(folder));
             return talmer::TransferBalanceFromMonth(*db, common::monthAt(state ? 3 : 2), common::monthAt(1));
         },
         [](const QString& folder) { return tableObserved(folder, common::monthAt(1).balanceTable()); },
         {},
         10},

        {"redenomination",
         [](const QString& folder) {
             storeBalance(folder, 2, balanceRows(0));
             storeBalance(folder, 3, balanceRows(1));
         },
         [](const QString& folder, int state) {
             auto db = platform::Database::open(database(folder));
             return talmer::RedenominateMonth(*db, common::monthAt(state ? 3 : 2), QStringLiteral("6588"));
         },
         [](const QString& folder) { return tableObserved(folder, QStringLiteral("DENOMINARE_BAL")); },
         {},
         10},

        // The month balance reloaded from its work-area file and redenominated: the two
        // tables are observed as one, since they commit together or not at all.
        {"redenomination_reload",
         [](const QString&) {},
         [](const QString& folder, int state) {
             const common::Month& month = common::monthAt(1);
             if (!platform::writeTextAtomic(pathIn(folder, talmer::WorkAreaFileName(month)),
                                            testsupport::ArchivedBalanceMemo(balanceRows(state))))
                 return false;
             auto db = platform::Database::open(database(folder));
             return talmer::ReloadAndRedenominateMonth(*db, folder, month, QStringLiteral("6588")) ==
                    talmer::ReloadRedenomination::Done;
         },
         [](const QString& folder) {
             return QStringList{(tableObserved(folder, common::monthAt(1).balanceTable()) +
                                 tableObserved(folder, QStringLiteral("DENOMINARE_BAL")))
                                    .join(u'\n')};
         },
         {},
         10},

        // VOSKAR's unpacking of a package over the one before; the next start of a program
        // in the folder, the installer or one of the programs it installs, finishes or
        // undoes an unpacking the kill cut short before it reads the folder.
        installationRewrite("installation", recoverInstallation),
        // A package of one file, into a folder on a file system without unnamed temporary
        // files: most of the unpacking is the writing of its list (the replacement under
        // way, then done), where the kills land, each temporary named from its first byte.
        installationRewrite("installation_list", recoverInstallation, 1, 40, true),
        installationRewrite("installation_then_talmer", startTalmer),
        installationRewrite("installation_then_kestra", startKestra),
        installationRewrite("installation_then_update", startUpdate),

        // The updates of the product databases, each from an old book to the current
        // structure, run again after a kill as a user would (the test, then the update).
        // TALMER's REFRESH runs the same migration as the accounting update.
        migrationRewrite("accounting_update", updater::AccountingUpdaterProfile(), oldAccountingBook),
        migrationRewrite("pawnshop_update", updater::PawnShopUpdaterProfile(), oldPawnShopBook),
        migrationRewrite("commercial_update", updater::CommercialUpdaterProfile(), oldCommercialBook),
        migrationRewrite("enterprise_update", updater::EnterpriseUpdaterProfile({}), oldEnterpriseBook),
        saleAgentsFill(),

        // KESTRA's REFRESH of its report database DUNSO.MDB after a report run wrote its
        // rows there; after a kill the user runs REFRESH again. Both states are the
        // refreshed database: what is checked is a refresh that succeeds and leaves the
        // database whole and empty, whatever the kill left beside it.
        {"report_refresh",
         [](const QString& folder) {
             const QString templ = pathIn(folder, QString::fromLatin1(kestra::kScratchTemplate));
             QFile::copy(pathIn(testsupport::installDir(), QString::fromLatin1(kestra::kScratchTemplate)), templ);
             QFile::setPermissions(templ, QFile::ReadOwner | QFile::WriteOwner);
             kestra::MakeScratchDatabase(folder);
         },
         [](const QString& folder, int) {
             // Two report runs, each emptying the rows of the one before and writing its own.
             for (int run = 0; run < 2; ++run) {
                 auto scratch = kestra::OpenScratchDatabase(folder);
                 kestra::ClearReportRows(*scratch);
                 kestra::WriteReportRows(*scratch, reportRows(run));
             }
             return refreshReports(folder);
         },
         [](const QString& folder) {
             return databaseObserved(pathIn(folder, QString::fromLatin1(kestra::kScratchFile)),
                                     {QString::fromLatin1(common::kReportRowTable)});
         },
         refreshReports,
         15,
         QString::fromLatin1(kestra::kScratchFile)},
    };
    return all;
}

const Rewrite* findRewrite(const QString& name)
{
    for (const Rewrite& rewrite : rewrites())
        if (name == QLatin1String(rewrite.name))
            return &rewrite;
    return nullptr;
}

}  // namespace crashtest
