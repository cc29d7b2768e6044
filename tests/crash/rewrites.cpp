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
#include "common/balanceline.h"
#include "common/company.h"
#include "common/months.h"
#include "common/printfile.h"
#include "platform/db.h"
#include "platform/files.h"
#include "installer/package.h"
#include "installer/package_writer.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>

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
// two of them programs.
const char* const kPackageFiles[] = {"PROG1", "PROG2", "DATE1.MCO", "DATE2.MCO", "AJUTOR.TXT", "NOTE.TXT"};

QByteArray packageOf(int state)
{
    std::vector<installertest::PackageFile> files;
    int k = 0;
    for (const char* name : kPackageFiles) {
        QByteArray contents;
        const int size = 20000 + 3000 * k + 700 * state;
        contents.reserve(size);
        for (int i = 0; i < size; ++i)
            contents.append(char('A' + (i * (k + 3) + state * 7) % 26));
        const QByteArray entry = k < 2 ? QByteArray(name) + ".exe" : QByteArray(name);
        files.push_back(installertest::file(entry, contents));
        ++k;
    }
    return installertest::makePackage("PROG1", "instructiuni", "dupa cautare", files);
}

// The package files, and every other entry of the folder whose name begins with one of
// them (a kept old file, a temporary) or that is the unpacking's list: none must remain.
QStringList installationObserved(const QString& folder)
{
    QStringList names;
    for (const char* name : kPackageFiles)
        names.append(QString::fromLatin1(name));
    QStringList left;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry == QLatin1String(installer::kInstallListFile))
            left.append(entry);
        for (const QString& name : names)
            if (entry != name && entry.startsWith(name))
                left.append(entry);
    }
    return fileObserved(folder, names) + QStringList{QStringLiteral("left:") + left.join(u' ')};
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
                 rows.append({QStringLiteral("%1%2").arg(state ? 6 : 7).arg(i),
                              QStringLiteral("TOTAL %1 STAREA %2").arg(i).arg(state)});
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

        // VOSKAR's unpacking of a package over the one before; the next start of the
        // installer finishes or undoes an unpacking the kill cut short.
        {"installation", [](const QString&) {},
         [](const QString& folder, int state) {
             const installer::PackageBytes package(packageOf(state));
             return installer::unpackPackage(package, folder).ok;
         },
         installationObserved,
         [](const QString& folder) { installer::recoverInstallation(folder); },
         16},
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
