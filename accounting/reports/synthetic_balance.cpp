/*
 * Computes and writes the synthetic balance of a month. loadSynthetic goes through the shared
 * balance request for the month's rows and the chart, and sums by prefix only when there is data
 * to show. ComputeSynthetic folds each row into its prefix group and builds line figures and
 * totals in whole cents. WriteSyntheticText lays out the text page. The page and export runs turn
 * the load into TIPAR.TXT or TIPAR.HTM and a PageResult. The page passes true to the loader so it
 * also accepts "DENOMINARE"; the export passes false.
 */
#include "accounting/reports/synthetic_balance.h"

#include "accounting/reports/analytic_balance.h"
#include "common/company.h"
#include "common/fields.h"

namespace talmer {

namespace {

// Month selection, rows and chart shared by the page and the export. Only a balance the
// page shows is computed: rows that a row without values stopped, or none, give the head
// alone (`complete` false).
PageResult loadSynthetic(const QString& workingFolder, const QString& monthText,
                         bool withDenominare, const QString& levelText, bool& complete,
                         SyntheticBalance& balance)
{
    BalanceRows rows;
    QVector<common::AccountLine> chart;
    // A month text that selects no table, or any other load result, is returned unchanged, before
    // any sum is taken.
    if (const PageResult loaded =
            LoadBalanceRequest(workingFolder, monthText, withDenominare, false, rows, chart);
        loaded != PageResult::Written)
        return loaded;
    // Complete needs rows read to the end and at least one row; an empty table gives false and
    // leaves `balance` as constructed.
    complete = rows.complete && !rows.rows.isEmpty();
    if (complete)
        balance = ComputeSynthetic(rows.rows, chart, SyntheticLevel(levelText));
    return PageResult::Written;
}
}  // namespace

int SyntheticLevel(const QString& levelText)
{
    // Anything but exactly one character, such as "" or "12", is level 0.
    if (levelText.size() != 1)
        return 0;
    const QChar c = levelText.at(0);
    // A digit gives its value: "3" is 51 − 48 = 3; a letter such as "A" gives 0.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

SyntheticBalance ComputeSynthetic(const QVector<BalanceRow>& rows,
                                  const QVector<common::AccountLine>& chart, int level)
{
    // The groups come from the chart at this level; each row's four amounts are added to the group
    // of its account prefix.
    common::PrefixGroupSums sums(common::BuildPrefixGroups(chart, level), level);
    for (const BalanceRow& row : rows)
        sums.add(row.account, row.ind, row.inc, row.rud, row.ruc);
    // The group sums and the totals are taken in whole cents, the totals as the analytic
    // balance takes them over the same rows.
    SyntheticBalance balance;
    AnalyticTotals totals;
    for (const common::GroupSums& g : sums.groups()) {
        // Each group's four sums are taken as cents once, here, so the line and the totals see the
        // same rounded figures; the name is fitted to kBalanceNameWidth.
        const SyntheticGroupLine line{
            g.prefix, common::fitText(g.name, kBalanceNameWidth), g.inChart,
            LineFigures(g.prefix, g.sums[0].cents(), g.sums[1].cents(), g.sums[2].cents(),
                        g.sums[3].cents())};
        balance.lines.append(line);
        // Totals are built from each line's figures as shown, not from the raw rows.
        totals.add({line.code, line.name, line.figures});
    }
    balance.totals = totals.figures();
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
    // Without `withLines` the page ends after the column heads: no group lines and no totals line.
    if (!withLines)
        return;
    int written = 0;
    for (const SyntheticGroupLine& line : balance.lines) {
        WriteBalanceLine(w, layout, {line.code, line.name, line.figures});
        // The output is flushed after every kBalanceLinesPerPart lines (the Nth, 2Nth, …); the
        // rest of the lines and the totals line go out with the commit.
        if (++written % kBalanceLinesPerPart == 0)
            out.flush();
    }
    WriteTotalsLine(w, layout, balance.totals);
}

PageResult WriteSyntheticPage(const QString& workingFolder, const QString& monthText,
                              const QString& levelText, const QString& typeText,
                              BalanceLayout layout)
{
    bool complete = false;
    SyntheticBalance balance;
    const PageResult loaded = loadSynthetic(workingFolder, monthText, true, levelText, complete, balance);
    if (loaded != PageResult::Written)
        return loaded;
    // A table without rows, or a row without values, ends the page after its head.
    common::PrintFileOutput page(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kPrintFileName));
    WriteSyntheticText(page, balance, layout, monthText, typeText, complete);
    // A failed commit is WriteFailed even for an incomplete balance; only a committed head-only
    // page reports NoData.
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
    bool complete = false;
    SyntheticBalance balance;
    const PageResult loaded = loadSynthetic(workingFolder, monthText, false, levelText, complete, balance);
    if (loaded != PageResult::Written)
        return loaded;
    // Incomplete data is refused before the HTML file is opened, so the earlier TIPAR.HTM stays as
    // it was.
    if (!complete)
        return PageResult::NoData;
    // The "TIPUL:" paragraph only in the page without names.
    const QString type = layout == BalanceLayout::WithoutNames
                             ? (typeText.isNull() ? QStringLiteral("") : typeText)
                             : QString();
    BalanceHtmlOutput page(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kHtmlFileName),
                           layout, monthText, type);
    for (const SyntheticGroupLine& line : balance.lines)
        page.line({line.code, line.name, line.figures});
    // The totals are written by finish; a false result means the file was not written and gives
    // WriteFailed.
    return page.finish(balance.totals) ? PageResult::Written : PageResult::WriteFailed;
}

}  // namespace talmer
