// BALA and SINTETIC on books whose sums reach the amount limit: a page that would show a
// sum past it is refused with a message naming the sum, and writes nothing; a sum at the
// limit is shown to the cent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "test_both_pages.h"

using namespace talmer;

using reporttest::pastLimit;

// Each case gets a fresh book whose MARTIE_BAL holds only its rows, asks for both pages through
// BothPages, then checks either the shown limit or the refusal.
TEST(BalancePagesAtTheAmountLimit, ASumPastTheLimitIsRefusedAndOneAtItIsShown)
{
    struct Case {
        const char* label;
        const char* level;  // nullptr: BALA; else SINTETIC at this level
        QVector<balancetest::Row> rows;
        QString refusal;  // empty: the page is shown
    };
    // One cent past this gives 10,000,000,000,000.00: for example, IND at the limit plus RUD 0.01
    // on account 401 pushes its debit total sums over.
    const double limit = 9999999999999.99;
    // Two rows of 5e12 reach 1e13 only when added, as a column total or when 4011 and 4012 roll up
    // into class 4, group 40 or account 401.
    const double half = 5e12;
    const QVector<balancetest::Row> twoHalves = {{"4011", half, 0, 0, 0}, {"4012", half, 0, 0, 0}};
    // The stored amount is past the limit by itself, and its refusal shows it unformatted. The two
    // limit cases add 4999999999999.99 and 5e12 to exactly 9999999999999.99.
    const Case cases[] = {
        {"a row's total sums", nullptr, {{"401", limit, 0, 0.01, 0}},
         pastLimit("Suma 10,000,000,000,000.00 a contului 401 (TOTAL SUME DEBITOR)")},
        {"a row's final balance", nullptr, {{"401", limit, 0, 0, -0.01}},
         pastLimit("Suma 10,000,000,000,000.00 a contului 401 (SOLD DEBITOR)")},
        {"a column total", nullptr, twoHalves,
         pastLimit("Totalul coloanei SUME PRECEDENTE DEBITOR, 10,000,000,000,000.00,")},
        {"a total sums total", nullptr, {{"401", limit, 0, 0, 0}, {"402", 0, 0, 0.01, 0}},
         pastLimit("Totalul coloanei TOTAL SUME DEBITOR, 10,000,000,000,000.00,")},
        {"a final balance total", nullptr, {{"401", limit, 0, 0, 0}, {"402", -5, -5.01, 0, 0}},
         pastLimit("Totalul coloanei SOLD DEBITOR, 10,000,000,000,000.00,")},
        {"a stored amount", nullptr, {{"401", 0, 12345678901234.56, 0, 0}},
         pastLimit("Suma 12345678901234.56 a contului 401 (SUME PRECEDENTE CREDITOR)")},
        {"a class", "1", twoHalves,
         pastLimit("Suma 10,000,000,000,000.00 a contului 4 (SUME PRECEDENTE DEBITOR)")},
        {"a group", "2", twoHalves,
         pastLimit("Suma 10,000,000,000,000.00 a contului 40 (SUME PRECEDENTE DEBITOR)")},
        {"a synthetic account", "3", twoHalves,
         pastLimit("Suma 10,000,000,000,000.00 a contului 401 (SUME PRECEDENTE DEBITOR)")},
        {"accounts whose totals pass it", "9", twoHalves,
         pastLimit("Totalul coloanei SUME PRECEDENTE DEBITOR, 10,000,000,000,000.00,")},
        {"the analytic page at the limit", nullptr,
         {{"4011", 4999999999999.99, 0, 0, 0}, {"4012", 0, 0, half, 0}}, QString()},
        {"the synthetic page at the limit", "1",
         {{"4011", 4999999999999.99, 0, 0, 0}, {"4012", 0, 0, half, 0}}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        balancetest::Book book;
        book.fill(QStringLiteral("MARTIE_BAL"), c.rows);
        // BothPages first writes earlier pages into TIPAR.TXT and TIPAR.HTM, so a refusal can be
        // told apart from pages that were never written.
        const balancetest::BothPages run(book, c.level);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(run.messages.texts().isEmpty()) << run.messages.texts().join('|').toStdString();
            // The limit must appear to the cent in Text1, in the text file and in bold in the
            // browser page, and the export must open the browser page exactly once.
            EXPECT_TRUE(run.text1->toPlainText().contains(QStringLiteral("|9999999999999.99")));
            EXPECT_TRUE(book.read(QStringLiteral("TIPAR.TXT")).contains(QStringLiteral("|9999999999999.99")));
            EXPECT_TRUE(book.read(QStringLiteral("TIPAR.HTM")).contains(QStringLiteral("<STRONG>9999999999999.99<")));
            EXPECT_EQ(run.shell.opened.size(), 1);
            continue;
        }
        // The refusal must come under ATENTIE. Text1 must keep its instruction, both earlier pages
        // must stay, and nothing may be opened.
        run.expectRefused(book, c.refusal);
    }
}
