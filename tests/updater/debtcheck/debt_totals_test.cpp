// Document totals, the matching against debt rows and the report text of the debt check.
#include "../fixtures.h"

#include "common/schema_products.h"
#include "updater/debtcheck/debt_check.h"

#include <QLocale>
#include <gtest/gtest.h>

using updater::ScratchRow;
using platform::storedVariant;

namespace {

// A scratch value as SQLite stores a bound one: a whole number, a double, a text or a null.
platform::StoredValue stored(const QVariant& v)
{
    // Starts from a default-constructed value, which is what an invalid or null variant is
    // returned as.
    platform::StoredValue out;
    if (!v.isValid() || v.isNull())
        return out;
    // Both Int and LongLong become Integer, so `qint64(57)` and a plain `int` compare as the same
    // whole number in the scratch rows.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        out.storage = platform::StorageClass::Integer;
        out.integer = v.toLongLong();
    } else if (v.typeId() == QMetaType::Double) {
        out.storage = platform::StorageClass::Real;
        out.real = v.toDouble();
    } else {
        // Everything else goes through `storedText`, including the QString that a string literal
        // becomes.
        out = platform::storedText(v.toString());
    }
    return out;
}

// A fresh product database in its own temporary folder, built from the schema that matches the
// configuration.
struct Product {
    // Declared before `path`, so the folder exists when the constructor body asks it for the file
    // name.
    testsupport::TempWorkdir dir{false};
    const updater::DebtCheckConfig& config;
    QString path;
    explicit Product(const updater::DebtCheckConfig& c) : config(c)
    {
        path = dir.file(c.databaseFile);
        // The schema is chosen by comparing addresses, so any configuration other than
        // `CommercialDebtCheck()` gets the enterprise schema.
        common::CreateDatabaseFile(&c == &updater::CommercialDebtCheck() ? common::CommercialSchema()
                                                                         : common::EnterpriseSchema(),
                                   path);
    }
    // Opens the file anew for each statement, so no connection stays open between calls or while
    // `purchases()` and `sales()` read.
    void exec(const QString& sql) const { platform::Database::open(path)->exec(sql); }
    QVector<ScratchRow> purchases() const
    {
        auto db = platform::Database::open(path);
        return updater::PurchaseDocuments(*db, config);
    }
    QVector<ScratchRow> sales() const
    {
        auto db = platform::Database::open(path);
        return updater::SaleDocuments(*db, config);
    }
};

// "number:total" of each document.
QStringList summary(const QVector<ScratchRow>& docs)
{
    // The shortest round-trip form prints whole totals without decimals ("2") and 120.9 as
    // "120.9", which is why the expectations can be written as short texts.
    QStringList out;
    for (const ScratchRow& d : docs)
        out << storedVariant(d.numari1).toString() + ":" +
                   QString::number(storedVariant(d.numard1).toDouble(), 'g', QLocale::FloatingPointShortest);
    return out;
}

// NIR / INTRARI lines: number, quantity, unit price, VAT, invoice (null when "~", an SQL
// expression when it begins with "CAST(").
struct Line {
    // Each field is pasted into the INSERT as SQL text, so "NULL" as a price stores an SQL null.
    const char* number;
    const char* cant;
    const char* price;
    const char* vat;
    const char* invoice;
};

struct PurchaseCase {
    const char* name;
    std::vector<Line> lines;
    // With the commercial configuration the lines go into NIR, as the table name in the
    // single-document test shows.
    QStringList commercial;  // documents found with the commercial configuration
    QStringList enterprise;  // the same lines in INTRARI
};

class PurchaseTotals : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(PurchaseTotals, DocumentsAndTotals)
{
    const PurchaseCase& c = GetParam();
    // Each configuration gets its own Product, so the two passes share no rows.
    for (bool commercial : {true, false}) {
        Product p(commercial ? updater::CommercialDebtCheck() : updater::EnterpriseDebtCheck());
        // The running index gives line n the date 2007-03-0n and supplier FURn; being one digit,
        // it stays a valid date only up to nine lines, and the largest case has eight.
        int i = 0;
        for (const Line& l : c.lines) {
            const QString given = QString::fromUtf8(l.invoice);
            // Plain invoice texts are quoted without escaping, so a case's invoice must hold no
            // apostrophe.
            const QString inv = given == "~"                ? QStringLiteral("NULL")
                                : given.startsWith("CAST(") ? given
                                                            : QString("'%1'").arg(given);
            // The first `arg` fills %1 to %3, the next fills every %4 with the index, and the last
            // fills %5 to %8.
            p.exec(QString("INSERT INTO \"%1\" (\"%2\", DAT, FUR, NFAC, CANT, PACHI, TVA) VALUES "
                           "(%3, '2007-03-0%4', 'FUR%4', %5, %6, %7, %8)")
                       .arg(p.config.purchaseTable, p.config.numberField, l.number)
                       .arg(++i)
                       .arg(inv, l.cant, l.price, l.vat));
        }
        EXPECT_EQ(summary(p.purchases()), commercial ? c.commercial : c.enterprise)
            << c.name << (commercial ? " (ZUMP)" : " (TIRBALONE)");
    }
}

// Worked total for "two lines": 4 × 2.5 × 1.19 + 1 × 100 × 1.09 = 11.9 + 109 = 120.9, so a line
// adds quantity × price × (1 + VAT/100).
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseTotals,
    ::testing::Values(
        PurchaseCase{"empty", {}, {}, {}},
        PurchaseCase{"two lines", {{"1", "4", "2.5", "19", "F1"}, {"1", "1", "100", "9", "F1"}},
                     {"1:120.9"}, {"1:120.9"}},
        PurchaseCase{"normalised sum",
                     {{"3", "1", "0.1", "0", "F"}, {"3", "1", "0.2", "0", "F"}},
                     {"3:0.3"}, {"3:0.3"}},
        PurchaseCase{"runs", {{"7", "1", "1", "0", "A"}, {"7", "1", "1", "0", "A"},
                              {"8", "1", "2", "0", "B"}, {"7", "1", "3", "0", "A"}},
                     {"7:2", "8:2", "7:3"}, {"7:2", "8:2", "7:3"}},
        PurchaseCase{"zero joins the next", {{"5", "1", "1", "0", "A"}, {"0", "1", "1", "0", "B"},
                                             {"6", "1", "1", "0", "B"}, {"6", "1", "1", "0", "B"}},
                     {"5:1", "6:3"}, {"5:1", "6:3"}},
        PurchaseCase{"zero and negative totals", {{"1", "1", "0", "0", "A"}, {"2", "-1", "5", "0", "B"},
                                                  {"3", "-1", "5", "0", "C"}},
                     {"1:0", "2:-5"}, {"1:0", "2:-5"}},
        PurchaseCase{"transfer texts", {{"1", "1", "1", "0", "TRANSFER"}, {"1", "1", "1", "0", " TRANSFER "},
                                        {"2", "1", "1", "0", "Transfer"}, {"3", "1", "1", "0", "TRANSFER"},
                                        {"3", "1", "1", "0", "F3"}, {"4", "1", "1", "0", "REEVALUARE"},
                                        {"5", "1", "1", "0", "~"}, {"6", "1", "1", "0", "F6"}},
                     {"2:1", "3:2", "6:1"}, {"1:2", "2:1", "3:2", "4:1", "5:1", "6:1"}},
        // A leading U+FEFF is no character of an invoice: the invoice reads TRANSFER.
        PurchaseCase{"transfer led by U+FEFF", {{"1", "1", "1", "0", "CAST(x'EFBBBF5452414E53464552' AS TEXT)"}, {"2", "1", "1", "0", "F2"}},
                     {"2:1"}, {"1:1", "2:1"}},
        PurchaseCase{"null price ends the pass", {{"1", "1", "1", "0", "A"}, {"2", "1", "2", "0", "B"},
                                                  {"3", "1", "NULL", "0", "C"}, {"4", "1", "4", "0", "D"}},
                     {"1:1", "2:2"}, {"1:1", "2:2"}},
        // Document numbers are held in 64 bits: a number above 32767 is a document like any other.
        PurchaseCase{"large document number", {{"1", "1", "1", "0", "A"}, {"40000", "1", "2", "0", "B"},
                                               {"3", "1", "3", "0", "C"}},
                     {"1:1", "40000:2", "3:3"}, {"1:1", "40000:2", "3:3"}}));

TEST(PurchaseTotals, RowTakesTheLastLineOfItsDocument)
{
    Product p(updater::CommercialDebtCheck());
    // Both lines share document 57: the row takes the date, supplier and invoice of the second
    // line, and the total 11.9 + 109 = 120.9 of both.
    p.exec("INSERT INTO NIR (NNIR, DAT, FUR, NFAC, CANT, PACHI, TVA) VALUES "
           "(57, '2007-03-01', 'A', 'F1', 4, 2.5, 19), (57, '2007-03-05', 'ALFA SRL', 'F-102', 1, 100, 9)");
    const auto docs = p.purchases();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(storedVariant(docs[0].data1).toString(), "2007-03-05");
    EXPECT_EQ(storedVariant(docs[0].text1).toString(), "ALFA SRL");
    EXPECT_EQ(storedVariant(docs[0].text2).toString(), "F-102");
    EXPECT_EQ(storedVariant(docs[0].text3).toString(), "NIR");
    EXPECT_EQ(storedVariant(docs[0].numari1).toLongLong(), 57);
    EXPECT_EQ(storedVariant(docs[0].numard1).toDouble(), 120.9);
}

TEST(SaleTotals, PriceWithVatInCommercialAndNetInEnterprise)
{
    Product zump(updater::CommercialDebtCheck());
    // In NIRIES the price already holds VAT: document 7 is 1 × 11.90 + 2 × 5.95 = 23.8. The
    // expected 29.99 for document 9 is 3 × 8.40 × 1.19 = 29.988 at cents, 8.40 being 10.00 without
    // its 19%.
    zump.exec("INSERT INTO NIRIES (NNIR, DAT, CLIENT, NFAC, CANT, PVINZ, TVA) VALUES "
              "(7, '2007-01-01', 'C1', 'TRANSFER', 1, 11.90, 19), (7, '2007-01-02', 'C2', 'TRANSFER', 2, 5.95, 19),"
              "(8, '2007-01-03', 'C3', 'F8', 1, 23.80, 19), (9, '2007-01-04', 'C4', 'F9', 3, 10.00, 19)");
    const auto docs = zump.sales();
    EXPECT_EQ(summary(docs), (QStringList{"7:23.8", "8:23.8", "9:29.99"}));
    ASSERT_EQ(docs.size(), 3);
    // The client also comes from the document's last line.
    EXPECT_EQ(storedVariant(docs[0].text1).toString(), "C2");
    EXPECT_EQ(storedVariant(docs[0].text3).toString(), "NIRIES");

    Product tirb(updater::EnterpriseDebtCheck());
    // IESIRI prices are net, so document 4 gives the same 3 × 8.40 × 1.19 as document 9 above.
    tirb.exec("INSERT INTO IESIRI (NRINIE, DAT, CLIENT, NFAC, CANT, PVANZ, TVA) VALUES "
              "(4, '2007-01-01', 'C', 'F', 3, 8.40, 19), (5, '2007-01-01', 'C', 'F', 1, 0, 19)");
    const auto tdocs = tirb.sales();
    EXPECT_EQ(summary(tdocs), QStringList{"4:29.99"});  // the last document, total 0, gets no row
    ASSERT_EQ(tdocs.size(), 1);
    EXPECT_EQ(storedVariant(tdocs[0].text3).toString(), "IESIRI");
}

// Fields go in the order date, party, invoice, tag, number, total, with the date and party fixed,
// since matching looks only at the last four.
ScratchRow doc(const char* tag, const QVariant& invoice, qint64 number, double total)
{
    return {stored(QStringLiteral("2007-03-05")), stored(QStringLiteral("P")), stored(invoice),
            stored(QString::fromLatin1(tag)), stored(number), stored(total)};
}

TEST(Matching, OnlyAnUnpaidRowForTheWholeTotalInTheRightTableMatches)
{
    Product p(updater::CommercialDebtCheck());
    p.exec("INSERT INTO DATORII (NRFAC, NRNIR, TOTPL, REST) VALUES "
           "('F1', 1, 100, 100),"        // matches document 1
           "('F2', 2, 100, 40),"         // paid in part
           "('F3', 3, 100.01, 100.01),"  // differs by 0.01
           "('F5', 99, 10, 10),"         // other document number
           "('12''3', 6, 7.5, 7.5),"     // apostrophe in the invoice number
           "('f7', 7, 19.5, 19.5),"      // invoice number in other letter case
           "('X', 8, 1, 1), ('F8', 8, 5, 5),"  // the second row of document 8 matches
           // a stored sum whose 15-digit form is the document total
           "('F9', 9, 0.1 + 0.2, 0.1 + 0.2)");
    p.exec("INSERT INTO INCASARI (NRFAC, NRNIR, TOTPL, REST) VALUES ('S1', 1, 50, 50), ('F4', 4, 9, 9)");
    // Matched and so missing from the result: F1, " NIR " F5 (the tag is trimmed), 12'3, " F7 "
    // against f7 (the invoice is trimmed and its case ignored), the second row of 8, NIRIES S1
    // found in INCASARI, and F9 at 0.3.
    const QVector<ScratchRow> rows = {
        doc("NIR", "F1", 1, 100),   doc("NIR", "F2", 2, 100),  doc("NIR", "F3", 3, 100),
        doc("NIR", "F4", 4, 9),     doc("NIRIES", "F1", 1, 100), doc(" NIR ", "F5", 99, 10),
        doc("nir", "F1", 1, 100),   doc("NIR", "12'3", 6, 7.5), doc("NIR", " F7 ", 7, 19.5),
        doc("NIR", "F8", 8, 5),     doc("NIRIES", "S1", 1, 50), doc("OTHER", "F1", 1, 100),
        doc("NIR", "F9", 9, 0.3)};
    auto db = platform::Database::open(p.path);
    const auto left = updater::UnmatchedDocuments(*db, p.config, rows);
    QStringList out;
    for (const ScratchRow& r : left)
        out << storedVariant(r.text3).toString() + "/" + storedVariant(r.text2).toString();
    // Left over: F2 is paid in part, F3 is off by 0.01, F4 sits only in the sale table, NIRIES F1
    // has no INCASARI row, and the tags "nir" and OTHER are recognised by neither table.
    EXPECT_EQ(out, (QStringList{"NIR/F2", "NIR/F3", "NIR/F4", "NIRIES/F1", "nir/F1", "OTHER/F1"}));
}

TEST(Matching, TextAmountsAreReadByTheirLeadingNumberAndMissingTablesMatchNothing)
{
    Product p(updater::EnterpriseDebtCheck());
    // Stored around the column kinds, as an older file may hold them.
    p.exec("INSERT INTO DATORII (NRFAC, NRNIR, TOTPL, REST) VALUES ('A', 1, CAST('120.9' AS TEXT), '120.9 lei')");
    p.exec("DROP TABLE INCASARI");
    auto db = platform::Database::open(p.path);
    // The INTRARI document matches the text amounts; the IESIRI one finds no INCASARI table, so it
    // is unmatched rather than an error.
    const auto left = updater::UnmatchedDocuments(
        *db, p.config, {doc("INTRARI", "A", 1, 120.9), doc("IESIRI", "A", 1, 120.9)});
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(storedVariant(left[0].text3).toString(), "IESIRI");
}

TEST(Report, BytesOfBothTables)
{
    // Expectations below: party and invoice are trimmed, dates become DD-MM-YYYY, totals get two
    // decimals, a null invoice prints "Null", and the "nir" row is in neither table.
    QVector<ScratchRow> rows = {
        {stored("2007-03-05"), stored("  ALFA SRL "), stored(" F-102"), stored(" NIR "),
         stored(qint64(57)), stored(1234.5)},
        {stored("2007-01-02"), stored("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), stored(QVariant()), stored("NIRIES"),
         stored(qint64(8)), stored(0.0)},
        {stored("2007-01-02"), stored("X"), stored("F"), stored("nir"), stored(qint64(1)),
         stored(1.0)},
    };
    // Every line ends in CRLF; the 26-letter party exceeds the 25-character FIRMA cell, so it gets
    // a line of its own and the rest follows after 26 blanks.
    const QString rule(74, '=');
    const QString sep = "|" + QString(72, '-') + "|";
    const QString expectedZump =
        " In urma verificarii au fost constatate urmatoarele neconcordante:\r\n"
        "CREDITE\r\n" + rule + "\r\n"
        "|         FIRMA           | FACTURA  |  DATA    |TOTAL FACTURA|NR.INTRARE|\r\n" + rule + "\r\n"
        "|ALFA SRL                 |F-102     |05-03-2007|1234.50      |57        |\r\n" + sep + "\r\n"
        "\r\n"
        "CREANTE\r\n" + rule + "\r\n"
        "|         FIRMA           | NR. DOC  |  DATA    |    TOTAL    |NR.INTRARE|\r\n" + rule + "\r\n"
        "|ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n"
        "                          |Null      |02-01-2007|0.00         |8         |\r\n" + sep + "\r\n";
    EXPECT_EQ(updater::DebtReportText(updater::CommercialDebtCheck(), rows), expectedZump);

    // The enterprise report lists its own tags, under the invoice header in both tables.
    rows[0].text3 = platform::storedText("INTRARI");
    rows.removeAt(1);
    const QString expectedTirb =
        " In urma verificarii au fost constatate urmatoarele neconcordante:\r\n"
        "CREDITE\r\n" + rule + "\r\n"
        "|         FIRMA           | FACTURA  |  DATA    |TOTAL FACTURA|NR.INTRARE|\r\n" + rule + "\r\n"
        "|ALFA SRL                 |F-102     |05-03-2007|1234.50      |57        |\r\n" + sep + "\r\n"
        "\r\n"
        "CREANTE\r\n" + rule + "\r\n"
        "|         FIRMA           | FACTURA  |  DATA    |TOTAL FACTURA|NR.INTRARE|\r\n" + rule + "\r\n";
    EXPECT_EQ(updater::DebtReportText(updater::EnterpriseDebtCheck(), rows), expectedTirb);
}

}  // namespace
