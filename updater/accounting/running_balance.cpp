#include "updater/accounting/running_balance.h"

#include "common/migrate_copy.h"
#include "common/money.h"
#include "platform/db.h"

#include <vector>

namespace updater {

namespace {

// A stored value as a number; false for an empty value (null, or blanks) and for one that
// is no number.
bool numberOf(const QVariant& v, double& out)
{
    return common::StoredValueAsNumber(v, out);
}

// A stored amount as a number: an empty one (null, or blanks) is 0; false for a value
// that is no number.
bool amountOf(const QVariant& v, double& out)
{
    if (!v.isValid() || v.isNull() ||
        (v.typeId() == QMetaType::QString &&
         v.toString().count(QLatin1Char(' ')) == v.toString().size())) {
        out = 0;
        return true;
    }
    return numberOf(v, out);
}

}  // namespace

void RecomputeRunningBalance(platform::Database& db, const QString& table, BalanceForm form)
{
    const QString name = db.tableName(table);
    if (name.isEmpty())
        return;
    const QList<platform::ColumnInfo> columns = db.columns(name);
    auto named = [&columns](const char* field) {
        return platform::findColumn(columns, QLatin1String(field));
    };
    const int debit = named("DEBIT");
    const int credit = named("CREDIT");
    const int sold = named("SOLD");
    const int order = named("ORDINEA");
    if (sold < 0 && order < 0)
        return;
    auto column = [&columns](int i) {
        return i < 0 ? QStringLiteral("NULL") : platform::quoteIdentifier(columns[i].name);
    };

    struct Row {
        qint64 rowid;
        QVariant debit, credit, sold;
    };
    std::vector<Row> rows;
    {
        platform::Statement read = db.prepare(
            QStringLiteral("SELECT rowid, %1, %2, %3 FROM %4 ORDER BY rowid")
                .arg(column(debit), column(credit), column(sold), platform::quoteIdentifier(name)));
        while (read.step())
            rows.push_back({read.integer(0), common::LiveValue(read, 1), common::LiveValue(read, 2),
                            common::LiveValue(read, 3)});
    }

    // A row is saved by one statement: SOLD and ORDINEA together, or the one of them the row
    // gets. A save the table refuses leaves the row as it was, both fields.
    const QString quoted = platform::quoteIdentifier(name);
    platform::Statement saveBoth, saveSold, saveOrder;
    if (sold >= 0 && order >= 0)
        saveBoth = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ?1, %3 = ?2 WHERE rowid = ?3")
                                  .arg(quoted, column(sold), column(order)));
    if (sold >= 0)
        saveSold = db.prepare(
            QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?3").arg(quoted, column(sold)));
    if (order >= 0)
        saveOrder = db.prepare(
            QStringLiteral("UPDATE %1 SET %2 = ?2 WHERE rowid = ?3").arg(quoted, column(order)));

    // Saves the row's values (a null QVariant: the field is not set); false when the table
    // refused the save. A lost transaction ends the walk.
    auto save = [&](const QVariant& soldValue, const QVariant& orderValue, qint64 rowid) {
        const bool withSold = soldValue.isValid();
        const bool withOrder = orderValue.isValid();
        if (!withSold && !withOrder)
            return true;
        platform::Statement& update = withSold && withOrder ? saveBoth : withSold ? saveSold : saveOrder;
        try {
            update.reset(true);
            if (withSold)
                update.bind(1, soldValue);
            if (withOrder)
                update.bind(2, orderValue);
            update.bind(3, rowid).run();
            return true;
        } catch (const platform::DbError& e) {
            if (!e.refused() || !db.inTransaction())
                throw;
            return false;
        }
    };

    platform::Transaction transaction(db);
    qint64 number = 0;
    double balance = 0;
    for (const Row& row : rows) {
        ++number;
        QVariant soldValue, orderValue;
        double next = balance;
        double d = 0, c = 0;
        const bool amounts = amountOf(row.debit, d) && amountOf(row.credit, c);
        if (amounts) {
            next = balance + d - c;
            if (form == BalanceForm::Rounded)
                next = common::RoundMoney(next);
            // A value its column refuses is not set: it stays an invalid QVariant.
            if (sold >= 0)
                platform::acceptValue(columns[sold], next, soldValue);
        }
        if (order >= 0)
            platform::acceptValue(columns[order], number, orderValue);
        const bool saved = save(soldValue, orderValue, row.rowid);
        if (amounts) {
            balance = saved && soldValue.isValid() ? soldValue.toDouble() : next;
        } else {
            // An amount that is no number: the row keeps its balance, and the book goes on
            // from it; a row without a balance of its own leaves the book's as it was.
            double kept = 0;
            if (numberOf(row.sold, kept))
                balance = kept;
        }
    }
    transaction.commit();
}

common::AfterStep RunningBalanceStep(const QString& table, BalanceForm form)
{
    common::AfterStep step;
    step.run = [table, form](platform::Database& copy) { RecomputeRunningBalance(copy, table, form); };
    step.rewrites = {{table, {QStringLiteral("SOLD"), QStringLiteral("ORDINEA")}}};
    return step;
}

}  // namespace updater
