/*
 * Runs each case's SQL expression through a SELECT on a temporary SQLite database and reads the
 * result with common::StoredAmount, both from the statement and column and from the held
 * StoredValue. NULL and numbers below the limit come back as the amount. Anything else, text
 * spelling a number included, must throw StoredAmountRefused carrying the fault, the column and
 * the value as written.
 */
#include "common/stored_amount.h"

#include "platform/db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// One stored value as SQLite holds it, read back through a statement.
struct Case {
    const char* label;
    const char* sql;  // the value, as an SQL expression
    // This is the expected result when fault is empty, with std::nullopt for the NULL case.
    std::optional<double> amount;
    std::optional<common::StoredAmountFault> fault;
    // The refused value as the exception shows it: 1e300 written out as 1 and 300 zeros, text
    // quoted, a blob in X'..' form.
    std::string figure;
};

TEST(StoredAmount, ANumberWithinTheLimitIsReadAnythingElseIsRefusedAndNamedAsItStands)
{
    const Case cases[] = {
        {"integer", "12", 12.0, {}, ""},
        {"real", "12.345", 12.345, {}, ""},
        {"negative", "-0.5", -0.5, {}, ""},
        {"largest amount", "9999999999999.99", 9999999999999.99, {}, ""},
        {"null", "NULL", std::nullopt, {}, ""},
        {"text spelling a number", "'12.5'", {}, common::StoredAmountFault::NotNumber, "'12.5'"},
        {"text", "'12abc'", {}, common::StoredAmountFault::NotNumber, "'12abc'"},
        {"comma", "'12,5'", {}, common::StoredAmountFault::NotNumber, "'12,5'"},
        {"code page text", "CAST(X'50BA' AS TEXT)", {}, common::StoredAmountFault::NotNumber,
         "'P\u015F'"},
        {"blob", "X'3132'", {}, common::StoredAmountFault::NotNumber, "X'3132'"},
        {"positive infinity", "9e999", {}, common::StoredAmountFault::PastLimit, "inf"},
        {"negative infinity", "-9e999", {}, common::StoredAmountFault::PastLimit, "-inf"},
        {"1e300", "1e300", {}, common::StoredAmountFault::PastLimit, "1" + std::string(300, '0')},
        {"the limit", "10000000000000", {}, common::StoredAmountFault::PastLimit, "10000000000000"},
        {"past the limit", "-12345678901234.5", {}, common::StoredAmountFault::PastLimit,
         "-12345678901234.5"},
    };
    QTemporaryDir dir;
    auto db = platform::Database::create(dir.filePath(QStringLiteral("t.db")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The value sits in column 1 after a constant, so the column a refusal reports is checked
        // against a non-zero index.
        platform::Statement st = db->prepare(QStringLiteral("SELECT 0, %1").arg(QLatin1String(c.sql)));
        ASSERT_TRUE(st.step());
        const platform::StoredValue held = st.stored(1);
        if (!c.fault) {
            EXPECT_EQ(common::StoredAmount(st, 1), c.amount);
            EXPECT_EQ(common::StoredAmount(held), c.amount);
            continue;
        }
        // Form 0 reads through the statement and form 1 through the held copy, and each must
        // refuse the same way.
        for (int form = 0; form < 2; ++form) {
            try {
                if (form == 0)
                    common::StoredAmount(st, 1);
                else
                    common::StoredAmount(held, 1);
                ADD_FAILURE() << "read as an amount";
            } catch (const common::StoredAmountRefused& e) {
                EXPECT_EQ(e.fault, *c.fault);
                EXPECT_EQ(e.column, 1);
                EXPECT_EQ(e.figure.toStdString(), c.figure);
            }
        }
    }
}

}  // namespace
