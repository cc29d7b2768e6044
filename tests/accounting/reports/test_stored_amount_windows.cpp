// BALA and SINTETIC on a month balance holding an amount that is no number (a text, a
// blob): the page and the browser page are refused with "OPERATIUNE ESUATA", as the
// processing and the archive refuse the same row; nothing is written or shown, and the
// earlier pages stay as they were. The same book with the amount a number shows its pages.
#include <gtest/gtest.h>


#include "support/stored_amounts.h"
#include "test_both_pages.h"

using namespace talmer;

TEST(BalancePagesOfStoredAmounts, AnAmountThatIsNoNumberRefusesBothPages)
{
    struct Window {
        const char* label;
        const char* level;  // nullptr: BALA; else SINTETIC at this level
    };
    const Window windows[] = {{"BALA", nullptr}, {"SINTETIC", "3"}};
    const QString failed = QStringLiteral("OPERATIUNE ESUATA");
    int next = 0;
    for (const Window& w : windows) {
        // Each amount once, in a column of its own turn; the last pass stores a number.
        for (int i = 0; i <= int(std::size(testsupport::kNoNumberAmounts)); ++i) {
            const bool number = i == int(std::size(testsupport::kNoNumberAmounts));
            const char* column = testsupport::kBalanceAmountColumns[next++ % 4];
            SCOPED_TRACE(std::string(w.label) + ": " +
                         (number ? "a number" : testsupport::kNoNumberAmounts[i].label) + " in " + column);
            balancetest::Book book;
            book.fill(QStringLiteral("MARTIE_BAL"), balancetest::marchRows());
            if (!number) {
                ASSERT_TRUE(testsupport::StoreNoNumberAmount(book.dir().file(QStringLiteral("TALMER.MDB")),
                                                             QStringLiteral("MARTIE_BAL"), QStringLiteral("401"),
                                                             column, testsupport::kNoNumberAmounts[i]));
            }
            const balancetest::BothPages run(book, w.level);
            if (number) {
                EXPECT_TRUE(run.messages.texts().isEmpty()) << run.messages.texts().join('|').toStdString();
                EXPECT_NE(run.text1->toPlainText(), run.instruction);
                EXPECT_TRUE(book.read(QStringLiteral("TIPAR.TXT")).contains(QStringLiteral("|401")));
                EXPECT_TRUE(book.read(QStringLiteral("TIPAR.HTM")).contains(QStringLiteral(">401<")));
                EXPECT_EQ(run.shell.opened.size(), 1);
                continue;
            }
            run.expectRefused(book, failed);
        }
    }
}
