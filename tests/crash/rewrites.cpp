#include "crash/rewrites.h"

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
#include "support/workdir.h"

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
         [](const QString& folder) { return tableObserved(folder, common::monthAt(1).balanceTable()); }},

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
