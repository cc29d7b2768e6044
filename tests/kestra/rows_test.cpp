// The rows of the four balances: account rows, totalling rows, prefix groups, period rows.
#include "common/fields.h"
#include "kestra/monthly/report_rows.h"
#include "kestra/period/period_balance.h"

#include <gtest/gtest.h>

using namespace kestra;

namespace {

QVector<common::AccountLine> chartOf(const QVector<std::pair<QString, QString>>& records)
{
    QVector<common::AccountLine> lines;
    for (const auto& r : records)
        lines.append({common::fitText(r.first, 15), common::fitText(r.second, 40)});
    return lines;
}

// The chart's text, as CONTURI.MCO holds it.
QString chartTextOf(const QVector<common::AccountLine>& chart)
{
    // Joins each record's line text in chart order, so PeriodChartNames below reads the chart
    // exactly as these records list it.
    QString text;
    for (const common::AccountLine& line : chart)
        text += common::AccountLineText(line.account, line.name);
    return text;
}

// Adds every start-month row before any end-month row, so an account found only in the end month
// comes after the start-month accounts in the result.
QVector<ReportRow> periodRows(const QVector<common::BalanceRow>& start,
                              const QVector<common::BalanceRow>& end, const PeriodChartNames* names)
{
    PeriodRows rows(names);
    for (const common::BalanceRow& b : start)
        rows.addStart(b);
    for (const common::BalanceRow& b : end)
        rows.addEnd(b);
    return rows.take();
}

// Builds a source row whose four amounts are stored in the order they are passed, with the second
// field left false.
SourceRow src(const char* account, double ind, double inc, double rud, double ruc)
{
    return {QString::fromLatin1(account), false, ind, inc, rud, ruc};
}

// SetTotalsAndBalance fills the derived amounts. For 100, 0, 50, 30 the tests expect debit total
// 100+50=150 and credit total 0+30=30 in d[4] and d[5]. The difference, 120, goes to d[6] when the
// debit total is larger, or to d[7] when the credit total is.
ReportRow accountRow(const char* account, double ind, double inc, double rud, double ruc)
{
    ReportRow r;
    r.text1 = QString::fromLatin1(account);
    r.d[0] = ind, r.d[1] = inc, r.d[2] = rud, r.d[3] = ruc;
    SetTotalsAndBalance(r);
    return r;
}

// Checks all eight amounts and tags each failure with the account text and a 1-based NUMARD index.
void expectAmounts(const ReportRow& row, std::array<double, 8> expected)
{
    for (int k = 0; k < 8; ++k)
        EXPECT_DOUBLE_EQ(row.d[k], expected[k]) << row.text1.toStdString() << " NUMARD" << k + 1;
}

}  // namespace

TEST(MonthAnalyticRows, TotalsFinalBalancesNamesAndNumbers)
{
    const common::ChartNames names(chartOf({{"401", "Furnizori"},
                                            {"401", "Furnizori (dublura)"},
                                            {"5311", "Casa"}}));
    const QVector<SourceRow> balance = {
        src("401", 100, 0, 50, 30),   // debit balance 120
        src("4010", 80, 60, 20, 40),  // equal totals
        src("401.0", 0, 10, 0, 5),    // credit balance 15
        src("5311", 0, 0, 0, 0),      // zeros still give a row
        src("5311", 1, 0, 0, 0),      // the same account twice: two rows
    };
    // Each call advances counter and stamps the row's numari1 with the new value, so five calls
    // number the rows 1 to 5 and leave counter at 5.
    int counter = 0;
    QVector<ReportRow> rows;
    for (const SourceRow& b : balance)
        rows.append(MonthAnalyticRow(b, names, counter));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(counter, 5);
    // 100+50=150 against 0+30=30 leaves a debit balance of 150-30=120.
    expectAmounts(rows[0], {100, 0, 50, 30, 150, 30, 120, 0});
    // Both totals come to 100 (80+20 and 60+40), so neither balance column gets anything.
    expectAmounts(rows[1], {80, 60, 20, 40, 100, 100, 0, 0});
    // 0+10=10 debit against 10+5=15 credit puts the difference, 15, in the credit balance.
    expectAmounts(rows[2], {0, 10, 0, 5, 0, 15, 0, 15});
    expectAmounts(rows[3], {0, 0, 0, 0, 0, 0, 0, 0});
    // Names by the exact account text: the first chart record, 40 characters.
    EXPECT_EQ(rows[0].text2, common::fitText("Furnizori", 40));
    // 4010 and 401.0 differ from 401 as text, so they get an empty name rather than a blank-padded
    // one.
    EXPECT_EQ(rows[1].text2, QString());
    EXPECT_EQ(rows[2].text2, QString());
    EXPECT_EQ(rows[3].text2, common::fitText("Casa", 40));
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].numari1, i + 1);
        EXPECT_TRUE(rows[i].text3.isEmpty());
    }
}

TEST(TotallingRows, SumsOfTheAccountRowsOfEachCode)
{
    QVector<ReportRow> rows = {accountRow("4011", 100, 0, 50, 30), accountRow("4012", 0, 40, 10, 0),
                               accountRow("411", 5, 0, 0, 0), accountRow("5311", 0, 0, 0, 0)};
    // Starting the counter at 120 shows that totalling rows continue the caller's numbering: the
    // three new rows get 121, 122 and 123.
    int counter = 120;
    AddTotallingRows(rows,
                     {{"401", "  FURNIZORI "},
                      {"40", "TERTI 40"},
                      {"401", "FURNIZORI (a doua oara)"},  // listed twice: one row
                      {"411", "CLIENTI"},                  // has a row of its own
                      {"53", "CASA"},                      // only zero amounts
                      {"6", "CHELTUIELI"},                 // no account rows
                      {"   ", "FARA COD"},                 // blank code
                      {"4", "CLASA 4"}},
                     counter);
    // Only 401, 40 and 4 add rows, appended in the order the codes are listed, after the four
    // account rows. The duplicate 401 is skipped, 411 already has a row, 53 sums only zeros, 6
    // matches nothing and the blank code is ignored.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(counter, 123);
    const ReportRow& t401 = rows[4];
    EXPECT_EQ(t401.text1, "401");
    // The code's name is trimmed of its surrounding blanks.
    EXPECT_EQ(t401.text2, "FURNIZORI");
    EXPECT_EQ(t401.text3, "T");
    EXPECT_EQ(t401.numari1, 121);
    // 4011 plus 4012 gives 100, 40, 60 and 30. The totals are 100+60=160 and 40+30=70, and the
    // debit balance is 90.
    expectAmounts(t401, {100, 40, 60, 30, 160, 70, 90, 0});
    // Nested codes sum the account rows alone, never the totalling row 401.
    EXPECT_EQ(rows[5].text1, "40");
    expectAmounts(rows[5], {100, 40, 60, 30, 160, 70, 90, 0});
    EXPECT_EQ(rows[6].text1, "4");
    // Code 4 also takes 411's opening debit of 5, giving 105, a debit total of 165 and a balance
    // of 95. 5311 does not start with 4 and is left out.
    expectAmounts(rows[6], {105, 40, 60, 30, 165, 70, 95, 0});
    EXPECT_EQ(rows[6].numari1, 123);
}

TEST(TotallingRows, OnePositiveSumIsEnoughAndEqualTotalsGiveZeroBalances)
{
    QVector<ReportRow> rows = {accountRow("601", -5, -5, -1, 0), accountRow("701", 0, 0, 0, 0),
                               accountRow("512", 10, 0, 0, 10)};
    int counter = 0;
    AddTotallingRows(rows, {{"60", "NEGATIVE"}, {"70", "ZERO"}, {"51", "EGAL"}}, counter);
    // Only 51 adds a row. 601's amounts and totals are all negative or zero, and 701's are all
    // zero, while 512 has positive sums.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].text1, "51");
    EXPECT_EQ(rows[3].numari1, 1);
    // The 512 totals are equal, 10 and 10, so both balances stay zero even though the row is
    // written.
    expectAmounts(rows[3], {10, 0, 0, 10, 10, 10, 0, 0});
}

TEST(GroupLevel, LeadingNumberRoundedHalfToEven)
{
    const struct {
        const char* text;
        std::optional<int> level;
    } cases[] = {{"3", 3},     {"", 0},   {"abc", 0},          {"2.5", 2}, {"3.5", 4},
                 {" 2 ", 2},   {"1 0", 10}, {"4x", 4},         {"-1", std::nullopt},
                 {"99999999999", std::nullopt}};
    // The cases show the rules. Leading blanks are skipped, and a blank between digits is dropped
    // ("1 0" is 10). Text after the number is ignored. No leading number gives level 0, while a
    // negative or oversized number gives no level at all. Halves round to even, so 2.5 gives 2 and
    // 3.5 gives 4.
    for (const auto& c : cases)
        EXPECT_EQ(GroupLevel(QString::fromLatin1(c.text)), c.level) << c.text;
}

TEST(PrefixGroups, EveryRowInItsGroupInChartOrder)
{
    const auto chart = chartOf({{"401", "Furnizori"}, {"4011", "Furnizori interni"},
                                {"4012", "Furnizori externi"}, {"411", "Clienti"},
                                {"5311", "Casa"}, {"1011", "Capital appended"}});
    // Groups are the distinct first three characters of the chart accounts, kept in chart order.
    // 4011 and 4012 fall under the group 401 that the first record already opened.
    const auto groups = common::BuildPrefixGroups(chart, 3);
    ASSERT_EQ(groups.size(), 4);  // 401, 411, 531, 101 (the appended record comes last)
    const QVector<SourceRow> balance = {
        src("1012", 0, 7, 0, 0),
        src("4011", 100, 0, 50, 30), src("4012", 0, 40, 10, 0),
        src("9999", 1, 1, 1, 1),    // no group of the chart: a row of its own, last
        src("4013", 1000, 0, 0, 0), // after another prefix: still counted in 401
        src("411", 0, 0, 0, 0),     // zero sums still give a group row
    };
    // Each balance row is summed into the group of its first three characters, wherever it sits in
    // the list.
    const auto rows = SumPrefixGroups(groups, 3, balance);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].text1, "401");
    EXPECT_EQ(rows[0].text2, common::fitText("Furnizori", 40));
    // 4011, 4012 and 4013 give an opening debit of 100+0+1000=1100, a debit total of 1100+60=1160
    // and a debit balance of 1160-70=1090.
    expectAmounts(rows[0], {1100, 40, 60, 30, 1160, 70, 1090, 0});
    EXPECT_EQ(rows[1].text1, "411");
    expectAmounts(rows[1], {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(rows[2].text1, "101");
    expectAmounts(rows[2], {0, 7, 0, 0, 0, 7, 0, 7});
    // 9999 matches no chart group, so its row takes the prefix 999 and a blank 40-character name.
    EXPECT_EQ(rows[3].text1, "999");
    EXPECT_EQ(rows[3].text2, QString(40, QLatin1Char(' ')));
    expectAmounts(rows[3], {1, 1, 1, 1, 2, 2, 0, 0});
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].numari1, i + 1);
}

TEST(PrefixGroups, LevelZeroIsOneGroupOfEverything)
{
    const auto chart = chartOf({{"101", "Capital"}, {"401", "Furnizori"}});
    // At level 0 every account shares the empty prefix. The single group takes the name of the
    // first chart record, and 401 and 999 are summed together.
    const auto rows = SumPrefixGroups(common::BuildPrefixGroups(chart, 0), 0,
                                      {src("401", 1, 2, 3, 4), src("999", 10, 20, 30, 40)});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text1, "");
    EXPECT_EQ(rows[0].text2, common::fitText("Capital", 40));
    // The sums are 11, 22, 33 and 44. The totals are 11+33=44 and 22+44=66, which leaves a credit
    // balance of 22.
    expectAmounts(rows[0], {11, 22, 33, 44, 44, 66, 0, 22});
}

TEST(PrefixGroups, MonthlyAmountsAreRoundedBeforeTheyAreAdded)
{
    const auto chart = chartOf({{"401", "Furnizori"}});
    const auto rows = SumPrefixGroups(common::BuildPrefixGroups(chart, 3), 3,
                                      RoundedRows({src("4011", 0.005, 0, 0, 0), src("4012", 0.005, 0, 0, 0)}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].d[0], 0.02);
}

TEST(PeriodAnalyticRows, OpeningFromStartTotalsFromEnd)
{
    // PeriodChartNames sets whole through this pointer, and the test requires it to be true before
    // trusting the names.
    bool whole = false;
    const PeriodChartNames names(chartTextOf(chartOf({{"401.1", "Furnizori"}, {"4010", "Furnizori bis"},
                                                      {"5311", "Casa"}})),
                                 &whole);
    ASSERT_TRUE(whole);
    const QVector<common::BalanceRow> start = {{"401.10", 100, 20, 5, 5},
                                               {"5311", 50, 0, 0, 0},   // only in the start month
                                               {"5311", 7, 0, 0, 0}};   // twice: second row
    const QVector<common::BalanceRow> end = {{"401.10", 100, 20, 300, 50},
                                             {"704", 0, 0, 0, 80},      // only in the end month
                                             {"704", 0, 10, 0, 90}};    // twice: replaces
    const auto rows = periodRows(start, end, &names);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].text1, "401.10");
    EXPECT_EQ(rows[0].text2, common::fitText("Furnizori", 40));  // 401.1 and 401.10 match
    // The opening 100 and 20 come from the start month. The expected month amounts equal the end
    // month's opening plus month amount less the start opening: 100+300-100=300 and 20+50-20=50.
    expectAmounts(rows[0], {100, 20, 300, 50, 400, 70, 330, 0});
    EXPECT_EQ(rows[1].text1, "5311");
    // With no end row, the month debit is 0-50=-50, which cancels the opening so the account
    // closes at zero.
    expectAmounts(rows[1], {50, 0, -50, 0, 0, 0, 0, 0});
    expectAmounts(rows[2], {7, 0, -7, 0, 0, 0, 0, 0});
    EXPECT_EQ(rows[3].text1, "704");
    EXPECT_EQ(rows[3].text2, QString());
    // The second 704 row replaces the first. With no start opening, the month credit is
    // 10+90-0=100.
    expectAmounts(rows[3], {0, 0, 0, 100, 0, 100, 0, 100});
    for (const auto& r : rows)
        EXPECT_EQ(r.numari1, 0);

    // Period synthetic: the rows sorted by account, blank accounts left out.
    QVector<ReportRow> withBlank = rows;
    withBlank.prepend(accountRow("  ", 1, 1, 1, 1));
    // PeriodLines drops the blank-account row and orders the rest by account, so four lines
    // remain.
    const auto lines = PeriodLines(withBlank);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].account, "401.10");
    EXPECT_EQ(lines[1].account, "5311");
    EXPECT_EQ(lines[3].account, "704");
    EXPECT_DOUBLE_EQ(lines[0].rud, 300);
    EXPECT_DOUBLE_EQ(lines[3].ruc, 100);
}

// The exact account names first; the numeric value only names an account that no chart
// record has as it stands.
TEST(PeriodAnalyticRows, NamesByTheExactAccountThenByItsNumericValue)
{
    const QVector<common::AccountLine> chart =
        chartOf({{"401.1", "Furnizori"}, {"4011", "Furnizori interni"},
                 {"16", "Sasesprezece"}, {"100", "Suta"},
                 {"CASA", "Casa"}, {"BANCA", "Banca"},
                 {"401.00023", "Furnizor 23"},
                 {"401.00023.0001", "Furnizor 23 filiala 1"},
                 {"401.00023.0002", "Furnizor 23 filiala 2"},
                 {"0401.1", "Furnizori (alt cod)"}});
    bool whole = false;
    const PeriodChartNames names(chartTextOf(chart), &whole);
    EXPECT_TRUE(whole);
    const struct {
        const char* account;
        const char* name;
    } cases[] = {{"401.10", "Furnizori"},  {"0401.1", "Furnizori (alt cod)"}, {"401.1A", "Furnizori"},
                 {"401 1", "Furnizori interni"}, {"4011\t", "Furnizori interni"},
                 {"&H10", "Sasesprezece"}, {"&O20", "Sasesprezece"}, {"1D2", "Suta"},
                 {"1E2", "Suta"},       {"XYZ", "Casa"},         {"402", ""},
                 {"BANCA", "Banca"},    {"401.00023", "Furnizor 23"},
                 {"401.00023.0001", "Furnizor 23 filiala 1"},
                 {"401.00023.0002", "Furnizor 23 filiala 2"},
                 {" 401.00023.0002 ", "Furnizor 23 filiala 2"},
                 {"401.00023.0003", "Furnizor 23"}};
    // The cases show that a leading number is read up to the first foreign character ("401.1A"
    // reads as 401.1). "&H" and "&O" mark hex and octal, and D or E marks an exponent. The blank
    // inside "401 1" is dropped. "402" matches no chart record and gets an empty name.
    for (const auto& c : cases)
        EXPECT_EQ(names.name(QString::fromLatin1(c.account)).trimmed(), QString::fromLatin1(c.name))
            << c.account;
}

TEST(PeriodDates, DayBeforeMonth)
{
    const struct {
        const char* text;
        const char* date;  // dd-mm-yyyy, or "" when refused
    } cases[] = {{"05-03-2005", "05-03-2005"}, {"5.3.2005", "05-03-2005"},
                 {"5/3/2005", "05-03-2005"},   {"7/1/2006", "07-01-2006"},
                 {"31-02-2005", ""},           {"", ""},
                 {"abc", ""},                  {"1-13-2005", ""}};
    // Dash, dot and slash separators are all read with the day first, so 7/1/2006 is 7 January. A
    // day or month that does not exist gives no date.
    for (const auto& c : cases) {
        const auto date = ParseDayFirstDate(QString::fromLatin1(c.text));
        EXPECT_EQ(date ? DateText(*date) : QString(), QString::fromLatin1(c.date)) << c.text;
    }
    // PeriodMonthStart returns the first day of the month of its day-first date text.
    EXPECT_EQ(PeriodMonthStart("15-03-2005"), QDate(2005, 3, 1));
    EXPECT_EQ(PeriodMonthStart("01-03-2005"), QDate(2005, 3, 1));
}
