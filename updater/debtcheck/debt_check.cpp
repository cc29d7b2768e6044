#include "updater/debtcheck/debt_check.h"

#include "common/fields.h"
#include "common/money.h"
#include "common/printfile.h"
#include "common/stored_amount.h"
#include "platform/db.h"
#include "platform/file_names.h"

#include <QDate>
#include <QSet>
#include <algorithm>

namespace updater {

namespace {

using platform::quoteIdentifier;
using platform::StorageClass;
using platform::StoredValue;

using common::trimBlanks;

// A stored value used as a number: false for null and for text that is no number.
bool numberOf(const StoredValue& stored, double& out)
{
    return common::StoredValueAsNumber(platform::storedVariant(stored), out);
}

bool numberOf(const platform::Statement& st, int col, double& out)
{
    return common::StoredValueAsNumber(st.value(col), out);
}

// The number of an invoice as a person reads it: its characters as a stored text is read
// (text or blob alike), through common::trimBlanksAndMark, as a stored number is read: its
// outer blanks and a leading U+FEFF, which no reader shows, left out in whichever order they
// stand, so that the row a correction writes (the invoice without its outer blanks) reads as
// its line. A null QString for a null.
QString invoiceText(const StoredValue& stored)
{
    const QString text = common::StoredValueText(stored);
    if (text.isNull())
        return text;
    return common::trimBlanksAndMark(text).toString();
}

// The key that tells invoices apart: the invoice's characters (invoiceText), the cedilla
// letters ş ţ Ş Ţ, the only forms Windows-1250 holds, as the comma-below letters ș ț Ș Ț
// a Romanian keyboard types, letter case folded. One invoice whatever encoding and whichever
// of the two forms of these letters stores it; the stored values stay as they are. A null
// invoice is no invoice, as an empty one is: both give the empty key, so a document without
// an invoice is owed by the rows of its number that carry none, null or empty.
QString invoiceKey(const StoredValue& stored)
{
    QString text = invoiceText(stored);
    if (text.isNull())
        return QStringLiteral("");
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0x015E: c = QChar(0x0218); break;  // Ş -> Ș
        case 0x015F: c = QChar(0x0219); break;  // ş -> ș
        case 0x0162: c = QChar(0x021A); break;  // Ţ -> Ț
        case 0x0163: c = QChar(0x021B); break;  // ţ -> ț
        default: break;
        }
    }
    return platform::caseFolded(text);
}

// Key of a document: its invoice (invoiceKey) and its document number.
QString documentKey(const QString& invoice, double number)
{
    return invoice + QChar(0x1f) + QString::number(number, 'g', 17);
}

// A running total as its 15-significant-digit text reads back: the form in which the
// total is carried from one line to the next and stored.
double normalised(double total)
{
    return QString::number(total, 'g', 15).toDouble();
}

// True when `table` is in the database with every one of `fields`. A table or a field
// that is not there is no error; a database that cannot be read (busy, damaged) throws.
bool hasFields(platform::Database& db, const QString& table, const QStringList& fields)
{
    const QList<platform::ColumnInfo> columns = db.columns(table);
    if (columns.isEmpty())
        return false;
    return std::all_of(fields.cbegin(), fields.cend(), [&columns](const QString& field) {
        return std::any_of(columns.cbegin(), columns.cend(), [&field](const platform::ColumnInfo& c) {
            return c.name.compare(field, Qt::CaseInsensitive) == 0;
        });
    });
}

enum class Kind { Purchase, Sale };

QVector<ScratchRow> documentTotals(platform::Database& db, const DebtCheckConfig& config,
                                   Kind kind)
{
    const bool sale = kind == Kind::Sale;
    const QString table = sale ? config.saleTable : config.purchaseTable;
    const QString party = sale ? QStringLiteral("CLIENT") : QStringLiteral("FUR");
    const QString price = sale ? config.salePriceField : QStringLiteral("PACHI");
    const QString tag = sale ? config.saleTag : config.purchaseTag;
    const bool priceHasVat = sale && config.salePriceHasVat;
    const bool skipTransfers = !sale && config.skipTransfers;

    QVector<ScratchRow> docs;
    // A missing table or field gives no documents; any other error of the database is a
    // failure of the check, never a table without documents.
    if (!hasFields(db, table,
                   {config.numberField, QStringLiteral("DAT"), party, QStringLiteral("NFAC"),
                    QStringLiteral("CANT"), price, QStringLiteral("TVA")}))
        return docs;
    platform::Statement st = db.prepare(
        QStringLiteral("SELECT %1, \"DAT\", %2, \"NFAC\", \"CANT\", %3, \"TVA\" FROM %4 "
                       "ORDER BY rowid")
            .arg(quoteIdentifier(config.numberField), quoteIdentifier(party),
                 quoteIdentifier(price), quoteIdentifier(table)));

    struct Line {
        StoredValue dat, party, nfac, number;
    };
    double current = 0;  // 0: no document begun yet
    double total = 0;
    Line last;
    bool haveLine = false;

    auto addDocument = [&](const Line& line) {
        if (skipTransfers) {
            if (line.nfac.storage == StorageClass::Null)
                return;
            const QString invoice = invoiceText(line.nfac);
            if (invoice == QLatin1String("TRANSFER") || invoice == QLatin1String("REEVALUARE"))
                return;
        }
        StoredValue documentTotal;
        documentTotal.storage = StorageClass::Real;
        documentTotal.real = normalised(total);
        docs.append({line.dat, line.party, line.nfac, platform::storedText(tag), line.number,
                     documentTotal});
    };

    while (st.step()) {
        double number = 0, cant = 0, unit = 0, vat = 0;
        if (!numberOf(st, 0, number))
            return docs;  // a line without a document number ends the walk
        if (number != current && current != 0) {
            addDocument(last);
            total = 0;
        }
        current = number;
        if (!numberOf(st, 4, cant) || !numberOf(st, 5, unit) || !numberOf(st, 6, vat))
            return docs;  // an amount missing: the document and the rest get no row
        double p;
        if (priceHasVat) {
            if (vat + 100 == 0)
                return docs;
            p = common::RoundMoney(unit * 100 / (vat + 100));
        } else {
            p = common::RoundMoney(unit);
        }
        const double value = common::RoundMoney(cant * p);
        const double lineVat = common::RoundMoney(value * vat / 100);
        total = (normalised(total) + value) + lineVat;
        last = {st.stored(1), st.stored(2), st.stored(3), st.stored(0)};
        haveLine = true;
    }
    // The last document is written only when its total is positive.
    if (haveLine && total > 0)
        addDocument(last);
    return docs;
}

// Key of a document or a debt row that owes it: the document (documentKey) and its total.
QString matchKey(const QString& invoice, double number, double total)
{
    return documentKey(invoice, number) + QChar(0x1f) + QString::number(total, 'g', 17);
}

// Keys of the rows of a debt table that carry their total as still owed in full. TOTPL and
// REST are read as the database's VAL reads them: a text by its leading number, a stored
// number by its 15-significant-digit text.
// Throws platform::DbError when the table cannot be read.
QSet<QString> unpaidDebtKeys(platform::Database& db, const QString& table)
{
    auto st = db.prepare(
        QStringLiteral("SELECT \"NRFAC\", \"NRNIR\", \"TOTPL\", \"REST\" FROM %1")
            .arg(quoteIdentifier(table)));
    auto val = [&st](int col, double& out) {
        if (st.isNull(col))
            return false;
        if (st.isNumber(col))
            out = normalised(st.real(col));
        else
            out = common::LeadingNumber(st.text(col));  // a text or a blob as a stored text is read
        return true;
    };
    QSet<QString> keys;
    while (st.step()) {
        double number = 0, totpl = 0, rest = 0;
        if (!numberOf(st, 1, number) || !val(2, totpl) || !val(3, rest))
            continue;
        if (totpl != rest)
            continue;
        keys.insert(matchKey(invoiceKey(st.stored(0)), number, totpl));
    }
    return keys;
}

// The text of a stored value (as a stored text is read, text or blob alike) without outer
// blanks; a null text for null.
QString trimmedText(const StoredValue& stored)
{
    const QString text = common::StoredValueText(stored);
    return text.isNull() ? QString() : trimBlanks(text);
}

// A stored text or blob without its outer blanks, its storage class and other bytes kept;
// any other value as it stands.
StoredValue withoutOuterBlanks(const StoredValue& stored)
{
    if (stored.storage != StorageClass::Text && stored.storage != StorageClass::Blob)
        return stored;
    StoredValue trimmed = stored;
    trimmed.bytes = common::trimBlankBytes(stored.bytes).toByteArray();
    return trimmed;
}

QString numberCell(const StoredValue& stored)
{
    double number = 0;
    switch (stored.storage) {
    case StorageClass::Null:
        return QStringLiteral("Null");
    case StorageClass::Integer:
    case StorageClass::Real:
        numberOf(stored, number);
        return common::NumberText(number);
    case StorageClass::Text:
    case StorageClass::Blob:
        break;
    }
    return trimmedText(stored);
}

QString textCell(const StoredValue& stored)
{
    return stored.storage == StorageClass::Null ? QStringLiteral("Null") : trimmedText(stored);
}

QString dateCell(const StoredValue& stored)
{
    const QString text = common::StoredValueText(stored);
    if (text.isNull())
        return QString();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : trimBlanks(text);
}

QVector<ScratchRow> readScratch(platform::Database& db)
{
    auto st = db.prepare(QStringLiteral(
        "SELECT \"DATA1\", \"TEXT1\", \"TEXT2\", \"TEXT3\", \"NUMARI1\", \"NUMARD1\" "
        "FROM \"RAPOARTE\" ORDER BY rowid"));
    QVector<ScratchRow> rows;
    while (st.step())
        rows.append({st.stored(0), st.stored(1), st.stored(2), st.stored(3), st.stored(4), st.stored(5)});
    return rows;
}

std::unique_ptr<platform::Database> openProduct(const QString& workingFolder,
                                                const DebtCheckConfig& config)
{
    auto db = platform::Database::open(platform::pathIn(workingFolder, config.databaseFile));
    if (!db->hasTable(QStringLiteral("RAPOARTE")))
        throw platform::DbError(QStringLiteral("no table RAPOARTE"));
    return db;
}

}  // namespace

const DebtCheckConfig& CommercialDebtCheck()
{
    static const DebtCheckConfig c{
        QStringLiteral("ZUMP.MDB"),  QStringLiteral("NIR"),    QStringLiteral("NIRIES"),
        QStringLiteral("NNIR"),      QStringLiteral("PVINZ"),  true,
        true,                        QStringLiteral("NIR"),    QStringLiteral("NIRIES"),
        true,                        false,                    QStringLiteral("GESTIUNE COMERCIALA")};
    return c;
}

const DebtCheckConfig& EnterpriseDebtCheck()
{
    static const DebtCheckConfig c{
        QStringLiteral("TIRBALONE.MDB"), QStringLiteral("INTRARI"), QStringLiteral("IESIRI"),
        QStringLiteral("NRINIE"),        QStringLiteral("PVANZ"),   false,
        false,                           QStringLiteral("INTRARI"), QStringLiteral("IESIRI"),
        false,                           true,
        QStringLiteral("GESTIUNE DE INTREPRINDERE")};
    return c;
}

QVector<ScratchRow> PurchaseDocuments(platform::Database& db, const DebtCheckConfig& config)
{
    return documentTotals(db, config, Kind::Purchase);
}

QVector<ScratchRow> SaleDocuments(platform::Database& db, const DebtCheckConfig& config)
{
    return documentTotals(db, config, Kind::Sale);
}

QVector<ScratchRow> UnmatchedDocuments(platform::Database& db, const DebtCheckConfig& config,
                                       const QVector<ScratchRow>& rows)
{
    // A debt table that is not there matches nothing: its documents are all reported. A
    // table that cannot be read is a failure: reported as unmatched, its documents would
    // have their payments undone by the correction.
    auto keysOf = [&db](const QString& table) {
        if (!hasFields(db, table,
                       {QStringLiteral("NRFAC"), QStringLiteral("NRNIR"), QStringLiteral("TOTPL"),
                        QStringLiteral("REST")}))
            return QSet<QString>();
        return unpaidDebtKeys(db, table);
    };
    const QSet<QString> debts = keysOf(QStringLiteral("DATORII"));
    const QSet<QString> receivables = keysOf(QStringLiteral("INCASARI"));

    QVector<ScratchRow> left;
    for (const ScratchRow& row : rows) {
        const QString tag = trimmedText(row.text3);
        const QSet<QString>* keys = tag == config.purchaseTag ? &debts
                                    : tag == config.saleTag   ? &receivables
                                                              : nullptr;
        if (keys && row.numari1.storage != StorageClass::Null &&
            row.numard1.storage != StorageClass::Null) {
            double number = 0, total = 0;
            // The total is compared in the 15-digit form in which it is stored and shown.
            if (numberOf(row.numari1, number) && numberOf(row.numard1, total) &&
                keys->contains(matchKey(invoiceKey(row.text2), number, normalised(total))))
                continue;
        }
        left.append(row);
    }
    return left;
}

QVector<ScratchRow> VerifyDebts(const QString& workingFolder, const DebtCheckConfig& config)
{
    auto db = openProduct(workingFolder, config);
    QVector<ScratchRow> docs = PurchaseDocuments(*db, config);
    docs += SaleDocuments(*db, config);
    const QVector<ScratchRow> left = UnmatchedDocuments(*db, config, docs);

    platform::Transaction tx(*db);
    db->exec(QStringLiteral("DELETE FROM \"RAPOARTE\""));
    auto insert = db->prepare(QStringLiteral(
        "INSERT INTO \"RAPOARTE\" (\"DATA1\", \"TEXT1\", \"TEXT2\", \"TEXT3\", \"NUMARI1\", "
        "\"NUMARD1\") VALUES (?, ?, ?, ?, ?, ?)"));
    for (const ScratchRow& row : left) {
        insert.reset();
        insert.bind(1, row.data1).bind(2, row.text1).bind(3, row.text2).bind(4, row.text3);
        insert.bind(5, row.numari1).bind(6, row.numard1);
        insert.run();
    }
    tx.commit();
    return left;
}

QString DebtReportText(const DebtCheckConfig& config, const QVector<ScratchRow>& rows)
{
    const QString rule(74, u'=');
    const QString separator = u'|' + QString(72, u'-') + u'|';
    const QString invoiceHeader = QStringLiteral(
        "|         FIRMA           | FACTURA  |  DATA    |TOTAL FACTURA|NR.INTRARE|");
    const QString documentHeader = QStringLiteral(
        "|         FIRMA           | NR. DOC  |  DATA    |    TOTAL    |NR.INTRARE|");

    common::PrintFileWriter w;
    auto listRows = [&](const QString& tag) {
        for (const ScratchRow& row : rows) {
            if (trimmedText(row.text3) != tag)
                continue;
            w.item(QStringLiteral("|")).item(textCell(row.text1)).tab(27).item(QStringLiteral("|"));
            w.item(textCell(row.text2)).tab(38).item(QStringLiteral("|"));
            w.item(dateCell(row.data1)).tab(49).item(QStringLiteral("|"));
            double total = 0;
            numberOf(row.numard1, total);
            w.money(total).tab(63).item(QStringLiteral("|"));
            w.item(numberCell(row.numari1)).tab(74).item(QStringLiteral("|")).endLine();
            w.line(separator);
        }
    };

    w.line(QStringLiteral(" In urma verificarii au fost constatate urmatoarele neconcordante:"));
    w.line(QStringLiteral("CREDITE")).line(rule).line(invoiceHeader).line(rule);
    listRows(config.purchaseTag);
    w.line(QString()).line(QStringLiteral("CREANTE")).line(rule);
    w.line(config.documentHeaderForSales ? documentHeader : invoiceHeader).line(rule);
    listRows(config.saleTag);
    return w.text();
}

void CorrectDebts(const QString& workingFolder, const DebtCheckConfig& config)
{
    auto db = openProduct(workingFolder, config);
    const QVector<ScratchRow> rows = readScratch(*db);

    platform::Transaction tx(*db);
    auto rebuild = [&](const QString& table, const QString& party, const QString& tag,
                       bool agent) {
        QVector<const ScratchRow*> listed;
        for (const ScratchRow& row : rows)
            if (trimmedText(row.text3) == tag)
                listed.append(&row);
        if (listed.isEmpty())
            return;
        const QString quoted = quoteIdentifier(table);
        // Every row of a listed document goes first, so no new row is deleted again. A row
        // belongs to a document as the check reads it: its invoice by its key, its document
        // number as a number, whatever either is stored as; the rows so read are deleted by
        // their rowid.
        QSet<QString> documents;
        for (const ScratchRow* row : listed) {
            double number = 0;
            if (numberOf(row->numari1, number))
                documents.insert(documentKey(invoiceKey(row->text2), number));
        }
        QVector<qint64> rowsOfDocuments;
        {
            auto read = db->prepare(
                QStringLiteral("SELECT rowid, \"NRFAC\", \"NRNIR\" FROM %1").arg(quoted));
            while (read.step()) {
                double number = 0;
                if (numberOf(read, 2, number) &&
                    documents.contains(documentKey(invoiceKey(read.stored(1)), number)))
                    rowsOfDocuments.append(read.integer(0));
            }
        }
        auto remove = db->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted));
        for (const qint64 rowid : rowsOfDocuments) {
            remove.reset();
            remove.bind(1, rowid);
            remove.run();
        }
        QString columns = QStringLiteral(
            "\"DA\", %1, \"NRFAC\", \"NRNIR\", \"TOTPL\", \"REST\", \"PLATIT\", \"TPLAT\", \"CHITV\"")
                              .arg(quoteIdentifier(party));
        QString values = QStringLiteral("?, ?, ?, ?, ?, ?, 0, ' ', ' '");
        if (agent) {
            columns += QStringLiteral(", \"AGENT\"");
            values += QStringLiteral(", '_'");
        }
        auto insert =
            db->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted, columns, values));
        for (const ScratchRow* row : listed) {
            insert.reset();
            insert.bind(1, row->data1).bind(2, row->text1);
            insert.bind(3, withoutOuterBlanks(row->text2));
            insert.bind(4, row->numari1).bind(5, row->numard1).bind(6, row->numard1);
            insert.run();
        }
    };
    rebuild(QStringLiteral("DATORII"), QStringLiteral("FUR"), config.purchaseTag, false);
    rebuild(QStringLiteral("INCASARI"), QStringLiteral("CLIENT"), config.saleTag,
            config.receivableAgent);
    tx.commit();
}

}  // namespace updater
