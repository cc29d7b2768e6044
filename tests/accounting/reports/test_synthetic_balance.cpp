// The synthetic balance: grouping by prefix, text page, browser page and month choices.
#include <gtest/gtest.h>

#include "accounting/reports/analytic_balance.h"
#include "accounting/reports/synthetic_balance.h"
#include "common/money.h"
#include "support/faults.h"
#include "support/memory.h"
#include "test_balance_fixture.h"

#include <functional>

using namespace talmer;
using balancetest::Book;
using balancetest::crlf;

namespace {

// Level 1 of MARTIE: the account 4111.CLIENT01, stored after the class 7 rows, is summed into
// class 4; class 8, which the chart lacks, gets a line of its own after the chart's classes.
const QStringList kMarchClassesWithNames = {
    "SOCIETATEA COMERCIALA:FIRMA TEST SRL",
    "ADRESA:STR. LUNGA 1, BRASOV",
    "                                                                             B A L A N T A   de   V E R I F I C A R E",
    "TIPUL:BALANTA DE VERIFICARE A CONTURILOR SINTETICE",
    "ANUL: 2026;  LUNA: MARTIE",
    "===========================================================================================================================================================================",
    "|  CONTUL  |     DENUMIRE                 |         sume precedente         |       rulaje in luna    |            total sume           |           S O L D               |",
    "|          |                CONT          |    debitor     |    creditor    |  debitor   |  creditor  |    debitor     |    creditor    |    debitor     |    creditor    |",
    "===========================================================================================================================================================================",
    "|1         |CAPITAL SI REZERVE            |0.00            |1000.00         |0.00        |0.00        |0.00            |1000.00         |0.00            |1000.00         |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|4         |TERTI                         |0.00            |200.50          |1150.25     |0.00        |1150.25         |200.50          |949.75          |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|5         |TREZORERIE                    |500.00          |0.00            |0.00        |150.25      |500.00          |150.25          |349.75          |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|7         |VENITURI                      |0.00            |0.00            |300.00      |300.00      |300.00          |300.00          |0.00            |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "|8         |                              |10.00           |0.00            |0.00        |0.00        |10.00           |0.00            |10.00           |0.00            |",
    "|----------|------------------------------|----------------|----------------|------------|------------|----------------|----------------|----------------|----------------|",
    "===========================================================================================================================================================================",
    "|TOTALIZARE DE VERIFICARE                 |510.00          |1200.50         |1450.25     |450.25      |1960.25         |1650.75         |1309.50         |1000.00         |",
};

// Converts the fixture's rows to BalanceRow, decoding each account code from UTF-8 and keeping the
// four amounts in the order ind, inc, rud, ruc.
QVector<BalanceRow> rowsOf(const QVector<balancetest::Row>& rows)
{
    QVector<BalanceRow> out;
    for (const auto& r : rows)
        out.append({QString::fromUtf8(r.cont), r.ind, r.inc, r.rud, r.ruc});
    return out;
}

// Pads codes to 15 characters, and pads or cuts names to exactly 40, since leftJustified is called
// with truncate set. For example, "TERTI" becomes TERTI followed by 35 spaces. This is the fixed
// width that the name checks further down compare against.
QVector<common::AccountLine> chartOf(const QVector<std::pair<QString, QString>>& records)
{
    QVector<common::AccountLine> out;
    for (const auto& r : records)
        out.append({r.first.leftJustified(15, QLatin1Char(' ')), r.second.leftJustified(40, QLatin1Char(' '), true)});
    return out;
}

// Formats the first `count` of the eight figures, in the order opening, turnover, total, final,
// each as debit then credit. Comparing the formatted texts compares amounts to the cent as they
// are printed, not as raw doubles. A count of 6 stops before the final balances, and a count above
// 8 would read past the array.
QStringList moneyTexts(const BalanceFigures& f, int count)
{
    const double v[] = {f.openingDebit, f.openingCredit, f.turnoverDebit, f.turnoverCredit,
                        f.totalDebit,   f.totalCredit,   f.finalDebit,    f.finalCredit};
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << common::FormatMoney(v[i]);
    return out;
}

}  // namespace

TEST(SyntheticPage, ClassPageByteExact)
{
    Book book;
    book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
    // The whole text page must equal the expected lines, joined by crlf, byte for byte.
    ASSERT_EQ(WriteSyntheticPage(book.path(), QStringLiteral("MARTIE"), QStringLiteral("1"),
                                 QString::fromLatin1(kSyntheticTypeText), BalanceLayout::WithNames),
              PageResult::Written);
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), crlf(kMarchClassesWithNames));

    // A second run in the same folder gives the same page.
    ASSERT_EQ(WriteSyntheticPage(book.path(), QStringLiteral("MARTIE"), QStringLiteral("1"),
                                 QString::fromLatin1(kSyntheticTypeText), BalanceLayout::WithNames),
              PageResult::Written);
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), crlf(kMarchClassesWithNames));
}

// On a balance out of account order, at every level, the opening, turnover and total sums
// equal the analytic totals; at a level longer than every account the groups are the accounts
// and all eight totals agree.
TEST(SyntheticGrouping, TotalsEqualTheAnalyticTotalsAtEveryLevel)
{
    QVector<balancetest::Row> unsorted = balancetest::marchRows();
    std::swap(unsorted[0], unsorted[3]);  // 704 first, 101 fourth
    const QVector<BalanceRow> rows = rowsOf(unsorted);
    const QVector<common::AccountLine> chart = chartOf(balancetest::smallChart());
    // The analytic totals, computed from the same reordered rows and chart, are the reference that
    // every level is compared against.
    const BalanceFigures analytic = ComputeAnalytic(rows, chart).totals.figures();

    struct Case {
        int level;
        QStringList codes;
    };
    // Level 0 gives one group with an empty code. Levels 1, 2 and 3 cut codes to that many
    // characters. Level 9 turns 4111.CLIENT01 into 4111.CLIE and leaves the shorter accounts
    // whole. None of these expected lists starts with 704 or one of its prefixes, although 704 is
    // now the first row read.
    const Case cases[] = {
        {0, {""}},
        {1, {"1", "4", "5", "7", "8"}},
        {2, {"10", "40", "53", "70", "41", "80"}},
        {3, {"101", "401", "531", "704", "411", "803"}},
        {9, {"101", "401", "5311", "704", "4111.CLIE", "8030"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const SyntheticBalance s = ComputeSynthetic(rows, chart, c.level);
        QStringList codes;
        for (const auto& line : s.lines)
            codes << line.code;
        EXPECT_EQ(codes, c.codes);
        // Only six figures are compared at grouped levels, because each group nets its own final
        // balance. At level 0 the finals are 309.50 and 0.00. At level 1 they add up to 1309.50
        // and 1000.00, because class 1 keeps its 1000.00 credit as a balance of its own; the
        // difference is still 309.50.
        EXPECT_EQ(moneyTexts(s.totals, 6), moneyTexts(analytic, 6));
    }
    // At level 15, which is longer than every code (4111.CLIENT01 has 13 characters), each group
    // is a single account. Nothing is netted across accounts, so all eight totals must match, here
    // on the rows in their stored order.
    const SyntheticBalance accounts = ComputeSynthetic(rowsOf(balancetest::marchRows()), chart, 15);
    EXPECT_EQ(moneyTexts(accounts.totals, 8), moneyTexts(analytic, 8));
}

// Level 0 is one group named after the first chart record; the chart's groups keep their
// names whatever the rows; a prefix the chart lacks has a blank name.
TEST(SyntheticGrouping, GroupNamesAndLevelZero)
{
    const QVector<BalanceRow> rows = rowsOf(balancetest::marchRows());
    const QVector<common::AccountLine> chart = chartOf(balancetest::smallChart());

    // Level 0 puts every row into one group, and that group takes the name of the first chart
    // record, padded to 40 characters.
    const SyntheticBalance whole = ComputeSynthetic(rows, chart, 0);
    ASSERT_EQ(whole.lines.size(), 1);
    EXPECT_EQ(whole.lines[0].name, QStringLiteral("CAPITAL SI REZERVE").leftJustified(40, QLatin1Char(' ')));
    // The final debit is 1960.25 − 1650.75 = 309.50 and the final credit is 0.00, because the
    // whole book is netted as one group.
    EXPECT_EQ(moneyTexts(whole.lines[0].figures, 8),
              (QStringList{"510.00", "1200.50", "1450.25", "450.25", "1960.25", "1650.75", "309.50", "0.00"}));

    // With an empty chart, level 3 still yields six groups, the same count as the level-3 case
    // above. The first group is not marked inChart, and its name is 40 blanks.
    const SyntheticBalance noChart = ComputeSynthetic(rows, {}, 3);
    ASSERT_EQ(noChart.lines.size(), 6);
    EXPECT_FALSE(noChart.lines[0].inChart);
    EXPECT_EQ(noChart.lines[0].name, QString(40, QLatin1Char(' ')));
}

TEST(SyntheticGrouping, LevelBox)
{
    // Only a single digit gives its own value. An empty box, a letter, a space, a minus sign and
    // the two-digit "12" all give level 0.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {"0", 0}, {"9", 9}, {"1", 1}, {"", 0},
                                                 {"a", 0}, {" ", 0}, {"-", 0}, {"12", 0}};
    for (const auto& [text, level] : cases)
        EXPECT_EQ(SyntheticLevel(QString::fromUtf8(text)), level) << text;
}

// The page reads the thirteen choices, the export only the twelve months.
TEST(SyntheticExport, MonthChoicesAndTypeParagraph)
{
    Book book;
    book.fill(QStringLiteral("DENOMINARE_BAL"), {{"5311", 0.05, 0, 0, 0}});
    book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
    EXPECT_EQ(WriteSyntheticPage(book.path(), QStringLiteral("DENOMINARE"), QStringLiteral("3"),
                                 QStringLiteral("T"), BalanceLayout::WithoutNames),
              PageResult::Written);
    // The page accepts DENOMINARE as a month and prints it in the year line.
    EXPECT_TRUE(book.read(QStringLiteral("TIPAR.TXT")).contains(QStringLiteral("\r\nANUL: 2026;  LUNA: DENOMINARE\r\n")));
    // The export refuses the same month with AmbiguousMonth and creates no TIPAR.HTM.
    EXPECT_EQ(WriteSyntheticExport(book.path(), QStringLiteral("DENOMINARE"), QStringLiteral("3"),
                                   QStringLiteral("T"), BalanceLayout::WithoutNames),
              PageResult::AmbiguousMonth);
    EXPECT_FALSE(book.dir().exists(QStringLiteral("TIPAR.HTM")));

    // The type text contains &, < and >, and the paragraph check shows them escaped in the HTML.
    // The layout without names leaves out the DENUMIREA column.
    ASSERT_EQ(WriteSyntheticExport(book.path(), QStringLiteral("MARTIE"), QStringLiteral("1"),
                                   QStringLiteral("CLASE & <GRUPE>"), BalanceLayout::WithoutNames),
              PageResult::Written);
    QString html = book.read(QStringLiteral("TIPAR.HTM"));
    EXPECT_TRUE(html.contains(QStringLiteral("<P align=left>ANUL: 2026;  LUNA: MARTIE</P>\r\n"
                                             "<P align=left>TIPUL:CLASE &amp; &lt;GRUPE&gt;</P>\r\n"
                                             "<P align=left>\r\n")));
    EXPECT_FALSE(html.contains(QStringLiteral("DENUMIREA")));
    // Level 1 of MARTIE gives the classes 1, 4, 5, 7 and 8, and the totals add one more row: 5 + 1
    // = 6.
    EXPECT_EQ(html.count(QStringLiteral("  <TR>\r\n    <TD>")), 6);  // five classes and the totals

    // With names, the export writes no TIPUL paragraph, gives each name cell the 40-character
    // padded name, and marks the totals row with the code ****.
    ASSERT_EQ(WriteSyntheticExport(book.path(), QStringLiteral("MARTIE"), QStringLiteral("1"),
                                   QStringLiteral("CLASE"), BalanceLayout::WithNames),
              PageResult::Written);
    html = book.read(QStringLiteral("TIPAR.HTM"));
    EXPECT_FALSE(html.contains(QStringLiteral("TIPUL:")));
    EXPECT_TRUE(html.contains(QStringLiteral("    <TD>4</TD>\r\n    <TD>") +
                              QStringLiteral("TERTI").leftJustified(40, QLatin1Char(' ')) +
                              QStringLiteral("</TD>\r\n    <TD align=right><FONT size=2><STRONG>0.00</STRONG>")));
    EXPECT_TRUE(html.contains(QStringLiteral("    <TD>****</TD>\r\n    <TD>TOTALIZARE DE VERIFICARE</TD>\r\n")));
}

// A month without rows: the page keeps its head only, the export writes nothing.
TEST(SyntheticPage, EmptyMonth)
{
    Book book;
    // TIPAR.HTM is planted beforehand so that the test can check that an export with no data
    // leaves it untouched.
    book.dir().write(QStringLiteral("TIPAR.HTM"), "earlier");
    EXPECT_EQ(WriteSyntheticPage(book.path(), QStringLiteral("MAI"), QStringLiteral("3"),
                                 QString::fromLatin1(kSyntheticTypeText), BalanceLayout::WithNames),
              PageResult::NoData);
    // The head is the first nine expected lines, down to the second rule of equals signs, with the
    // month line changed to MAI.
    QStringList head = kMarchClassesWithNames.mid(0, 9);
    head[4] = QStringLiteral("ANUL: 2026;  LUNA: MAI");
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.TXT")), crlf(head));
    EXPECT_EQ(WriteSyntheticExport(book.path(), QStringLiteral("MAI"), QStringLiteral("3"),
                                   QString::fromLatin1(kSyntheticTypeText), BalanceLayout::WithNames),
              PageResult::NoData);
    EXPECT_EQ(book.read(QStringLiteral("TIPAR.HTM")), QStringLiteral("earlier"));
}

// A page that cannot be written (a full disk) is a failure, never a month without data:
// the window then says "OPERATIUNE ESUATA", not "NU EXISTA DATE IN ACEASTA LUNA", and the
// earlier file stays whole.
TEST(BalancePages, FullDiskIsAWriteFailureNotAMonthWithoutData)
{
    // Each case pairs a writer with the file it writes, so the test can plant that file and check
    // that it survives the failure.
    struct Case {
        const char* name;
        const char* file;
        std::function<PageResult(const QString&)> write;
    };
    const QString march = QStringLiteral("MARTIE");
    const Case cases[] = {
        {"analytic page", "TIPAR.TXT",
         [&](const QString& f) { return WriteAnalyticPage(f, march, BalanceLayout::WithNames); }},
        {"analytic export", "TIPAR.HTM",
         [&](const QString& f) { return WriteAnalyticExport(f, march, BalanceLayout::WithNames); }},
        {"synthetic page", "TIPAR.TXT",
         [&](const QString& f) {
             return WriteSyntheticPage(f, march, QStringLiteral("1"), QStringLiteral("CLASE"),
                                       BalanceLayout::WithNames);
         }},
        {"synthetic export", "TIPAR.HTM",
         [&](const QString& f) {
             return WriteSyntheticExport(f, march, QStringLiteral("1"), QStringLiteral("CLASE"),
                                         BalanceLayout::WithNames);
         }},
    };
    Book book;
    book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromLatin1(c.file);
        // The earlier content is planted again before each case, because the previous case's
        // successful run overwrote it.
        book.dir().write(file, "earlier page");
        // The writer runs under the helper's file size limit of 200, so the page cannot be written
        // in full. It must then report WriteFailed, not NoData.
        EXPECT_TRUE(testsupport::runWithFileSizeLimit(
            200, [&] { return c.write(book.path()) == PageResult::WriteFailed; }));
        // The planted file must still hold its earlier content after the failed write.
        EXPECT_EQ(book.read(file), QStringLiteral("earlier page"));
        // Run again without the limit, the same writer succeeds on the same book, which shows that
        // the failure came only from the limit.
        EXPECT_EQ(c.write(book.path()), PageResult::Written);
    }
}

// The balance pages of a month of many accounts are written once, as they are composed:
// the memory a page takes is that of the rows and the chart, not of the page (20,000
// accounts here, whose analytic page held whole and read back would take over 50 MB).
TEST(BalancePages, LargeMonthInLittleMemory)
{
    Book book;
    QVector<std::pair<QString, QString>> chart;
    // The chart gets 20,000 accounts, 4111.00000 to 4111.19999, each with a name that contains
    // Romanian letters.
    for (int i = 0; i < 20000; ++i)
        chart.append({QStringLiteral("4111.%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("Client număr %1 din Brașov").arg(i)});
    book.writeChart(chart);
    {
        // The inner braces release this database handle when the block ends, before any page is
        // written.
        auto db = platform::Database::open(book.dir().file(QStringLiteral("TALMER.MDB")));
        // The recursive query inserts one row for each i from 0 to 19999, with codes that match
        // the chart. For example, i = 100 gives ind 125, inc 75, rud (100 % 97) × 10.5 = 31.5 and
        // ruc (100 % 89) × 11.25 = 123.75.
        db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999) "
            "INSERT INTO \"MARTIE_BAL\" (CONT, IND, INC, RUD, RUC) "
            "SELECT printf('4111.%05d', i), i * 1.25, i * 0.75, (i % 97) * 10.5, (i % 89) * 11.25 FROM n"));
    }
    const QString march = QStringLiteral("MARTIE");
    const struct {
        const char* name;
        std::function<PageResult()> write;
    } pages[] = {
        {"analytic", [&] { return WriteAnalyticPage(book.path(), march, BalanceLayout::WithNames); }},
        {"analytic html", [&] { return WriteAnalyticExport(book.path(), march, BalanceLayout::WithNames); }},
        {"synthetic", [&] {
             // Level 9 cuts the ten-character codes to nine, so 4111.00000 to 4111.00009 share the
             // group 4111.0000, which gives 2000 groups.
             return WriteSyntheticPage(book.path(), march, QStringLiteral("9"), QStringLiteral("T"),
                                       BalanceLayout::WithNames);
         }},
        {"synthetic html", [&] {
             return WriteSyntheticExport(book.path(), march, QStringLiteral("9"), QStringLiteral("T"),
                                         BalanceLayout::WithoutNames);
         }},
    };
    for (const auto& page : pages) {
        // Peak memory is measured separately for each page, and its growth must stay under 20 ×
        // 1024 KB, that is, 20 MB.
        const testsupport::PeakMemory peak;
        ASSERT_EQ(page.write(), PageResult::Written) << page.name;
        EXPECT_LT(peak.growthKb(), 20 * 1024) << page.name;
    }
    // The analytic page, without its blank lines: head, a line and a dash line per account,
    // the totals.
    ASSERT_EQ(pages[0].write(), PageResult::Written);
    // The expected count is 8 + 2 × 20000 + 2 = 40010 line ends.
    EXPECT_EQ(book.dir().read(QStringLiteral("TIPAR.TXT")).count("\r\n"), 8 + 2 * 20000 + 2);
}
