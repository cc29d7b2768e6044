/*
 * Reads and writes closing schemes in the table named by kSchemeTable, with every value bound.
 * SaveScheme ties the others together: FindScheme finds a row by its stripped, case-folded name,
 * AddScheme inserts when none matched, and otherwise IsEmptySchemeText guards the UPDATE before
 * the caller is asked to confirm. Scheme texts travel as platform::StoredValue, so a text taken
 * from another row keeps its storage class and bytes.
 */
#include "accounting/processing/scheme_store.h"

#include "common/fields.h"
#include "platform/db.h"
#include "platform/text_decoding.h"

#include <algorithm>

namespace talmer {

namespace {
QString table() { return platform::quoteIdentifier(QString::fromLatin1(kSchemeTable)); }
}  // namespace

QString NormalizeSchemeText(const QString& typed)
{
    QString out;
    const QStringList lines = platform::splitLines(typed);
    for (const QString& line : lines) {
        // A tab is never part of an account pair: one pasted into the box is dropped.
        const QString stripped = common::trimBlanks(QString(line).remove(u'\t'));
        // The first line that is empty once stripped ends the scheme: for lines "A", " ", "B" the
        // result is "A\r\n".
        if (stripped.isEmpty())
            break;
        out += stripped;
        out += QStringLiteral("\r\n");
    }
    return out;
}

QStringList SchemeNames(platform::Database& db)
{
    QStringList names;
    platform::Statement st =
        db.prepare(QStringLiteral("SELECT DENUMIRE FROM %1 ORDER BY rowid").arg(table()));
    while (st.step())
        names.append(st.text(0));
    return names;
}

std::optional<SavedScheme> FindScheme(platform::Database& db, const QString& name)
{
    platform::Statement st = db.prepare(
        QStringLiteral("SELECT rowid, DENUMIRE, INCHIDERE FROM %1 "
                       "WHERE trim(casefold(DENUMIRE), ' ') = casefold(?1) "
                       "ORDER BY DENUMIRE = ?2 DESC, rowid LIMIT 1")
            .arg(table()));
    st.bind(1, common::trimBlanks(name));
    st.bind(2, name);
    if (!st.step())
        return std::nullopt;
    // The text as stored first: reading a blob as a text converts it in the statement.
    platform::StoredValue stored = st.stored(2);
    return SavedScheme{st.integer(0), st.text(1), st.text(2), std::move(stored)};
}

void AddScheme(platform::Database& db, const QString& name, const platform::StoredValue& text)
{
    const QString stripped = common::trimBlanks(name);
    for (const platform::ColumnInfo& column : db.columns(QString::fromLatin1(kSchemeTable))) {
        // The length check applies only when the table reports a text size for DENUMIRE; a size of
        // 0 lets any length through.
        if (column.name.compare(QLatin1String("DENUMIRE"), Qt::CaseInsensitive) == 0 &&
            column.textSize > 0 && stripped.size() > column.textSize)
            throw platform::DbError(QStringLiteral("scheme name too long"));
    }
    platform::Statement st = db.prepare(
        QStringLiteral("INSERT INTO %1 (DENUMIRE, INCHIDERE) VALUES (?, ?)").arg(table()));
    st.bind(1, stripped);
    st.bind(2, text);
    st.run();
}

bool IsEmptySchemeText(const platform::StoredValue& text)
{
    // A number reads as its digits, a null as no text.
    if (text.storage != platform::StorageClass::Text && text.storage != platform::StorageClass::Blob)
        return text.storage == platform::StorageClass::Null;
    const QString read = platform::decodeStoredText(text.bytes);
    // A text of no characters at all also counts as empty, since all_of over nothing is true.
    return std::all_of(read.cbegin(), read.cend(), [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    });
}

SchemeSave SaveScheme(platform::Database& db, const QString& name, const platform::StoredValue& text,
                      const std::function<bool()>& confirmOverwrite)
{
    const std::optional<SavedScheme> found = FindScheme(db, name);
    if (!found) {
        AddScheme(db, name, text);
        return SchemeSave::Added;
    }
    // Stored over the saved scheme, an empty text would empty it: that is never asked for.
    if (IsEmptySchemeText(text))
        return SchemeSave::EmptyText;
    // The question comes only after the empty-text check, so an empty text never prompts.
    if (!confirmOverwrite())
        return SchemeSave::NotReplaced;
    // The update is keyed on the found rowid, so the stored name keeps its own case and blanks.
    platform::Statement st =
        db.prepare(QStringLiteral("UPDATE %1 SET INCHIDERE = ? WHERE rowid = ?").arg(table()));
    st.bind(1, text);
    st.bind(2, found->rowid);
    st.run();
    return SchemeSave::Replaced;
}

}  // namespace talmer
