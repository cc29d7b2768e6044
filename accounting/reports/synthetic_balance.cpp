#include "accounting/reports/synthetic_balance.h"

#include <QHash>
#include <array>

#include "common/company.h"
#include "common/fields.h"
#include "common/money.h"

namespace talmer {

namespace {

// Month selection, rows and chart shared by the page and the export.
PageResult loadSynthetic(const QString& workingFolder, const QString& monthText,
                         bool withDenominare, const QString& levelText, BalanceRows& rows,
                         SyntheticBalance& balance)
{
    QVector<common::AccountLine> chart;
    if (const PageResult loaded =
            LoadBalanceRequest(workingFolder, monthText, withDenominare, false, rows, chart);
        loaded != PageResult::Written)
        return loaded;
    balance = ComputeSynthetic(rows.rows, chart, SyntheticLevel(levelText));
    return PageResult::Written;
}
}  // namespace

int SyntheticLevel(const QString& levelText)
{
    if (levelText.size() != 1)
        return 0;
    const QChar c = levelText.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

BalanceFigures GroupFigures(const SyntheticGroupLine& line)
{
    using common::RoundMoney;
    BalanceFigures f;
    f.openingDebit = line.ind;
    f.openingCredit = line.inc;
    f.turnoverDebit = line.rud;
    f.turnoverCredit = line.ruc;
    f.totalDebit = RoundMoney(line.ind) + RoundMoney(line.rud);
    f.totalCredit = RoundMoney(line.inc) + RoundMoney(line.ruc);
    const double debit = line.ind + line.rud;
    const double credit = line.inc + line.ruc;
    if (debit - credit > 0) {
        f.finalDebit = debit - credit;
        f.finalCredit = 0;
    } else {
        f.finalDebit = 0;
        f.finalCredit = credit - debit;
    }
    return f;
}

SyntheticBalance ComputeSynthetic(const QVector<BalanceRow>& rows,
                                  const QVector<common::AccountLine>& chart, int level)
{
    common::PrefixGroupSums sums(common::BuildPrefixGroups(chart, level), level);
    for (const BalanceRow& row : rows)
        sums.add(row.account, row.ind, row.inc, row.rud, row.ruc);
    // The totals are taken in whole cents, as the groups are.
    SyntheticBalance balance;
    std::array<common::CentsSum, 4> totals;  // IND, INC, RUD, RUC
    common::CentsSum finalDebit;
    common::CentsSum finalCredit;
    for (const common::GroupSums& g : sums.groups()) {
        const SyntheticGroupLine line{g.prefix,           common::fitText(g.name, kBalanceNameWidth),
                                      g.inChart,          g.sums[0].amount(),
                                      g.sums[1].amount(), g.sums[2].amount(),
                                      g.sums[3].amount()};
        balance.lines.append(line);
        for (size_t k = 0; k < totals.size(); ++k)
            totals[k].addCents(g.sums[k].cents());
        const BalanceFigures f = GroupFigures(line);
        finalDebit.add(f.finalDebit);
        finalCredit.add(f.finalCredit);
    }
    BalanceFigures& t = balance.totals;
    t.openingDebit = totals[0].amount();
    t.openingCredit = totals[1].amount();
    t.turnoverDebit = totals[2].amount();
    t.turnoverCredit = totals[3].amount();
    t.totalDebit = common::CentsSum(totals[0]).addCents(totals[2].cents()).amount();
    t.totalCredit = common::CentsSum(totals[1]).addCents(totals[3].cents()).amount();
    t.finalDebit = finalDebit.amount();
    t.finalCredit = finalCredit.amount();
    return balance;
}

void WriteSyntheticText(common::PrintFileOutput& out, const SyntheticBalance& balance,
                        BalanceLayout layout, const QString& monthText, const QString& typeText,
                        bool withLines)
{
    common::PrintFileWriter& w = out.writer();
    for (const QString& line : common::CompanyHeaderLines())
        w.line(line);
    w.line(TitleLine(layout));
    w.line(QStringLiteral("TIPUL:") + typeText);
    w.line(YearMonthLine(common::company().fiscalYear, monthText));
    WriteColumnHeads(w, layout);
    if (!withLines)
        return;
    int written = 0;
    for (const SyntheticGroupLine& line : balance.lines) {
        WriteBalanceLine(w, layout, {line.code, line.name, GroupFigures(line)});
        if (++written % kBalanceLinesPerPart == 0)
            out.flush();
    }
    WriteTotalsLine(w, layout, balance.totals);
}

PageResult WriteSyntheticPage(const QString& workingFolder, const QString& monthText,
                              const QString& levelText, const QString& typeText,
                              BalanceLayout layout)
{
    BalanceRows rows;
    SyntheticBalance balance;
    const PageResult loaded = loadSynthetic(workingFolder, monthText, true, levelText, rows, balance);
    if (loaded != PageResult::Written)
        return loaded;
    // A table without rows, or a row without values, ends the page after its head.
    const bool complete = rows.complete && !rows.rows.isEmpty();
    rows = BalanceRows();
    common::PrintFileOutput page(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kPrintFileName));
    WriteSyntheticText(page, balance, layout, monthText, typeText, complete);
    if (!page.commit())
        return PageResult::WriteFailed;
    if (!complete)
        return PageResult::NoData;
    return PageResult::Written;
}

PageResult WriteSyntheticExport(const QString& workingFolder, const QString& monthText,
                                const QString& levelText, const QString& typeText,
                                BalanceLayout layout)
{
    BalanceRows rows;
    SyntheticBalance balance;
    const PageResult loaded = loadSynthetic(workingFolder, monthText, false, levelText, rows, balance);
    if (loaded != PageResult::Written)
        return loaded;
    if (!rows.complete || rows.rows.isEmpty())
        return PageResult::NoData;
    rows = BalanceRows();
    // The "TIPUL:" paragraph only in the page without names.
    const QString type = layout == BalanceLayout::WithoutNames
                             ? (typeText.isNull() ? QStringLiteral("") : typeText)
                             : QString();
    BalanceHtmlOutput page(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kHtmlFileName),
                           layout, monthText, type);
    for (const SyntheticGroupLine& line : balance.lines)
        page.line({line.code, line.name, GroupFigures(line)});
    return page.finish(balance.totals) ? PageResult::Written : PageResult::WriteFailed;
}

}  // namespace talmer
