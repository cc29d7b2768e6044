// One month, every balance page: TALMER's analytic and synthetic text pages and KESTRA's
// monthly and period report pages give the same totals for the same balance, read from
// the pages as they are laid out.
#include <gtest/gtest.h>

#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/synthetic_balance.h"
#include "common/company.h"
#include "common/money.h"
#include "platform/messages.h"
#include "platform/report.h"
#include "platform/text_decoding.h"
#include "kestra/kestra_fixture.h"
#include "kestra/monthly/balance_display.h"
#include "kestra/monthly/report_run.h"
#include "kestra/period/period_balance.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

namespace {

using Totals = std::array<QString, 8>;

const common::CompanySettings kFirm{"FIRMA TEST SRL", "STR. LUNGA 1", "0", "2026"};

// A balanced March: totalling accounts over the rows, and two groups whose rows are not
// contiguous: supplier 4017, appended to the chart by the processing, and the
// redenomination difference row 6588 stand after the other rows of their groups.
class MonthFigures : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::setCompany(kFirm);
        book.company();
        book.chart({{"101", "CAPITAL"},
                    {"1012", "CAPITAL SUBSCRIS VARSAT"},
                    {"401", "FURNIZORI"},
                    {"4011", "FURNIZORI INTERNI"},
                    {"411", "CLIENTI"},
                    {"4111", "CLIENTI INTERNI"},
                    {"531", "CASA"},
                    {"5311", "CASA IN LEI"},
                    {"602", "CHELTUIELI CU MATERIALELE CONSUMABILE"},
                    {"6022", "CHELTUIELI PRIVIND COMBUSTIBILUL"},
                    {"658", "ALTE CHELTUIELI DE EXPLOATARE"},
                    {"6588", "ALTE CHELTUIELI DE EXPLOATARE"},
                    {"707", "VENITURI DIN VANZAREA MARFURILOR"},
                    {"7071", "VENITURI DIN VANZAREA MARFURILOR"},
                    {"4017", "FURNIZORI NOI"}});
        const QVector<kestratest::Amounts> rows = {
            {"1012", 0, 1000, 0, 0},     {"4011", 0, 300, 200.50, 500}, {"4111", 0, 0, 800, 300},
            {"5311", 1300, 0, 300, 200.50}, {"6022", 0, 0, 750, 0},     {"7071", 0, 0, 0, 800},
            {"4017", 0, 0, 0, 250.25},   {"6588", 0, 0, 0.25, 0}};
        book.balance("MARTIE_BAL", rows);
        book.archive("2026-03-01", rows);
        book.totalling({{"401", "FURNIZORI"}, {"60", "CHELTUIELI MATERIALE"}, {"5", "TREZORERIE"}});
    }

    // The totals of a KESTRA report page: the footer of the last laid-out page.
    Totals kestraTotals(const std::optional<kestra::PreparedReport>& report) const
    {
        Totals out;
        if (!report)
            return out;
        const auto layout = kestra::BuildBalanceLayout(report->request, *report->scratch, kFirm, 0);
        const auto pages = platform::report::layOut(layout);
        const bool labels =
            report->request.kind == kestra::BalanceKind::Analytic && report->request.withNames;
        for (int k = 0; k < 8; ++k) {
            const QString control =
                labels ? QStringLiteral("Label%1").arg(101 + k) : QStringLiteral("Function%1").arg(k + 1);
            const QStringList texts = pages.last().textsOf(control);
            out[k] = texts.size() == 1 ? QString(texts.first()).remove(QLatin1Char(',')) : QStringLiteral("?");
        }
        return out;
    }

    // The totals line of TALMER's print file: the eight amounts after "|TOTALIZARE" (an
    // amount wider than its column takes the next ones onto further lines).
    Totals talmerTotals() const
    {
        Totals out;
        const QString page = QString::fromUtf8(book.dir().read("TIPAR.TXT"));
        const qsizetype from = page.indexOf(QLatin1String("|TOTALIZARE"));
        if (from < 0)
            return out;
        static const QRegularExpression amount(QStringLiteral("-?[0-9]+\\.[0-9]{2}"));
        auto found = amount.globalMatch(page, from);
        for (int k = 0; k < 8 && found.hasNext(); ++k)
            out[k] = found.next().captured();
        return out;
    }

    kestra::ReportInputs monthInputs(const QString& level, bool withNames) const
    {
        kestra::ReportInputs in;
        in.month = QStringLiteral("MARTIE");
        in.level = level;
        in.firstDate = QStringLiteral("01-03-2026");
        in.secondDate = QStringLiteral("31-03-2026");
        in.withNames = withNames;
        return in;
    }

    kestratest::Book book;
};

std::string text(const Totals& t)
{
    return QStringList(t.begin(), t.end()).join(QLatin1Char(' ')).toStdString();
}

}  // namespace

TEST_F(MonthFigures, AnalyticTotalsCountEveryAccountOnceOnEveryPage)
{
    platform::ScriptedMessages messages;
    const Totals journal{"1300.00", "1300.00", "2050.75", "2050.75",
                         "3350.75", "3350.75", "2649.75", "2649.75"};
    for (const bool withNames : {true, false}) {
        SCOPED_TRACE(withNames);
        EXPECT_EQ(text(kestraTotals(kestra::RunMonthlyAnalytic(book.path(), monthInputs("3", withNames)))),
                  text(journal));
        EXPECT_EQ(text(kestraTotals(kestra::RunPeriodAnalytic(book.path(), monthInputs("3", withNames)))),
                  text(journal));
        const auto layout = withNames ? talmer::BalanceLayout::WithNames : talmer::BalanceLayout::WithoutNames;
        ASSERT_EQ(talmer::WriteAnalyticPage(book.path(), "MARTIE", layout), talmer::PageResult::Written);
        EXPECT_EQ(text(talmerTotals()), text(journal));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(MonthFigures, SyntheticTotalsAtEveryLevelAgreeWithTheAnalytic)
{
    platform::ScriptedMessages messages;
    // The final balances net inside each group, so they depend on the level.
    const QStringList finals[] = {{"0.00", "0.00"},           {"2149.75", "2149.75"},
                                  {"2649.75", "2649.75"},     {"2649.75", "2649.75"},
                                  {"2649.75", "2649.75"}};
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        const QString levelText = QString::number(level);
        const Totals expected{"1300.00", "1300.00", "2050.75", "2050.75", "3350.75", "3350.75",
                              finals[level][0], finals[level][1]};
        for (const bool withNames : {true, false}) {
            SCOPED_TRACE(withNames);
            EXPECT_EQ(text(kestraTotals(kestra::RunMonthlySynthetic(book.path(), monthInputs(levelText, withNames)))),
                      text(expected));
            EXPECT_EQ(text(kestraTotals(kestra::RunPeriodSynthetic(book.path(), monthInputs(levelText, withNames)))),
                      text(expected));
            const auto layout = withNames ? talmer::BalanceLayout::WithNames : talmer::BalanceLayout::WithoutNames;
            ASSERT_EQ(talmer::WriteSyntheticPage(book.path(), "MARTIE", levelText, "", layout),
                      talmer::PageResult::Written);
            EXPECT_EQ(text(talmerTotals()), text(expected));
        }
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

// The group rows of the monthly synthetic page at level 3: the appended supplier counted in
// 401, the difference row in 658, groups in chart order, each once.
TEST_F(MonthFigures, SyntheticGroupsInChartOrderWithTheirAppendedRows)
{
    platform::ScriptedMessages messages;
    const auto report = kestra::RunMonthlySynthetic(book.path(), monthInputs("3", false));
    ASSERT_TRUE(report);
    const auto pages = platform::report::layOut(
        kestra::BuildBalanceLayout(report->request, *report->scratch, kFirm, 0));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].textsOf("Text1"), (QStringList{"101", "401", "411", "531", "602", "658", "707"}));
    // Turnover credit of 401: 500.00 of 4011 and 250.25 of the appended 4017.
    EXPECT_EQ(pages[0].textsOf("Text5").at(1), "750.25");
    EXPECT_EQ(pages[0].textsOf("Text4").at(5), "0.25");
}

// A chart of more than 5000 records, with sub-accounts of one numeric value: every account
// carries the same name on TALMER's analytic page and on KESTRA's monthly and period
// analytic pages, its own chart name.
TEST_F(MonthFigures, EveryAccountOfALongChartIsNamedAlikeOnEveryAnalyticPage)
{
    platform::ScriptedMessages messages;
    QVector<std::pair<QString, QString>> chart;
    for (int i = 1; i <= 5600; ++i)
        chart.append({QStringLiteral("401.%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("FURNIZOR %1").arg(i)});
    chart.append({QStringLiteral("401.00023.0001"), QStringLiteral("FURNIZOR 23 PUNCT 1")});
    chart.append({QStringLiteral("401.00023.0002"), QStringLiteral("FURNIZOR 23 PUNCT 2")});
    book.chart(chart);
    const QVector<kestratest::Amounts> rows = {{"401.00023", 0, 10, 0, 0},
                                               {"401.00023.0001", 0, 20, 0, 0},
                                               {"401.00023.0002", 0, 30, 0, 0},
                                               {"401.05600", 60, 0, 0, 0}};
    {
        auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
        db->exec("DELETE FROM \"MARTIE_BAL\"");
        db->exec("DELETE FROM \"balanta\"");
    }
    book.balance("MARTIE_BAL", rows);
    book.archive("2026-03-01", rows);
    const std::pair<QString, QString> named[] = {{"401.00023", "FURNIZOR 23"},
                                                 {"401.00023.0001", "FURNIZOR 23 PUNCT 1"},
                                                 {"401.00023.0002", "FURNIZOR 23 PUNCT 2"},
                                                 {"401.05600", "FURNIZOR 5600"}};

    ASSERT_EQ(talmer::WriteAnalyticPage(book.path(), "MARTIE", talmer::BalanceLayout::WithNames),
              talmer::PageResult::Written);
    const QStringList talmerLines = platform::splitLines(QString::fromUtf8(book.dir().read("TIPAR.TXT")));
    // A code wider than its column stands on a line of its own, its row on the next.
    for (const auto& [account, name] : named) {
        SCOPED_TRACE(account.toStdString());
        int found = 0;
        for (int i = 0; i + 1 < talmerLines.size(); ++i) {
            const QStringList cells = talmerLines[i].split(QLatin1Char('|'), Qt::SkipEmptyParts);
            if (cells.isEmpty() || cells[0].trimmed() != account)
                continue;
            const QStringList row =
                cells.size() > 1 ? cells : talmerLines[i + 1].split(QLatin1Char('|'), Qt::SkipEmptyParts);
            ASSERT_GT(row.size(), 1);
            EXPECT_EQ(row[1].trimmed(), name);
            ++found;
        }
        EXPECT_EQ(found, 1);
    }
    for (const bool period : {false, true}) {
        SCOPED_TRACE(period ? "period" : "month");
        const auto report = period ? kestra::RunPeriodAnalytic(book.path(), monthInputs("3", true))
                                   : kestra::RunMonthlyAnalytic(book.path(), monthInputs("3", true));
        ASSERT_TRUE(report);
        const auto pages = platform::report::layOut(
            kestra::BuildBalanceLayout(report->request, *report->scratch, kFirm, 0));
        QStringList accounts, names;
        for (const auto& page : pages) {
            accounts << page.textsOf("Text1");
            names << page.textsOf("Text2");
        }
        ASSERT_EQ(accounts.size(), names.size());
        for (const auto& [account, name] : named) {
            const int at = accounts.indexOf(account);
            ASSERT_GE(at, 0) << account.toStdString();
            EXPECT_EQ(names[at].trimmed(), name) << account.toStdString();
        }
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

namespace {

// The cents of a whole balance page: the eight totals, each an exact sum of whole cents.
using Cents = std::array<qint64, 8>;

// The totals as the pages write them: "#,##0.00" without its commas.
Totals totalsText(const Cents& cents)
{
    Totals out;
    for (int k = 0; k < 8; ++k)
        out[k] = common::FormatCentsGrouped(cents[k]).remove(QLatin1Char(','));
    return out;
}

// The final balances of the sums of one line (an account or a group), added to `to`.
void addLine(Cents& to, qint64 ind, qint64 inc, qint64 rud, qint64 ruc)
{
    const qint64 debit = ind + rud;
    const qint64 credit = inc + ruc;
    const qint64 line[8] = {ind, inc, rud, ruc, debit, credit, std::max<qint64>(debit - credit, 0),
                            std::max<qint64>(credit - debit, 0)};
    for (int k = 0; k < 8; ++k)
        to[k] += line[k];
}

// The totals of a KESTRA report from the footer of its last page, laid out alone.
Totals lastPageTotals(const kestra::PreparedReport& report)
{
    const platform::report::PagedReport pages(
        kestra::BuildBalanceLayout(report.request, *report.scratch, kFirm, 0));
    const platform::report::Page last = pages.page(pages.pageCount() - 1);
    const bool labels = report.request.kind == kestra::BalanceKind::Analytic && report.request.withNames;
    Totals out;
    for (int k = 0; k < 8; ++k) {
        const QStringList texts = last.textsOf(labels ? QStringLiteral("Label%1").arg(101 + k)
                                                      : QStringLiteral("Function%1").arg(k + 1));
        out[k] = texts.size() == 1 ? QString(texts.first()).remove(QLatin1Char(',')) : QStringLiteral("?");
    }
    return out;
}

}  // namespace

// A book of large amounts: 50,000 accounts with amounts up to 100,000,000.00 on each side
// (column sums near 2.5e12, as books kept in the old currency reach), from a fixed seed.
// Every total of every balance page, TALMER's and KESTRA's, monthly and period (the month
// to itself), analytic and synthetic, with and without names, is the exact sum of the cents
// of its lines; so are the sums of a totalling account over the whole book.
TEST_F(MonthFigures, EveryTotalOfABookOfLargeAmountsIsExactToTheCent)
{
    platform::ScriptedMessages messages;
    const char* const groups[] = {"401", "411", "512", "531", "607", "707"};
    QVector<std::pair<QString, QString>> chart;
    for (const char* group : groups)
        chart.append({QString::fromLatin1(group), QStringLiteral("GRUPA ") + QLatin1String(group)});
    book.chart(chart);
    std::mt19937_64 random(20260521);
    std::uniform_int_distribution<qint64> amount(0, qint64(100000000) * 100);
    std::vector<QByteArray> accounts;
    std::vector<std::array<qint64, 4>> cents;
    QVector<kestratest::Amounts> rows;
    Cents analytic{};
    std::map<QByteArray, std::array<qint64, 4>> byGroup;
    std::array<qint64, 4> totalling{};  // the accounts of class 4
    for (int i = 0; i < 50000; ++i) {
        const QByteArray group = groups[i % std::size(groups)];
        accounts.push_back(group + "1." + QByteArray::number(i));
        std::array<qint64, 4> c;
        for (qint64& side : c)
            side = random() % 4 == 0 ? 0 : amount(random);
        cents.push_back(c);
        addLine(analytic, c[0], c[1], c[2], c[3]);
        for (int k = 0; k < 4; ++k) {
            byGroup[group][k] += c[k];
            if (group.startsWith('4'))
                totalling[k] += c[k];
        }
    }
    for (size_t i = 0; i < accounts.size(); ++i)
        rows.append({accounts[i].constData(), cents[i][0] / 100.0, cents[i][1] / 100.0,
                     cents[i][2] / 100.0, cents[i][3] / 100.0});
    Cents synthetic{};
    for (const auto& [group, c] : byGroup)
        addLine(synthetic, c[0], c[1], c[2], c[3]);
    {
        auto db = platform::Database::open(book.dir().file("TALMER.MDB"));
        for (const char* table : {"MARTIE_BAL", "balanta", "TOTALIZARI"})
            db->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }
    book.balance("MARTIE_BAL", rows);
    book.archive("2026-03-01", rows);
    book.totalling({{"4", "CLASA 4"}});

    for (const bool withNames : {true, false}) {
        SCOPED_TRACE(withNames ? "with names" : "without names");
        for (const bool period : {false, true}) {
            SCOPED_TRACE(period ? "period" : "month");
            const auto analyticRun = period ? kestra::RunPeriodAnalytic(book.path(), monthInputs("3", withNames))
                                            : kestra::RunMonthlyAnalytic(book.path(), monthInputs("3", withNames));
            ASSERT_TRUE(analyticRun);
            EXPECT_EQ(text(lastPageTotals(*analyticRun)), text(totalsText(analytic)));
            // The totalling row of class 4 sums half the book.
            auto st = analyticRun->scratch->prepare(
                "SELECT NUMARD1, NUMARD2, NUMARD3, NUMARD4 FROM \"RAPOARTE_A\" WHERE TEXT3 = 'T'");
            ASSERT_TRUE(st.step());
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(common::MoneyCents(st.real(k)), totalling[std::size_t(k)]) << k;
            st = platform::Statement();
            kestra::ReleaseScratch(*analyticRun);

            const auto syntheticRun = period ? kestra::RunPeriodSynthetic(book.path(), monthInputs("3", withNames))
                                             : kestra::RunMonthlySynthetic(book.path(), monthInputs("3", withNames));
            ASSERT_TRUE(syntheticRun);
            EXPECT_EQ(text(lastPageTotals(*syntheticRun)), text(totalsText(synthetic)));
            kestra::ReleaseScratch(*syntheticRun);
        }
        const auto layout = withNames ? talmer::BalanceLayout::WithNames : talmer::BalanceLayout::WithoutNames;
        ASSERT_EQ(talmer::WriteAnalyticPage(book.path(), "MARTIE", layout), talmer::PageResult::Written);
        EXPECT_EQ(text(talmerTotals()), text(totalsText(analytic)));
        ASSERT_EQ(talmer::WriteSyntheticPage(book.path(), "MARTIE", "3", "", layout), talmer::PageResult::Written);
        EXPECT_EQ(text(talmerTotals()), text(totalsText(synthetic)));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}
