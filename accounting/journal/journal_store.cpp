#include "accounting/journal/journal_store.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"
#include "platform/text_decoding.h"

#include <algorithm>

namespace talmer {

using platform::quoteIdentifier;

namespace {

// A stored amount as the grid shows it: its money text, or every digit it holds when it is
// past the amount limit (the money text would show it changed; the save then names it).
QString amountText(double amount)
{
    return common::AmountInRange(amount) ? common::FormatMoney(amount)
                                         : common::StoredNumberText(amount);
}

const QString kTemplateTable = QStringLiteral("NOTE TIP");
const QString kSortTable = QStringLiteral("ORDONARE");

bool blank(const QString& text) { return common::trimBlanks(text).isEmpty(); }

QString cut(const QString& text, int width) { return common::trimBlanks(text).left(width); }

// Empties a table of notes (a month journal table or the sort table) and adds the notes
// in their order; the caller holds the transaction.
void rewriteNotes(platform::Database& db, const QString& tableName, const QVector<Note>& notes)
{
    const QString table = quoteIdentifier(tableName);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    platform::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO %1 (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .arg(table));
    for (const Note& note : notes) {
        insert.reset();
        insert.bind(1, note.dat).bind(2, note.doc).bind(3, note.explic);
        insert.bind(4, note.contd).bind(5, note.contc).bind(6, note.sume);
        insert.run();
    }
}

}  // namespace

qint64 LoadMonthJournal(platform::Database& db, const common::Month& month, JournalGrid& grid)
{
    platform::Statement select = db.prepare(
        QStringLiteral("SELECT DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 ORDER BY rowid")
            .arg(quoteIdentifier(month.journalTable())));
    QVector<std::array<QString, kGridColumns>> rows;
    qint64 total = 0;
    while (select.step()) {
        ++total;
        if (rows.size() >= kLastNoteRow)
            continue;
        rows.append({select.text(0), select.text(1), select.text(2), select.text(3),
                     select.text(4),
                     select.isNull(5) ? QString() : amountText(select.real(5))});
    }
    grid.setNoteCount(0);
    grid.replaceAll(rows);
    return total;
}

QVector<Note> JournalRowsToSave(JournalGrid& grid)
{
    const int count = grid.countNoteRows();
    QVector<Note> rows;
    rows.reserve(count);
    for (int r = 1; r <= count; ++r) {
        const QString contd = grid.cell(r, ColContd);
        const QString contc = grid.cell(r, ColContc);
        // The amount as it is stored: one that rounds to 0.00 is no amount either.
        const double amount =
            common::RoundMoney(common::TypedAmountOrLeadingNumber(grid.cell(r, ColSume)));
        if (blank(contd) || blank(contc) || amount == 0)
            continue;
        Note note;
        note.dat = cut(grid.cell(r, ColDat), 10);
        note.doc = cut(grid.cell(r, ColDoc), 10);
        note.explic = cut(grid.cell(r, ColExplic), 40);
        note.contd = cut(contd, 15);
        note.contc = cut(contc, 15);
        note.sume = amount;
        rows.append(note);
    }
    return rows;
}

int FirstRowPastAmountLimit(JournalGrid& grid)
{
    const int count = grid.countNoteRows();
    for (int r = 1; r <= count; ++r) {
        if (blank(grid.cell(r, ColContd)) || blank(grid.cell(r, ColContc)))
            continue;
        if (!common::AmountInRange(common::TypedAmountOrLeadingNumber(grid.cell(r, ColSume))))
            return r;
    }
    return 0;
}

void SaveMonthJournal(platform::Database& db, const common::Month& month,
                      const QVector<Note>& rows)
{
    platform::Transaction transaction(db);
    rewriteNotes(db, month.journalTable(), rows);
    transaction.commit();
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
    // The kept notes, re-dated (stored as dates, so that they sort by day).
    QVector<Note> kept;
    kept.reserve(count);
    for (int r = 1; r <= count; ++r) {
        Note note = grid.readGridNote(r);
        if (common::LeadingNumber(note.contd) == 0 || common::LeadingNumber(note.contc) == 0)
            continue;
        note.dat = OrderingDate(note.dat, month, today).toString(QStringLiteral("yyyy-MM-dd"));
        note.sume = common::RoundMoney(note.sume);
        kept.append(note);
    }
    const QString table = quoteIdentifier(kSortTable);
    QVector<std::array<QString, kGridColumns>> rows;
    {
        platform::Transaction transaction(db);
        rewriteNotes(db, kSortTable, kept);
        platform::Statement select = db.prepare(
            QStringLiteral("SELECT DAT, DOC, EXPLIC, CONTD, CONTC, SUME FROM %1 "
                           "ORDER BY DAT, DOC, rowid")
                .arg(table));
        while (select.step()) {
            const QDate date = QDate::fromString(select.text(0), QStringLiteral("yyyy-MM-dd"));
            rows.append({date.toString(QStringLiteral("dd-MM-yyyy")),
                         common::trimBlanks(select.text(1)), common::trimBlanks(select.text(2)),
                         common::trimBlanks(select.text(3)), common::trimBlanks(select.text(4)),
                         common::FormatMoney(select.real(5))});
        }
        transaction.commit();
    }
    grid.replaceAll(rows);
    grid.setJournalChanged(true);
    return rows.size();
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
