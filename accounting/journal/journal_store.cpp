#include "accounting/journal/journal_store.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"
#include "platform/text_decoding.h"

#include <algorithm>

namespace talmer {

using platform::quoteIdentifier;

namespace {

const QString kTemplateTable = QStringLiteral("NOTE TIP");
const QString kSortTable = QStringLiteral("ORDONARE");

bool blank(const QString& text) { return common::trimBlanks(text).isEmpty(); }

QString cut(const QString& text, int width) { return common::trimBlanks(text).left(width); }

platform::StoredValue realValue(double number)
{
    platform::StoredValue value;
    value.storage = platform::StorageClass::Real;
    value.real = number;
    return value;
}

// Empties a table of notes (a month journal table or the sort table) and adds the rows
// in their order, each value as given, each under its rowid when `rowids` are given; the
// caller holds the transaction.
void rewriteRows(platform::Database& db, const QString& tableName, const QVector<StoredNoteRow>& rows,
                 const QVector<qint64>* rowids = nullptr)
{
    const QString table = quoteIdentifier(tableName);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    platform::Statement insert = db.prepare(
        (rowids ? QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME, rowid) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                : QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
            .arg(table));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        insert.reset();
        for (int c = 0; c < kGridColumns; ++c)
            insert.bind(c + 1, rows[i][c]);
        if (rowids)
            insert.bind(7, (*rowids)[i]);
        insert.run();
    }
}

}  // namespace

StoredNoteRow TypedNoteRow(const Note& note)
{
    return {platform::storedText(note.dat), platform::storedText(note.doc), platform::storedText(note.explic),
            platform::storedText(note.contd), platform::storedText(note.contc), realValue(note.sume)};
}

qint64 LoadMonthJournal(platform::Database& db, const common::Month& month, JournalGrid& grid)
{
    platform::Statement select = db.prepare(
        QStringLiteral("SELECT DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 ORDER BY rowid")
            .arg(quoteIdentifier(month.journalTable())));
    // The first row is read before the grid is touched: a database another program holds
    // fails here, and the grid keeps the notes it holds.
    bool more = select.step();
    // The rows are read into the grid's own cells: a month's 2999 rows of stored cells are
    // neither gathered apart first nor copied.
    qint64 total = 0;
    grid.loadRows([&](GridRow& row) {
        if (!more)
            return false;
        ++total;
        for (int c = 0; c < ColSume; ++c)
            row[c] = StoredTextCell(select.stored(c));
        row[ColSume] = StoredAmountCell(select.stored(ColSume));
        more = select.step();
        return true;
    });
    // The rows past the grid are counted; a failure there too leaves no note in the grid.
    try {
        if (more) {
            ++total;
            while (select.step())
                ++total;
        }
    } catch (...) {
        grid.clearRows(1, grid.noteCount());
        grid.setNoteCount(0);
        throw;
    }
    return total;
}

QVector<StoredNoteRow> JournalRowsToSave(JournalGrid& grid)
{
    static constexpr int kWidths[ColSume] = {10, 10, 40, 15, 15};
    const int count = grid.countNoteRows();
    QVector<StoredNoteRow> rows;
    rows.reserve(count);
    for (int r = 1; r <= count; ++r) {
        StoredNoteRow row;
        if (grid.untouched(r)) {
            for (int c = 0; c < kGridColumns; ++c)
                row[c] = *grid.gridCell(r, c).stored();
            rows.append(row);
            continue;
        }
        // A typed amount that rounds to 0.00 is no amount: that note is dropped. An amount
        // nobody typed (the cell still holds its stored value, 0.004 or 0 as well) keeps its
        // note, stored as it is.
        const double amount = grid.amount(r);
        const bool typedZero = !grid.gridCell(r, ColSume).untouched() && amount == 0;
        if (blank(grid.cell(r, ColContd)) || blank(grid.cell(r, ColContc)) || typedZero)
            continue;
        for (int c = 0; c < kGridColumns; ++c) {
            row[c] = grid.gridCell(r, c).valueToStore([&](const QString& text) {
                return c == ColSume ? realValue(amount) : platform::storedText(cut(text, kWidths[c]));
            });
        }
        rows.append(row);
    }
    return rows;
}

void SaveMonthJournal(platform::Database& db, const common::Month& month,
                      const QVector<StoredNoteRow>& rows)
{
    platform::Transaction transaction(db);
    rewriteRows(db, month.journalTable(), rows);
    transaction.commit();
}

void SaveMonthJournal(platform::Database& db, const common::Month& month,
                      const QVector<Note>& notes)
{
    QVector<StoredNoteRow> rows;
    rows.reserve(notes.size());
    for (const Note& note : notes)
        rows.append(TypedNoteRow(note));
    SaveMonthJournal(db, month, rows);
}

QDate OrderingDate(const QString& dateText, const common::Month& month, const QDate& today)
{
    const int year = today.year();
    QString day = common::fitText(dateText, kDatWidth).left(2);
    day.remove(QLatin1Char(' '));
    const bool digitsOnly =
        !day.isEmpty()
        && std::all_of(day.cbegin(), day.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digitsOnly) {
        const int d = day.toInt();
        const QDate date(year, month.number, std::max(d, 1));
        if (d >= 1 && d <= date.daysInMonth())
            return QDate(year, month.number, d);
    }
    return QDate(year, month.number, QString::fromLatin1(month.lastDay).toInt());
}

int OrderJournal(platform::Database& db, const common::Month& month, const QDate& today,
                 JournalGrid& grid)
{
    const int count = grid.countNoteRows();
    // The kept notes, re-dated (stored as dates, so that they sort by day), each under its
    // grid row.
    QVector<StoredNoteRow> kept;
    QVector<qint64> keptRows;
    kept.reserve(count);
    keptRows.reserve(count);
    for (int r = 1; r <= count; ++r) {
        Note note = grid.readGridNote(r);
        if (common::LeadingNumber(note.contd) == 0 || common::LeadingNumber(note.contc) == 0)
            continue;
        note.dat = OrderingDate(note.dat, month, today).toString(QStringLiteral("yyyy-MM-dd"));
        note.sume = common::RoundMoney(note.sume);
        kept.append(TypedNoteRow(note));
        keptRows.append(r);
    }
    const QString table = quoteIdentifier(kSortTable);
    QVector<GridRow> rows;
    rows.reserve(kept.size());
    {
        platform::Transaction transaction(db);
        rewriteRows(db, kSortTable, kept, &keptRows);
        platform::Statement select = db.prepare(
            QStringLiteral("SELECT rowid, DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 "
                           "ORDER BY DAT, DOC, rowid")
                .arg(table));
        while (select.step()) {
            // The grid row the note came from: its cells keep their stored values where the
            // texts come back changed only by the blanks around them.
            const qint64 from = select.integer(0);
            if (from < 1 || from > count || rows.size() >= kept.size())
                throw platform::DbError(QStringLiteral("the sort table holds a note it was not given"));
            const std::optional<double> amount = common::StoredAmount(select, 6);
            if (!amount)
                throw platform::DbError(QStringLiteral("the sort table lost a note's amount"));
            const QDate date = QDate::fromString(select.text(1), QStringLiteral("yyyy-MM-dd"));
            const QString texts[kGridColumns] = {
                date.toString(QStringLiteral("dd-MM-yyyy")), common::trimBlanks(select.text(2)),
                common::trimBlanks(select.text(3)),          common::trimBlanks(select.text(4)),
                common::trimBlanks(select.text(5)),          common::FormatMoney(*amount)};
            // The widths the note was fitted to before it went into the sort table (the debit
            // account is carried whole).
            static constexpr int kWidths[kGridColumns] = {kDatWidth,   kDocWidth,   kExplicWidth,
                                                          -1,          kContcWidth, -1};
            GridRow row;
            for (int c = 0; c < kGridColumns; ++c)
                row[c] = grid.gridCell(int(from), c).reshaped(texts[c], kWidths[c]);
            rows.append(std::move(row));
        }
        if (rows.size() != kept.size())
            throw platform::DbError(QStringLiteral("the sort table did not give back every note"));
        transaction.commit();
    }
    const int ordered = int(rows.size());
    grid.replaceAll(std::move(rows));
    grid.setJournalChanged(true);
    return ordered;
}

QStringList TemplateNames(platform::Database& db)
{
    platform::Statement select = db.prepare(
        QStringLiteral("SELECT DENUMIRE FROM %1 ORDER BY rowid").arg(quoteIdentifier(kTemplateTable)));
    QStringList names;
    while (select.step())
        names << select.text(0);
    return names;
}

std::optional<qint64> FindTemplate(platform::Database& db, const QString& name)
{
    platform::Statement select = db.prepare(
        QStringLiteral("SELECT rowid FROM %1 WHERE casefold(DENUMIRE) = casefold(?1) "
                       "ORDER BY rowid LIMIT 1")
            .arg(quoteIdentifier(kTemplateTable)));
    select.bind(1, name);
    if (select.step())
        return select.integer(0);
    return std::nullopt;
}

void StoreTemplate(platform::Database& db, std::optional<qint64> row, const QString& name,
                   const QString& notes)
{
    const QString table = quoteIdentifier(kTemplateTable);
    platform::Statement write = db.prepare(
        row ? QStringLiteral("UPDATE %1 SET NOTATIP = ?2 WHERE rowid = ?1").arg(table)
            : QStringLiteral("INSERT INTO %1 (DENUMIRE, NOTATIP) VALUES (?1, ?2)").arg(table));
    if (row)
        write.bind(1, *row);
    else
        write.bind(1, name);
    write.bind(2, notes);
    write.run();
}

QString TemplateNotes(platform::Database& db, qint64 row)
{
    platform::Statement select = db.prepare(
        QStringLiteral("SELECT NOTATIP FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(kTemplateTable)));
    select.bind(1, row);
    return select.step() ? select.text(0) : QString();
}

QString TemplateLinesToLoad(const QString& storedNotes)
{
    QString out;
    for (const QString& line : platform::splitLines(storedNotes)) {
        const QString trimmed = common::trimBlanks(line);
        if (trimmed.isEmpty())
            break;
        out += trimmed + QStringLiteral("\r\n");
    }
    return out;
}

QString SelectionTemplateText(JournalGrid& grid)
{
    grid.countNoteRows();
    QString text;
    for (const Note& note : grid.selectedNotesWithAccounts())
        text += NoteLineText(note);
    return text;
}

}  // namespace talmer
