/*
 * Builds the rows of the monthly balance report. ReadMonthBalance reads a month's balance table
 * from TALMER.MDB into SourceRow values. BuildMonthAnalyticRows turns each into a ReportRow with
 * the four source amounts in d[0..3] and the derived totals and final balance in d[4..7].
 * AddTotallingRows then appends "T" rows that sum the account rows by account prefix. The counter
 * passed by reference numbers NUMARI1 across both calls, so account rows and totalling rows share
 * one sequence. SumPrefixGroups instead sums source rows into chart groups at one level and
 * numbers its own rows from 1.
 */
#include "reports/monthly/report_rows.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"

#include <QHash>
#include <cfenv>
#include <cmath>
#include <limits>

namespace kestra {

// Only a TEXT3 that trims to exactly "T" counts; AddTotallingRows sets this mark on the rows it
// adds and skips marked rows when it sums.
bool ReportRow::isTotalling() const
{
    return common::trimBlanks(text3) == QLatin1String("T");
}

// The difference goes to one side only. With d[4]=100 and d[5]=30, d[6]=70 and d[7]=0. With
// d[4]=30 and d[5]=100, d[6]=0 and d[7]=70. Equal totals make both zero.
void SetFinalBalance(ReportRow& row)
{
    const double diff = row.d[4] - row.d[5];
    if (diff > 0) {
        row.d[6] = diff;
        row.d[7] = 0;
    } else {
        row.d[6] = 0;
        row.d[7] = row.d[5] - row.d[4];
    }
}

// For example d = {10, 0, 5, 20} gives d[4]=15 and d[5]=20, and then d[6]=0 and d[7]=5.
void SetTotalsAndBalance(ReportRow& row)
{
    row.d[4] = row.d[0] + row.d[2];
    row.d[5] = row.d[1] + row.d[3];
    SetFinalBalance(row);
}

// A missing table gives an empty vector rather than an error. Ordering by rowid keeps table order.
// nullAccount records a NULL CONT, so SumPrefixGroups can skip that row.
QVector<SourceRow> ReadMonthBalance(const QString& workingFolder, const QString& balanceTable)
{
    auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"),
                                       platform::Database::Mode::ReadOnly);
    QVector<SourceRow> rows;
    if (!db->hasTable(balanceTable))
        return rows;
    auto st = db->prepare(QStringLiteral("SELECT CONT, IND, INC, RUD, RUC FROM %1 ORDER BY rowid")
                              .arg(platform::quoteIdentifier(balanceTable)));
    while (st.step()) {
        SourceRow r;
        r.nullAccount = st.isNull(0);
        r.account = st.text(0);
        r.ind = st.real(1);
        r.inc = st.real(2);
        r.rud = st.real(3);
        r.ruc = st.real(4);
        rows.append(r);
    }
    return rows;
}

// The counter is raised before each use: a counter of 0 numbers the first row 1, and on return it
// holds the last number given, ready for AddTotallingRows. TEXT1 is trimmed, but the name is
// looked up with the untrimmed account.
QVector<ReportRow> BuildMonthAnalyticRows(const QVector<SourceRow>& balance,
                                          const common::ChartNames& names, int& counter)
{
    QVector<ReportRow> rows;
    rows.reserve(balance.size());
    for (const SourceRow& b : balance) {
        ReportRow r;
        r.text1 = common::trimBlanks(b.account);
        r.text2 = names.name(b.account);
        r.d[0] = b.ind;
        r.d[1] = b.inc;
        r.d[2] = b.rud;
        r.d[3] = b.ruc;
        SetTotalsAndBalance(r);
        r.numari1 = ++counter;
        rows.append(r);
    }
    return rows;
}

// Without a TOTALIZARI table the list is empty, and AddTotallingRows then adds nothing.
QVector<TotallingAccount> ReadTotallingAccounts(const QString& workingFolder)
{
    QVector<TotallingAccount> out;
    auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"),
                                       platform::Database::Mode::ReadOnly);
    if (!db->hasTable(QStringLiteral("TOTALIZARI")))
        return out;
    auto st = db->prepare(QStringLiteral("SELECT CONT, DENUMIRE FROM %1 ORDER BY rowid")
                              .arg(platform::quoteIdentifier(QStringLiteral("TOTALIZARI"))));
    while (st.step())
        out.append({st.text(0), st.text(1)});
    return out;
}

void AddTotallingRows(QVector<ReportRow>& rows, const QVector<TotallingAccount>& accounts,
                      int& counter)
{
    if (accounts.isEmpty())
        return;
    // Sums of the account rows by every prefix of their trimmed account, in one pass.
    struct Sums {
        std::array<double, 4> v{};
    };
    // Each account row adds its four amounts under every leading part of its account. For example,
    // "4011" adds to "4", "40", "401" and "4011".
    QHash<QString, Sums> byPrefix;
    QHash<QString, bool> ownRow;  // TEXT1 values present in the table
    for (const ReportRow& r : rows) {
        // This runs before the totalling check, so existing totalling rows also block a second row
        // with the same code.
        ownRow.insert(r.text1, true);
        // A totalling row already repeats sums of account rows; adding it again would count those
        // amounts twice.
        if (r.isTotalling())
            continue;
        const QString account = common::trimBlanks(r.text1);
        for (int len = 1; len <= account.size(); ++len) {
            Sums& s = byPrefix[account.left(len)];
            for (int k = 0; k < 4; ++k)
                s.v[k] += r.d[k];
        }
    }
    for (const TotallingAccount& t : accounts) {
        const QString code = common::trimBlanks(t.cont);
        if (code.isEmpty() || ownRow.contains(code))
            continue;
        const auto it = byPrefix.constFind(code);
        // No account starts with this code, so there is nothing to total.
        if (it == byPrefix.cend())
            continue;
        const Sums& s = it.value();
        // The row is added only when some sum is above zero; sums that are all zero or negative
        // add no row.
        if (!(s.v[0] > 0 || s.v[1] > 0 || s.v[2] > 0 || s.v[3] > 0))
            continue;
        ReportRow r;
        r.text1 = code;
        r.text2 = common::trimBlanks(t.denumire);
        r.text3 = QStringLiteral("T");
        for (int k = 0; k < 4; ++k)
            r.d[k] = s.v[k];
        SetTotalsAndBalance(r);
        // This continues the numbering left by BuildMonthAnalyticRows.
        r.numari1 = ++counter;
        rows.append(r);
        ownRow.insert(code, true);
    }
}

// Blanks are removed and the leading number is rounded to nearest with ties to even, under
// FE_TONEAREST. The caller's rounding mode is restored afterwards. For example, "2.5" gives 2 and
// "3 .5" gives 4. Negative, non-finite or above-int values give nullopt.
std::optional<int> GroupLevel(const QString& text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    const double value = common::LeadingNumber(compact);
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    if (!std::isfinite(rounded) || rounded < 0 || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(rounded);
}

QVector<ReportRow> SumPrefixGroups(const QVector<common::PrefixGroup>& groups, int level,
                                   const QVector<SourceRow>& balance)
{
    common::PrefixGroupSums sums(groups, level);
    for (const SourceRow& b : balance)
        if (!b.nullAccount)
            sums.add(b.account, b.ind, b.inc, b.rud, b.ruc);
    QVector<ReportRow> rows;
    int number = 0;
    for (const common::GroupSums& g : sums.groups()) {
        ReportRow r;
        r.text1 = g.prefix;
        // Group names are cut to 40 characters by fitText; the numbering restarts at 1 for each
        // call.
        r.text2 = common::fitText(g.name, 40);
        r.d = {g.ind, g.inc, g.rud, g.ruc};
        SetTotalsAndBalance(r);
        r.numari1 = ++number;
        rows.append(r);
    }
    return rows;
}

// The vector is taken by value, so the caller's rows stay unrounded and a rounded copy is
// returned.
QVector<SourceRow> RoundedRows(QVector<SourceRow> rows)
{
    for (SourceRow& r : rows) {
        r.ind = common::RoundMoney(r.ind);
        r.inc = common::RoundMoney(r.inc);
        r.rud = common::RoundMoney(r.rud);
        r.ruc = common::RoundMoney(r.ruc);
    }
    return rows;
}

}  // namespace kestra
