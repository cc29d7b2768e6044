#include "updater/enterprise/sale_agents.h"

#include "common/migrate_copy.h"
#include "common/money.h"
#include "common/schema_products.h"
#include "platform/db.h"
#include "platform/file_names.h"

#include <QFileInfo>
#include <map>
#include <vector>

namespace updater {

namespace {

// A document number as a number; false for an empty or non-numeric value. A text is read
// as the number it spells: a leading U+FEFF, which a text that another program wrote may
// carry before it and no reader shows, is no part of it (the number is the same whether a
// line or a receivable carries it).
bool documentNumber(const QVariant& v, double& out)
{
    return common::StoredValueAsNumber(v, out);
}

// A sale line whose agent is still to be filled: it carries the marker exactly.
bool marked(const QVariant& agent)
{
    return agent.typeId() == QMetaType::QString &&
           agent.toString() == QLatin1String(common::kAgentToFillMarker);
}

QString livePath(const QString& workingFolder)
{
    return platform::pathIn(workingFolder, QStringLiteral("TIRBALONE.MDB"));
}

}  // namespace

void FillSaleAgents(platform::Database& db)
{
    const QString sales = db.tableName(QStringLiteral("IESIRI"));
    const QString receivables = db.tableName(QStringLiteral("INCASARI"));
    if (sales.isEmpty() || receivables.isEmpty())
        return;

    struct Line {
        qint64 rowid;
        QVariant document;
        QVariant agent;
    };
    std::vector<Line> lines;
    {
        platform::Statement read = db.prepare(
            QStringLiteral("SELECT rowid, \"NRINIE\", \"AGENT\" FROM %1 ORDER BY rowid")
                .arg(platform::quoteIdentifier(sales)));
        while (read.step())
            lines.push_back({read.integer(0), common::LiveValue(read, 1), common::LiveValue(read, 2)});
    }
    if (lines.empty())
        return;
    if (!marked(lines.front().agent))
        return;

    // The agent of the first receivable of each document, in table order, as it is stored.
    std::map<double, platform::StoredValue> agents;
    {
        platform::Statement read = db.prepare(
            QStringLiteral("SELECT \"NRNIR\", \"AGENT\" FROM %1 ORDER BY rowid")
                .arg(platform::quoteIdentifier(receivables)));
        while (read.step()) {
            double number = 0;
            if (documentNumber(common::LiveValue(read, 0), number))
                agents.emplace(number, read.stored(1));
        }
    }

    platform::Statement write = db.prepare(
        QStringLiteral("UPDATE %1 SET \"AGENT\" = ?1 WHERE rowid = ?2").arg(platform::quoteIdentifier(sales)));
    platform::Transaction transaction(db);
    for (const Line& line : lines) {
        // A line that holds an agent keeps it: the user or the enterprise program chose it.
        if (!marked(line.agent))
            continue;
        double number = 0;
        if (!documentNumber(line.document, number))
            break;  // a marked line without a document number ends the fill; earlier lines stay filled
        const auto it = agents.find(number);
        write.reset(true);
        if (it == agents.end())
            write.bind(1, QString::fromLatin1(kUnknownAgent));
        else
            write.bind(1, it->second);
        write.bind(2, line.rowid).run();
    }
    transaction.commit();
}

void FillSaleAgents(const QString& workingFolder)
{
    const QString path = livePath(workingFolder);
    if (!QFileInfo(path).isFile())
        return;
    auto db = platform::Database::open(path);
    FillSaleAgents(*db);
}

bool SaleAgentsToFill(const QString& workingFolder)
{
    const QString path = livePath(workingFolder);
    if (!QFileInfo(path).isFile())
        return false;
    // Part of the test: read-only (a rollback journal a kill left is still rolled back
    // first), and only tables count.
    auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    return SaleAgentsToFill(*db);
}

bool SaleAgentsToFill(platform::Database& db)
{
    const QString sales = db.tableName(QStringLiteral("IESIRI"), platform::Database::Among::Tables);
    if (sales.isEmpty() ||
        db.tableName(QStringLiteral("INCASARI"), platform::Database::Among::Tables).isEmpty())
        return false;
    platform::Statement first = db.prepare(
        QStringLiteral("SELECT \"NRINIE\", \"AGENT\" FROM %1 ORDER BY rowid LIMIT 1")
            .arg(platform::quoteIdentifier(sales)));
    double number = 0;
    return first.step() && marked(common::LiveValue(first, 1)) &&
           documentNumber(common::LiveValue(first, 0), number);
}

}  // namespace updater
