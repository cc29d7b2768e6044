// The check of supplier debts and client receivables of a product database against its
// purchase and sale documents, and the rebuild of the debt rows of the documents that a
// check reported. One procedure, one configuration for each database (the
// commercial-management ZUMP.MDB and the enterprise-management TIRBALONE.MDB).
#pragma once

#include "platform/db_stored.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace platform {
class Database;
}

namespace updater {

struct DebtCheckConfig {
    QString databaseFile;    // in the working folder, name matched without regard to case
    QString purchaseTable;   // purchase document lines
    QString saleTable;       // sale document lines
    QString numberField;     // document-number field of both line tables
    QString salePriceField;  // unit price of a sale line
    bool salePriceHasVat;    // sale price includes VAT (net = price * 100 / (VAT + 100))
    bool skipTransfers;      // purchase documents invoiced "TRANSFER"/"REEVALUARE" or null are left out
    QString purchaseTag;     // RAPOARTE.TEXT3 of a purchase document
    QString saleTag;         // RAPOARTE.TEXT3 of a sale document
    bool documentHeaderForSales;  // the sales table of the report has the document header
    bool receivableAgent;    // a rebuilt INCASARI row carries AGENT "_"
    QString title;           // title of the check's message boxes
};

const DebtCheckConfig& CommercialDebtCheck();  // ZUMP.MDB
const DebtCheckConfig& EnterpriseDebtCheck();  // TIRBALONE.MDB

// One row of the scratch table RAPOARTE: one document. The values taken from the document
// lines are held as the lines store them, storage class and bytes (a null stays null, a
// text of another code page keeps its bytes), and move so into RAPOARTE and from there
// into the rebuilt debt rows.
struct ScratchRow {
    platform::StoredValue data1;    // document date
    platform::StoredValue text1;    // supplier or client
    platform::StoredValue text2;    // invoice number
    platform::StoredValue text3;    // document tag
    platform::StoredValue numari1;  // document number
    platform::StoredValue numard1;  // document total
};

// The documents of one line table, in the order their last lines appear, each with its
// total with VAT. Lines with the same document number standing next to each other make
// one document; a line numbered 0 joins the document that follows it. A line whose
// number or amounts are missing or not numbers ends the walk: the documents finished
// before it are kept. A missing table (or field) gives none; a table that cannot be
// read throws platform::DbError.
QVector<ScratchRow> PurchaseDocuments(platform::Database& db, const DebtCheckConfig& config);
QVector<ScratchRow> SaleDocuments(platform::Database& db, const DebtCheckConfig& config);

// The documents of `rows` that no row of DATORII (purchase tag) or INCASARI (sale tag)
// matches: the same invoice by its characters (text or blob, either encoding, its outer
// blanks and a leading U+FEFF left out in whichever order they stand, letter case ignored,
// ş ţ as ș ț; a null invoice as an empty one) and the same document number as a number (a
// text by the number it spells, read the same way),
// with the document's total both as TOTPL and as REST. Rows with another tag stay. A debt
// table that is missing leaves its documents unmatched; one that cannot be read throws
// platform::DbError.
QVector<ScratchRow> UnmatchedDocuments(platform::Database& db, const DebtCheckConfig& config,
                                       const QVector<ScratchRow>& rows);

// The whole check on the database: totals, matching, and RAPOARTE rewritten with the
// documents left, in one transaction. Returns those documents. Throws
// platform::DbError when the database cannot be opened or read, or RAPOARTE written (then
// RAPOARTE is unchanged).
QVector<ScratchRow> VerifyDebts(const QString& workingFolder, const DebtCheckConfig& config);

// The debt report (the text of TIPAR.TXT, lines ending with CR LF) of the rows.
QString DebtReportText(const DebtCheckConfig& config, const QVector<ScratchRow>& rows);

// Text shown in the report box when the check left no document.
inline constexpr const char* kNothingFound = "NU au fost constatate creante sau credite pierdute";

// Replaces the DATORII rows of every purchase document of RAPOARTE and the INCASARI rows
// of every sale document (the rows of its invoice and document number, as the check reads
// them) by one row that shows the whole total as still owed; all in one transaction. Throws platform::DbError (then nothing has changed).
void CorrectDebts(const QString& workingFolder, const DebtCheckConfig& config);

}  // namespace updater
