/*
 * Turns a month's balance rows into the report rows of the balance reports. Each source row
 * becomes a ReportRow whose totals and final balance are computed in whole cents. TotallingSums
 * adds up the first four amounts of each account row under every totalling code that begins its
 * account. It then emits "T" rows for codes that have no row of their own. SumPrefixGroups builds
 * the synthetic group rows the same way through common::PrefixGroupSums. Row numbers come from a
 * counter passed by reference. ForEachMonthBalanceRow streams rows one at a time, and
 * ReadMonthBalance collects them.
 */
#include "kestra/monthly/report_rows.h"

#include "common/fields.h"
#include "common/money.h"
#include "common/stored_amount.h"
#include "platform/db.h"

#include <QHash>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace kestra {

bool ReportRow::isTotalling() const
{
    return common::trimBlanks(text3) == QLatin1String("T");
}

__int128 RowAmountCents(const ReportRow& row, int column)
{
    // The stored amount is checked against the limit first, named by the row's account and column,
    // and only then turned into cents.
    return common::MoneyCents(common::AmountWithinLimit(row.d[std::size_t(column)], row.text1, column));
}

double RowSum(const ReportRow& row, int column, __int128 cents)
{
    return common::SumWithinLimit(cents, false, row.text1, column);
}

void SetFinalBalance(ReportRow& row)
{
    const __int128 debit = RowAmountCents(row, 4);
    const __int128 credit = RowAmountCents(row, 5);
    // Debit 100.00 and credit 30.50 give d[6] = 69.50 and d[7] = 0. Equal totals take the else
    // branch, where credit - debit = 0 leaves both sides at 0.
    if (debit - credit > 0) {
        row.d[6] = RowSum(row, 6, debit - credit);
        row.d[7] = 0;
    } else {
        row.d[6] = 0;
        row.d[7] = RowSum(row, 7, credit - debit);
    }
}

void SetTotalsAndBalance(ReportRow& row)
{
    // Total debit is opening plus turnover debit; for example, d[0] = 10.00 and d[2] = 5.25 give
    // d[4] = 15.25.
    row.d[4] = RowSum(row, 4, RowAmountCents(row, 0) + RowAmountCents(row, 2));
    row.d[5] = RowSum(row, 5, RowAmountCents(row, 1) + RowAmountCents(row, 3));
    SetFinalBalance(row);
}

void ForEachMonthBalanceRow(const QString& workingFolder, const QString& balanceTable,
                            const std::function<void(const SourceRow&)>& row)
{
    auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"),
                                       platform::Database::Mode::ReadOnly);
    // A missing table calls `row` zero times, so callers see the same result as an empty table.
    if (!db->hasTable(balanceTable))
        return;
    auto st = db->prepare(QStringLiteral("SELECT CONT, IND, INC, RUD, RUC FROM %1 ORDER BY rowid")
                              .arg(platform::quoteIdentifier(balanceTable)));
    // One SourceRow is reused for every step; every field is assigned on each pass, so nothing
    // carries over from the previous row.
    SourceRow r;
    while (st.step()) {
        r.nullAccount = st.isNull(0);
        r.account = st.text(0);
        // An amount is a number within the amount limit (common::ReportAmountOrRefusal): a
        // text, a blob or an amount no sum can take to the cent refuses the reading, named
        // with its account; a missing amount reads 0.
        const QString account = common::trimBlanks(r.account);
        // The last argument (0..3) is the amount's column, used to name it in a refusal.
        r.ind = common::ReportAmountOrRefusal(st, 1, account, 0).value_or(0);
        r.inc = common::ReportAmountOrRefusal(st, 2, account, 1).value_or(0);
        r.rud = common::ReportAmountOrRefusal(st, 3, account, 2).value_or(0);
        r.ruc = common::ReportAmountOrRefusal(st, 4, account, 3).value_or(0);
        row(r);
    }
}

QVector<SourceRow> ReadMonthBalance(const QString& workingFolder, const QString& balanceTable)
{
    QVector<SourceRow> rows;
    ForEachMonthBalanceRow(workingFolder, balanceTable,
                           [&rows](const SourceRow& r) { rows.append(r); });
    return rows;
}

ReportRow MonthAnalyticRow(const SourceRow& balance, const common::ChartNames& names, int& counter)
{
    ReportRow r;
    r.text1 = common::trimBlanks(balance.account);
    r.text2 = names.name(balance.account);
    r.d[0] = balance.ind;
    r.d[1] = balance.inc;
    r.d[2] = balance.rud;
    r.d[3] = balance.ruc;
    SetTotalsAndBalance(r);
    // Pre-increment, so the first row of a month gets 1.
    r.numari1 = ++counter;
    return r;
}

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
    TotallingSums sums(accounts);
    for (const ReportRow& r : std::as_const(rows))
        sums.add(r);
    rows += sums.rows(counter);
}

TotallingSums::TotallingSums(const QVector<TotallingAccount>& accounts) : accounts_(accounts)
{
    codes_.reserve(accounts_.size());
    for (const TotallingAccount& t : std::as_const(accounts_))
        codes_.append(common::trimBlanks(t.cont));
    for (const QString& code : std::as_const(codes_)) {
        // Blank and repeated codes get no second entry; lengths_ keeps each distinct length once,
        // so add probes each prefix length only once.
        if (code.isEmpty() || byCode_.contains(code))
            continue;
        byCode_.insert(code, Code());
        if (!lengths_.contains(code.size()))
            lengths_.append(code.size());
    }
}

void TotallingSums::add(const ReportRow& row)
{
    if (byCode_.isEmpty())
        return;
    // The exact TEXT1 is looked up against the trimmed codes, and a "T" row counts as the code's
    // own row too.
    if (const auto own = byCode_.find(QStringView(row.text1)); own != byCode_.end())
        own->ownRow = true;
    if (row.isTotalling())
        return;
    const QStringView account = common::trimBlanks(QStringView(row.text1));
    // Codes "4" and "401" give lengths 1 and 3, so account "4011" adds to both "4" and "401".
    for (const qsizetype length : std::as_const(lengths_)) {
        if (length > account.size())
            continue;
        const auto it = byCode_.find(account.left(length));
        if (it == byCode_.end())
            continue;
        it->summed = true;
        // Only the opening and turnover amounts are summed; the totals and balance are recomputed
        // from them when the row is built.
        for (int k = 0; k < 4; ++k)
            it->sums[k].add(row.d[k]);
    }
}

QVector<ReportRow> TotallingSums::rows(int& counter)
{
    QVector<ReportRow> out;
    // Codes are walked in TOTALIZARI order. A repeated code yields one row, because ownRow is set
    // once its row is emitted.
    for (qsizetype i = 0; i < accounts_.size(); ++i) {
        const QString& code = codes_[i];
        if (code.isEmpty())
            continue;
        Code& c = byCode_[code];
        if (c.ownRow || !c.summed)
            continue;
        const std::array<common::CentsSum, 4>& s = c.sums;
        // A code whose four sums are all zero or below gets no row.
        if (!(s[0].cents() > 0 || s[1].cents() > 0 || s[2].cents() > 0 || s[3].cents() > 0))
            continue;
        ReportRow r;
        r.text1 = code;
        r.text2 = common::trimBlanks(accounts_[i].denumire);
        r.text3 = QStringLiteral("T");
        for (int k = 0; k < 4; ++k)
            r.d[k] = RowSum(r, k, s[k].cents());
        SetTotalsAndBalance(r);
        r.numari1 = ++counter;
        out.append(r);
        c.ownRow = true;
    }
    return out;
}

std::optional<int> GroupLevel(const QString& text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    const double value = common::LeadingNumber(compact);
    // The rounding mode is forced to nearest-even for nearbyint and restored afterwards, so the
    // caller's mode is unchanged. For example, "2.5" gives 2, "3.5" gives 4, and "1 2" reads as
    // 12.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    // NaN and infinities fail isfinite.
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
    // A local counter, so group rows are numbered from 1 whatever else has been numbered.
    int number = 0;
    for (const common::GroupSums& g : sums.groups()) {
        ReportRow r;
        r.text1 = g.prefix;
        // Group names are cut to 40 characters by common::fitText.
        r.text2 = common::fitText(g.name, 40);
        for (int k = 0; k < 4; ++k)
            r.d[k] = RowSum(r, k, g.sums[k].cents());
        SetTotalsAndBalance(r);
        r.numari1 = ++number;
        rows.append(r);
    }
    return rows;
}

QVector<SourceRow> RoundedRows(QVector<SourceRow> rows)
{
    // The list arrives by value and is rounded in place, so the caller's moved-from list is not
    // copied.
    for (SourceRow& r : rows) {
        r.ind = common::RoundMoney(r.ind);
        r.inc = common::RoundMoney(r.inc);
        r.rud = common::RoundMoney(r.rud);
        r.ruc = common::RoundMoney(r.ruc);
    }
    return rows;
}

}  // namespace kestra
