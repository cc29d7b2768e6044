#include "updater/accounting/running_balance.h"

#include "common/money.h"
#include "platform/db.h"

#include <vector>

namespace updater {

namespace {

QString columnNamed(const QList<platform::ColumnInfo>& columns, const char* name,
                    platform::ColumnInfo* info = nullptr)
{
    for (const platform::ColumnInfo& c : columns)
        if (c.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            if (info)
                *info = c;
            return c.name;
        }
    return {};
}

// A stored value as a number; false for an empty value (null, or blanks) and for one that
// is no number.
bool numberOf(const QVariant& v, double& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    out = v.toDouble(&ok);
    return ok;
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
    platform::ColumnInfo soldInfo, orderInfo;
    const QString debit = columnNamed(columns, "DEBIT");
    const QString credit = columnNamed(columns, "CREDIT");
    const QString sold = columnNamed(columns, "SOLD", &soldInfo);
    const QString order = columnNamed(columns, "ORDINEA", &orderInfo);
    if (sold.isEmpty() && order.isEmpty())
        return;
    auto column = [](const QString& c) {
        return c.isEmpty() ? QStringLiteral("NULL") : platform::quoteIdentifier(c);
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
            rows.push_back({read.integer(0), read.value(1), read.value(2), read.value(3)});
    }

    const QString quoted = platform::quoteIdentifier(name);
    platform::Statement writeSold, writeOrder;
    if (!sold.isEmpty())
        writeSold = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?2")
                                   .arg(quoted, platform::quoteIdentifier(sold)));
    if (!order.isEmpty())
        writeOrder = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?2")
                                    .arg(quoted, platform::quoteIdentifier(order)));

    // One value of one row; false when the table refused it (the row keeps what it held).
    // A lost transaction ends the walk.
    auto write = [&db](platform::Statement& update, const QVariant& value, qint64 rowid) {
        try {
            update.reset(true);
            update.bind(1, value).bind(2, rowid).run();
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
        double d = 0, c = 0;
        if (amountOf(row.debit, d) && amountOf(row.credit, c)) {
            double next = balance + d - c;
            if (form == BalanceForm::Rounded)
                next = common::RoundMoney(next);
            QVariant stored;
            if (!sold.isEmpty() && platform::acceptValue(soldInfo, next, stored) &&
                write(writeSold, stored, row.rowid)) {
                balance = stored.toDouble();
            } else {
                balance = next;
            }
        } else {
            // An amount that is no number: the row keeps its balance, and the book goes on
            // from it; a row without a balance of its own leaves the book's as it was.
            double kept = 0;
            if (numberOf(row.sold, kept))
                balance = kept;
        }
        QVariant stored;
        if (!order.isEmpty() && platform::acceptValue(orderInfo, number, stored))
            write(writeOrder, stored, row.rowid);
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
