// The check over a whole product database (RAPOARTE rewritten) and the rebuild of the
// debt rows of the reported documents, in both configurations.
#include "../fixtures.h"

#include "common/schema_products.h"
#include "support/faults.h"
#include "updater/debtcheck/debt_check.h"

#include <gtest/gtest.h>

namespace {


const updater::DebtCheckConfig& configOf(bool commercial)
{
    return commercial ? updater::CommercialDebtCheck() : updater::EnterpriseDebtCheck();
}

QString makeProduct(const testsupport::TempWorkdir& dir, bool commercial)
{
    const QString path = dir.file(configOf(commercial).databaseFile);
    common::CreateDatabaseFile(commercial ? common::CommercialSchema() : common::EnterpriseSchema(),
                               path);
    return path;
}

// Lines of the configuration's purchase table; each value group is (number, date,
// supplier, invoice, quantity, price, VAT).
void addPurchaseLines(platform::Database& db, const updater::DebtCheckConfig& c, const char* values)
{
    db.exec(QString("INSERT INTO \"%1\" (\"%2\", DAT, FUR, NFAC, CANT, PACHI, TVA) VALUES %3")
                .arg(c.purchaseTable, c.numberField, QString::fromUtf8(values)));
}

// Lines of the configuration's sale table; each value group is (number, date, client,
// invoice, quantity, price, VAT).
void addSaleLines(platform::Database& db, const updater::DebtCheckConfig& c, const char* values)
{
    db.exec(QString("INSERT INTO \"%1\" (\"%2\", DAT, CLIENT, NFAC, CANT, \"%3\", TVA) VALUES %4")
                .arg(c.saleTable, c.numberField, c.salePriceField, QString::fromUtf8(values)));
}

class DebtRebuild : public ::testing::TestWithParam<bool> {};

TEST_P(DebtRebuild, CheckRewritesScratchTableWithUnmatchedDocuments)
{
    const bool commercial = GetParam();
    const auto& c = configOf(commercial);
    testsupport::TempWorkdir dir(false);
    const QString path = makeProduct(dir, commercial);
    updatertest::exec(path, {"INSERT INTO RAPOARTE (TEXT3) VALUES ('old'), ('old')"});
    auto db = platform::Database::open(path);
    addPurchaseLines(*db, c,
                     "(1, '2007-03-01', 'ALFA', 'F1', 1, 100, 19), (2, '2007-03-02', 'BETA', 'F2', 1, 10, 0)");
    addSaleLines(*db, c, "(5, '2007-04-01', 'GAMA', 'S5', 1, 50, 0)");
    db->exec("INSERT INTO DATORII (NRFAC, NRNIR, TOTPL, REST) VALUES ('F1', 1, 119, 119), ('F2', 2, 10, 0)");
    db.reset();

    const auto left = updater::VerifyDebts(dir.path(), c);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(updatertest::rows(path, "RAPOARTE", "DATA1, TEXT1, TEXT2, TEXT3, NUMARI1, NUMARD1"),
              (QStringList{"2007-03-02|BETA|F2|" + c.purchaseTag + "|2|10.0",
                           "2007-04-01|GAMA|S5|" + c.saleTag + "|5|50.0"}));
}

TEST_P(DebtRebuild, CorrectionReplacesTheRowsOfListedDocumentsOnly)
{
    const bool commercial = GetParam();
    const auto& c = configOf(commercial);
    testsupport::TempWorkdir dir(false);
    const QString path = makeProduct(dir, commercial);
    const QString p = c.purchaseTag, s = c.saleTag;
    updatertest::exec(path, {});
    auto db = platform::Database::open(path);
    db->exec(QString("INSERT INTO RAPOARTE (DATA1, TEXT1, TEXT2, TEXT3, NUMARI1, NUMARD1) VALUES "
                     "('2007-03-05', ' ALFA ', ' F12 ', ' %1 ', 57, 120.9),"
                     "('2007-03-06', 'ALFA', 'F12', '%1', 57, 10),"       // listed twice
                     "('2007-03-07', 'BETA', '12''3', '%1', 8, 3),"       // apostrophe, no rows of its own
                     "('2007-03-08', 'GAMA', 'F12', '%2', 57, 44),"       // sale with the same keys
                     "('2007-03-09', 'X', 'F12', '%3', 57, 1)")           // another tag: ignored
                 .arg(p, s, p.toLower()));
    db->exec("INSERT INTO DATORII (DA, NRFAC, NRNIR, FUR, TOTPL, REST, PLATIT) VALUES "
             "('2007-01-01', 'F12', 57, 'A', 120.9, 120.9, 0), ('2007-01-02', 'f12', 57, 'A', 120.9, 20, 100.9),"
             "('2007-01-03', 'F12', 57, 'A', 120.9, 0, 20), ('2007-01-04', 'F12', 58, 'A', 5, 5, 0),"
             "('2007-01-05', 'F13', 57, 'A', 6, 6, 0)");
    db->exec("INSERT INTO INCASARI (DA, NRFAC, NRNIR, CLIENT, TOTPL, REST, PLATIT) VALUES "
             "('2007-01-01', 'F12', 57, 'C', 44, 4, 40), ('2007-01-02', 'F12', 56, 'C', 1, 1, 0)");
    db.reset();

    updater::CorrectDebts(dir.path(), c);

    const QString cols = "DA, NRFAC, NRNIR, FUR, TOTPL, REST, PLATIT, TPLAT, CHITV";
    EXPECT_EQ(updatertest::rows(path, "DATORII", cols),
              (QStringList{"2007-01-04|F12|58|A|5.0|5.0|0.0|~|~", "2007-01-05|F13|57|A|6.0|6.0|0.0|~|~",
                           "2007-03-05|F12|57| ALFA |120.9|120.9|0.0| | ",
                           "2007-03-06|F12|57|ALFA|10.0|10.0|0.0| | ",
                           "2007-03-07|12'3|8|BETA|3.0|3.0|0.0| | "}));
    const QString incCols = QString("DA, NRFAC, NRNIR, CLIENT, TOTPL, REST, PLATIT, TPLAT, CHITV") +
                            (commercial ? "" : ", AGENT");
    EXPECT_EQ(updatertest::rows(path, "INCASARI", incCols),
              (QStringList{QString("2007-01-02|F12|56|C|1.0|1.0|0.0|~|~") + (commercial ? "" : "|~"),
                           QString("2007-03-08|F12|57|GAMA|44.0|44.0|0.0| | ") + (commercial ? "" : "|_")}));
    EXPECT_EQ(updatertest::rows(path, "RAPOARTE", "TEXT3").size(), 5);  // left as it was
}

// The date, the party and the invoice number go from the document lines into RAPOARTE and
// from there into the rebuilt debt rows as they are stored: a party of another code page, a
// leading U+FEFF; only the blanks around the invoice number go, as the correction trims it.
TEST_P(DebtRebuild, ValuesMoveAsStoredFromTheLinesToTheRebuiltRows)
{
    const bool commercial = GetParam();
    const auto& c = configOf(commercial);
    testsupport::TempWorkdir dir(false);
    const QString path = makeProduct(dir, commercial);
    auto db = platform::Database::open(path);
    // Supplier "ALFAº" in Windows-1250; invoice U+FEFF "F3" and two blanks; client U+FEFF "CLIENT".
    addPurchaseLines(*db, c,
                     "(3, '2007-03-01', CAST(x'414C4641BA' AS TEXT), CAST(x'EFBBBF46332020' AS TEXT), 1, 100, 0)");
    addSaleLines(*db, c, "(6, '2007-04-01', CAST(x'EFBBBF434C49454E54' AS TEXT), 'S6', 1, 50, 0)");
    // Paid in part: the document is listed, and the correction replaces this row.
    db->exec("INSERT INTO DATORII (DA, NRFAC, NRNIR, FUR, TOTPL, REST) VALUES "
             "('2007-03-02', CAST(x'EFBBBF4633' AS TEXT), 3, 'A', 100, 40)");
    db.reset();

    ASSERT_EQ(updater::VerifyDebts(dir.path(), c).size(), 2);
    auto stored = [](const char* column) {
        return QString("typeof(%1) || ':' || hex(%1)").arg(column);
    };
    EXPECT_EQ(updatertest::rows(path, "RAPOARTE",
                                QStringList{stored("DATA1"), stored("TEXT1"), stored("TEXT2"), "TEXT3", "NUMARI1"}
                                    .join(", ")),
              (QStringList{"text:323030372D30332D3031|text:414C4641BA|text:EFBBBF46332020|" +
                               c.purchaseTag + "|3",
                           "text:323030372D30342D3031|text:EFBBBF434C49454E54|text:5336|" + c.saleTag + "|6"}));

    updater::CorrectDebts(dir.path(), c);
    EXPECT_EQ(updatertest::rows(path, "DATORII",
                                QStringList{stored("DA"), stored("FUR"), stored("NRFAC"), "NRNIR", "TOTPL", "REST"}
                                    .join(", ")),
              QStringList{"text:323030372D30332D3031|text:414C4641BA|text:EFBBBF4633|3|100.0|100.0"});
    EXPECT_EQ(updatertest::rows(path, "INCASARI",
                                QStringList{stored("DA"), stored("CLIENT"), stored("NRFAC"), "NRNIR", "TOTPL", "REST"}
                                    .join(", ")),
              QStringList{"text:323030372D30342D3031|text:EFBBBF434C49454E54|text:5336|6|50.0|50.0"});
}

TEST_P(DebtRebuild, FailedCorrectionChangesNothing)
{
    const bool commercial = GetParam();
    const auto& c = configOf(commercial);
    testsupport::TempWorkdir dir(false);
    const QString path = makeProduct(dir, commercial);
    updatertest::exec(path, {"INSERT INTO DATORII (NRFAC, NRNIR, TOTPL, REST) VALUES ('F1', 1, 9, 0)",
                             "DROP TABLE INCASARI"});
    updatertest::exec(path, {QString("INSERT INTO RAPOARTE (TEXT2, TEXT3, NUMARI1, NUMARD1) VALUES "
                                     "('F1', '%1', 1, 9), ('S', '%2', 2, 3)")
                                 .arg(c.purchaseTag, c.saleTag)
                                 .toUtf8()
                                 .constData()});
    EXPECT_THROW(updater::CorrectDebts(dir.path(), c), platform::DbError);
    EXPECT_EQ(updatertest::rows(path, "DATORII", "NRFAC, REST"), QStringList{"F1|0.0"});
}

// A document or debt table that cannot be read is a failure of the check, never a table
// without rows: reported as unmatched, paid documents would have their payments undone by
// the correction. RAPOARTE keeps the last check's rows.
TEST_P(DebtRebuild, UnreadableTableIsAFailureNotAMismatch)
{
    const bool commercial = GetParam();
    const auto& c = configOf(commercial);
    auto fill = [&](const QString& path) {
        updatertest::exec(path, {"INSERT INTO RAPOARTE (TEXT3) VALUES ('old')"});
        auto db = platform::Database::open(path);
        addPurchaseLines(*db, c, "(1, '2007-03-01', 'ALFA', 'F1', 1, 100, 0)");
        addSaleLines(*db, c, "(5, '2007-04-01', 'GAMA', 'S5', 1, 50, 0)");
        db->exec("INSERT INTO DATORII (NRFAC, NRNIR, TOTPL, REST) VALUES ('F1', 1, 100, 100)");
        db->exec("INSERT INTO INCASARI (NRFAC, NRNIR, TOTPL, REST) VALUES ('S5', 5, 50, 50)");
    };
    for (const QString& table : {c.purchaseTable, c.saleTable, QString("DATORII"), QString("INCASARI")}) {
        SCOPED_TRACE(table.toStdString());
        testsupport::TempWorkdir dir(false);
        const QString path = makeProduct(dir, commercial);
        fill(path);
        EXPECT_TRUE(updater::VerifyDebts(dir.path(), c).isEmpty());  // every document matched
        updatertest::exec(path, {"DELETE FROM RAPOARTE", "INSERT INTO RAPOARTE (TEXT3) VALUES ('old')"});
        testsupport::damageTable(path, table);
        EXPECT_THROW(updater::VerifyDebts(dir.path(), c), platform::DbError);
        EXPECT_EQ(updatertest::rows(path, "RAPOARTE", "TEXT3"), QStringList{"old"});
    }

    // A debt table held by another program while it is searched.
    testsupport::TempWorkdir dir(false);
    const QString path = makeProduct(dir, commercial);
    fill(path);
    testsupport::ShortBusyTimeout shortWait(100);
    auto db = platform::Database::open(path);
    const QVector<updater::ScratchRow> docs = updater::PurchaseDocuments(*db, c);
    ASSERT_EQ(docs.size(), 1);
    testsupport::ExclusiveHold hold(path);
    EXPECT_THROW(updater::UnmatchedDocuments(*db, c, docs), platform::DbError);
}

INSTANTIATE_TEST_SUITE_P(Configs, DebtRebuild, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ZUMP" : "TIRBALONE"; });

}  // namespace
