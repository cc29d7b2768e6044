/*
 * Checks the properties a fuzz input must keep, with one check for each file reader. Each check
 * takes raw bytes and feeds them to a reader, either directly or through a file in a per-process
 * scratch folder. It returns an empty text when every property holds, or a message naming the
 * first one broken. Many checks write what was accepted back out and read it again, requiring the
 * same values or bytes. Checks that need files start from freshFolder, which empties their own
 * sub-folder, so one input's leftovers never reach the next. targets() pairs each check with its
 * name, and fuzzOne runs one check on fuzz bytes and aborts on a fault.
 */
#include "fuzz/properties.h"

#include "accounting/journal/noteline.h"
#include "accounting/processing/chart_editor.h"
#include "accounting/processing/processing_accounts.h"
#include "accounting/processing/totalling_list.h"
#include "accounting/reports/balance_extract.h"
#include "accounting/startup/copy_folders.h"
#include "common/balanceline.h"
#include "common/chart.h"
#include "common/company.h"
#include "common/fields.h"
#include "common/migrate_copy.h"
#include "common/money.h"
#include "installer/package.h"
#include "platform/atomic_file.h"
#include "platform/db.h"
#include "platform/report.h"
#include "platform/text_decoding.h"
#include "kestra/monthly/layouts.h"

#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

namespace {

// A scratch folder for the readers that take a working folder, one per process.
const QString& scratch()
{
    // The folder is static, so it is made once and kept for the life of the process; the
    // QTemporaryDir removes it with its contents when the process ends. Every check that needs
    // files works under this one path.
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// A fresh, empty folder under the scratch folder.
QString freshFolder(const QString& name)
{
    // Removing first gives each call an empty folder even when the previous input left files,
    // links or sub-folders behind; mkpath then makes it anew.
    const QString path = scratch() + u'/' + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened, every byte went out and the flush succeeded. Truncate drops
    // any earlier, longer contents at the path.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file, so later
    // comparisons treat both alike.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value shown in a message: quoted, with its line ends visible.
QString shown(const QString& value)
{
    // The value is cut to at most 80 characters, and carriage returns and line feeds become
    // two-character escapes, so a message stays on one short line. For example, the characters a,
    // CR, LF, b are shown in quotes as a\r\nb, with the backslashes literal.
    QString text = value.left(80);
    text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + text + u'"';
}

// The properties of one money amount read from a file.
QString checkAmount(double value)
{
    // The negative-zero test comes first, so it also covers infinities and NaN. The text and
    // round-trip properties that follow are checked only for finite values.
    const QString money = common::FormatMoney(value);
    if (money == QLatin1String("-0.00"))
        return QStringLiteral("FormatMoney gives -0.00 for ") + QString::number(value, 'g', 17);
    if (!std::isfinite(value))
        return {};
    const QString text = common::NumberText(value);
    // NumberText must give a plain decimal; an exponent or a bare -0 is a fault.
    if (text.contains(u'e') || text.contains(u'E') || text == QLatin1String("-0"))
        return QStringLiteral("NumberText is no plain decimal: ") + text;
    // Reading the text back and writing it again must reproduce the same text, so NumberText and
    // LeadingNumber agree on every finite value.
    const double back = common::LeadingNumber(text);
    if (common::NumberText(back) != text)
        return QStringLiteral("NumberText/LeadingNumber round trip: ") + text + QStringLiteral(" -> ") +
               common::NumberText(back);
    // RoundMoney must be idempotent. Formatting the rounded value must also give the same money
    // text as formatting the raw one, so rounding before display changes nothing that is shown.
    const double rounded = common::RoundMoney(value);
    if (common::RoundMoney(rounded) != rounded || common::FormatMoney(rounded) != money)
        return QStringLiteral("RoundMoney is not stable for ") + text;
    // Last, the money text itself must read back as exactly the rounded value.
    if (common::LeadingNumber(money) != rounded)
        return QStringLiteral("the money text does not read back: ") + money;
    return {};
}

// An amount a reader accepts keeps every cent through a file: its money text holds no
// more digits than the 15 significant ones a file carries, and written as a file writes
// it, then read back, it is the same amount to the cent.
QString checkAmountToTheCent(double amount)
{
    const QString money = common::FormatMoney(amount);
    // Counts significant digits: zeros before the first non-zero digit are skipped, and every
    // digit after it counts. For 0.05 only the 5 counts, giving 1; for 1200.00 the count is 6.
    int digits = 0;
    for (const QChar c : money) {
        if (c.isDigit() && (digits > 0 || c != u'0'))
            ++digits;
    }
    if (digits > 15)
        return QStringLiteral("an accepted amount has cents a file cannot carry: ") + money;
    // The amount, written as NumberText and read back with LeadingNumber, must format to the same
    // money text, so it agrees to the cent.
    const double back = common::LeadingNumber(common::NumberText(amount));
    if (common::FormatMoney(back) != money)
        return QStringLiteral("an accepted amount comes back as another: ") + money +
               QStringLiteral(" -> ") + common::FormatMoney(back);
    return {};
}


}  // namespace

// Reads every value of the decoded text with FieldReader and checks each one: atEnd() must agree
// with next(), line numbers must never fall and must stay within the text's lines, a quoted value
// must hold no quote, and a bare value must hold no separator, line end or surrounding blank. The
// values are then written back, each in double quotes, and must read back the same, each marked
// quoted.
QString checkFields(const QByteArray& input)
{
    const QString text = platform::decodeText(input);
    common::FieldReader reader(text);
    QStringList values;
    bool anyQuote = false;
    int lastLine = 1;
    const int lineEnds = int(text.count(u'\n') + text.count(u'\r'));
    for (;;) {
        // atEnd() is asked before next(), so it must be true exactly when that next() yields
        // nothing.
        const bool atEnd = reader.atEnd();
        const std::optional<QString> value = reader.next();
        if (atEnd != !value.has_value())
            return QStringLiteral("atEnd() disagrees with next()");
        if (!value)
            break;
        // Bounds a reader that would yield values forever. The count is taken before appending, so
        // a text of n characters may give at most n + 1 values.
        if (values.size() > text.size())
            return QStringLiteral("more values than characters");
        // Line numbers may repeat but never go back, and they cannot pass the count of line ends
        // plus one.
        if (reader.line() < lastLine || reader.line() > lineEnds + 1)
            return QStringLiteral("line %1 out of order (previous %2)").arg(reader.line()).arg(lastLine);
        lastLine = reader.line();
        if (reader.lastWasQuoted()) {
            if (value->contains(u'"'))
                return QStringLiteral("quoted value holds a quote: ") + shown(*value);
        } else {
            if (value->contains(u',') || value->contains(u'\r') || value->contains(u'\n'))
                return QStringLiteral("bare value holds a separator: ") + shown(*value);
            // trimBlanks must leave a bare value unchanged, meaning the reader has already cut its
            // surrounding blanks.
            if (common::trimBlanks(*value) != *value)
                return QStringLiteral("bare value keeps blanks: ") + shown(*value);
            // A bare value that holds a quote cannot be written inside quotes, because a quoted
            // value may hold no quote. Such a text therefore skips the write-back below.
            anyQuote = anyQuote || value->contains(u'"');
        }
        values.append(*value);
    }
    // Once next() has given nothing, it must keep giving nothing.
    if (reader.next())
        return QStringLiteral("a value after the end");
    // The values written back in double quotes read back the same.
    if (!anyQuote) {
        QString written;
        for (const QString& value : values)
            written += u'"' + value + QStringLiteral("\",");
        // Every value, the last included, is followed by a comma, and the line ends in CRLF. The
        // reread must yield the values and then be at its end, so this trailing comma and line end
        // must add no value.
        written += QStringLiteral("\r\n");
        common::FieldReader again(written);
        for (const QString& value : values) {
            const std::optional<QString> back = again.next();
            if (!back || *back != value || !again.lastWasQuoted())
                return QStringLiteral("value does not read back: ") + shown(value);
        }
        if (!again.atEnd())
            return QStringLiteral("written values read back with more");
    }
    return {};
}

// Writes the input as CONTURI.MCO in its own folder and reads it as a chart, both whole and
// limited to three records. Every record must be fitted to 15 and 40 characters and free of quotes
// and breaks, and the limited read must be a prefix of the whole read. Only a chart read whole is
// written back with WriteChart. It must then read back whole and unchanged, and a second write
// must give the same bytes as the first.
QString checkChart(const QByteArray& input)
{
    const QString folder = freshFolder(QStringLiteral("chart"));
    const QString path = folder + QLatin1String("/CONTURI.MCO");
    if (!writeBytes(path, input))
        return QStringLiteral("cannot write the input");
    bool whole = false;
    // whole tells whether the reader took the entire file; a chart read only in part skips the
    // write-back properties.
    const QVector<common::AccountLine> lines = common::ReadChart(folder, 0, &whole);
    for (const common::AccountLine& line : lines) {
        if (line.account.size() != 15 || line.name.size() != 40)
            return QStringLiteral("record not fitted to 15 and 40: ") + shown(line.account);
        if (common::hasQuoteOrBreak(line.account) || common::hasQuoteOrBreak(line.name))
            return QStringLiteral("record holds a quote or a line break: ") + shown(line.account);
    }
    bool limitedWhole = false;
    const QVector<common::AccountLine> first = common::ReadChart(folder, 3, &limitedWhole);
    // The limited read may give fewer than three records but never more, and never more than the
    // unlimited read.
    if (first.size() > 3 || first.size() > lines.size())
        return QStringLiteral("the record limit is not kept");
    for (int i = 0; i < first.size(); ++i)
        if (first[i].account != lines[i].account || first[i].name != lines[i].name)
            return QStringLiteral("a limited read differs from the whole read");
    if (!whole)
        return {};
    if (talmer::WriteChart(folder, lines) != talmer::ChartWriteResult::Written)
        return QStringLiteral("a chart read whole cannot be written back");
    const QByteArray written = readBytes(path);
    bool againWhole = false;
    const QVector<common::AccountLine> again = common::ReadChart(folder, 0, &againWhole);
    if (!againWhole || again.size() != lines.size())
        return QStringLiteral("the written chart does not read back whole (%1 of %2 records)")
            .arg(again.size())
            .arg(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        if (again[i].account != lines[i].account || again[i].name != lines[i].name)
            return QStringLiteral("record %1 changed by the write-back: ").arg(i + 1) + shown(lines[i].account);
    // Writing the reread records must reproduce the bytes just written, so after one round the
    // write is a fixed point.
    if (talmer::WriteChart(folder, again) != talmer::ChartWriteResult::Written ||
        readBytes(path) != written)
        return QStringLiteral("a second write-back gives other bytes");
    return {};
}

// Reads DOS.MCO as company settings. When no value holds a quote or line break, it writes them
// back and requires the same four values on rereading.
QString checkCompany(const QByteArray& input)
{
    const QString folder = freshFolder(QStringLiteral("company"));
    if (!writeBytes(folder + QLatin1String("/DOS.MCO"), input))
        return QStringLiteral("cannot write the input");
    const common::CompanySettings read = common::readCompanySettings(folder);
    const QString values[] = {read.name, read.address, read.printerFontOffset, read.fiscalYear};
    for (const QString& value : values)
        if (common::hasQuoteOrBreak(value))
            return {};  // the identity window refuses to save such a value
    if (!common::writeCompanySettings(folder, read))
        return QStringLiteral("the settings cannot be written");
    const common::CompanySettings again = common::readCompanySettings(folder);
    if (again.name != read.name || again.address != read.address ||
        again.printerFontOffset != read.printerFontOffset || again.fiscalYear != read.fiscalYear)
        return QStringLiteral("the settings changed by the write-back: ") + shown(read.name);
    return {};
}

// Parses the decoded text as note lines, and a refused parse must return no notes. Each accepted
// note must have a finite amount in range and kept to the cent, hold no unwritable value, and
// already equal its fitted form. The notes written back with NoteLineText must parse to the same
// number of notes, each equal to its original.
QString checkNoteLines(const QByteArray& input)
{
    const talmer::NoteLinesRead read = talmer::ParseNoteLines(platform::decodeText(input));
    if (!read.ok()) {
        if (!read.notes.isEmpty())
            return QStringLiteral("a malformed record with notes returned");
        return {};
    }
    QString written;
    for (const talmer::Note& note : read.notes) {
        if (!std::isfinite(note.sume) || !common::AmountInRange(note.sume))
            return QStringLiteral("an accepted amount is not finite or out of range: ") +
                   QString::number(note.sume, 'g', 17);
        if (const QString fault = checkAmountToTheCent(note.sume); !fault.isEmpty())
            return fault;
        if (talmer::noteHasUnwritableValue(note))
            return QStringLiteral("an accepted note holds a quote or a line break: ") + shown(note.explic);
        if (note != talmer::fitNote(note))
            return QStringLiteral("an accepted note is not fitted to its widths");
        written += talmer::NoteLineText(note);
    }
    // The text built from every accepted note must be accepted as a whole and must give back one
    // note for each note written.
    const talmer::NoteLinesRead again = talmer::ParseNoteLines(written);
    if (!again.ok())
        return QStringLiteral("re-written notes are refused: ") + again.error;
    if (again.notes.size() != read.notes.size())
        return QStringLiteral("re-written notes read back as %1 of %2")
            .arg(again.notes.size())
            .arg(read.notes.size());
    for (int i = 0; i < read.notes.size(); ++i) {
        talmer::Note expected = read.notes[i];
        talmer::Note back = again.notes[i];
        // The file states the amount in 15 significant digits: that is what must come back.
        if (common::NumberText(back.sume) != common::NumberText(expected.sume))
            return QStringLiteral("note %1: amount %2 reads back as %3")
                .arg(i + 1)
                .arg(common::NumberText(expected.sume), common::NumberText(back.sume));
        // Once the amounts agree to 15 digits, the reread note takes the original's exact amount,
        // so the whole-note comparison below tests only the other fields.
        back.sume = expected.sume;
        if (back != expected)
            return QStringLiteral("note %1 changed by the round trip: ").arg(i + 1) + shown(expected.explic);
    }
    return {};
}

namespace {

// The number a whole text states, read by the C library in the "C" locale (an amount too
// small for a double is the nearest one); `whole` false when the text is not all number.
double statedNumber(const QString& text, bool* whole)
{
    // The C-locale object is made once, so strtod_l always takes '.' as the decimal point,
    // whatever locale the process runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // toLatin1 turns each character outside Latin-1 into a question mark; the comparison below
    // catches that loss.
    const QByteArray latin = text.toLatin1();
    char* end = nullptr;
    // The number counts as whole only when the text is not empty, strtod_l used up every byte, and
    // no character was lost to Latin-1. So 1.5 is whole, 1.5x stops at x and is not, an empty text
    // is not, and a NUL byte inside the text stops the parse short.
    const double value = strtod_l(latin.constData(), &end, cLocale);
    *whole = !latin.isEmpty() && end == latin.constData() + latin.size() &&
             QString::fromLatin1(latin) == text;
    return value;
}

// The properties of the records the one BalanceLine reader accepted from `text`: the
// records are the text's values five at a time, none cut by a quote of its own, each
// account a non-empty trimmed account without a quote or a control character, each amount
// a bare value (never one in double quotes) and the number it states (empty: 0), finite,
// within the amount limit and kept to the cent by a file.
QString checkAcceptedRecords(const QString& text, const QVector<common::BalanceRow>& rows)
{
    // Walks the text's values in step with the accepted rows, five values to each row: the account
    // first, then IND, INC, RUD and RUC.
    common::FieldReader reader(text);
    for (const common::BalanceRow& row : rows) {
        QString values[5];
        for (int v = 0; v < 5; ++v) {
            const std::optional<QString> next = reader.next();
            if (!next)
                return QStringLiteral("more records accepted than the text holds");
            // A value that the reader flagged as cut by a quote of its own must never appear in an
            // accepted record.
            if (reader.lastWasCut())
                return QStringLiteral("an accepted value was cut by a quote of its own: ") + shown(*next);
            if (v > 0 && reader.lastWasQuoted())
                return QStringLiteral("an accepted amount was read from a quoted value: ") + shown(*next);
            values[v] = *next;
        }
        // The account must be the first value with its blanks trimmed, and it must not be empty.
        if (row.cont.isEmpty() || row.cont != common::trimBlanks(values[0]))
            return QStringLiteral("an accepted account is empty or not its value: ") + shown(row.cont);
        if (common::hasQuoteOrControl(row.cont))
            return QStringLiteral("an accepted account no record can carry: ") + shown(row.cont);
        const double amounts[4] = {row.ind, row.inc, row.rud, row.ruc};
        for (int i = 0; i < 4; ++i) {
            const QString value = values[i + 1].trimmed();
            bool number = true;
            // An empty amount value stands for 0. Any other value must parse whole in the C locale
            // and equal the row's amount exactly; for example, the value " 12.5 ", trimmed to
            // 12.5, must give an amount of exactly 12.5.
            const double stated = value.isEmpty() ? 0.0 : statedNumber(value, &number);
            if (!number || stated != amounts[i])
                return QStringLiteral("an accepted amount is not the number its value states: ") +
                       shown(values[i + 1]);
            if (!std::isfinite(amounts[i]) || !common::AmountInRange(amounts[i]))
                return QStringLiteral("an accepted amount is past the amount limit: ") + shown(values[i + 1]);
            if (const QString fault = checkAmountToTheCent(amounts[i]); !fault.isEmpty())
                return fault;
        }
    }
    // Every value of the text must belong to an accepted record; a value left over here was taken
    // into no record.
    if (reader.next())
        return QStringLiteral("the text holds values past its accepted records");
    return {};
}

// Accepted records written back as the archive writes a memo (StoredBalanceMemo, each
// account as its UTF-8 text) read back, records one a line or over lines, as a month
// balance stores them: each account cut to 15, each amount rounded; and written again they
// give the same text.
QString checkWrittenBack(const QVector<common::BalanceRow>& rows, common::RecordSpan span)
{
    // Each row's account becomes its UTF-8 bytes, with the amounts unchanged, which is the form
    // the memo writer takes.
    const auto stored = [](const common::BalanceRow& row) {
        return common::StoredBalanceRow{row.cont.toUtf8(), row.ind, row.inc, row.rud, row.ruc};
    };
    QVector<common::StoredBalanceRow> records;
    records.reserve(rows.size());
    for (const common::BalanceRow& row : rows)
        records.append(stored(row));
    // The memo writer may refuse records, but refusing records the reader accepted is a fault.
    const std::optional<QByteArray> memo = common::StoredBalanceMemo(records);
    if (!memo)
        return QStringLiteral("accepted records make no memo");
    QVector<common::BalanceRow> again;
    if (!common::ReadBalanceRecords(QString::fromUtf8(*memo), again, nullptr, span))
        return QStringLiteral("a written balance is refused");
    if (again.size() != rows.size())
        return QStringLiteral("a written balance reads back as %1 of %2 records")
            .arg(again.size())
            .arg(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const common::BalanceRow& row = rows[i];
        const common::BalanceRow& back = again[i];
        // The record written alone serves both as the message text and as the reference for the
        // rewrite test below.
        const std::optional<QByteArray> line = common::StoredBalanceMemo({stored(row)});
        // The account cut to 15 characters as a text column counts them: code points, a
        // character beyond U+FFFF one character as its UTF-8 is.
        qsizetype units = 0;
        // Walks 15 characters in UTF-16 units, where a surrogate pair takes two units and a lone
        // high surrogate at the end takes one. For 14 plain characters followed by U+1F600 and
        // more, units ends at 16, so the cut keeps that character whole.
        for (int characters = 0; characters < 15 && units < row.cont.size(); ++characters)
            units += row.cont.at(units).isHighSurrogate() && units + 1 < row.cont.size() ? 2 : 1;
        const QString cut = row.cont.left(units);
        // The reread account must be the cut account trimmed, and each amount must be the original
        // rounded by RoundMoney.
        if (back.cont != common::trimBlanks(cut) ||
            back.ind != common::RoundMoney(row.ind) || back.inc != common::RoundMoney(row.inc) ||
            back.rud != common::RoundMoney(row.rud) || back.ruc != common::RoundMoney(row.ruc))
            return QStringLiteral("balance record %1 changed by the round trip: ").arg(i + 1) +
                   QString::fromUtf8(line.value_or(QByteArray())).trimmed();
        // The reread record written alone must give the same memo text as the original, so a
        // second round trip changes nothing more.
        if (common::StoredBalanceMemo({stored(back)}) != line)
            return QStringLiteral("balance record %1 is written differently after a re-read").arg(i + 1);
    }
    return {};
}

// BalanceLine text through the one reader with records of `span`: a refused text gives no
// records and names one of its lines; accepted records keep checkAcceptedRecords and, in
// either span, checkWrittenBack.
QString checkBalanceText(const QString& text, common::RecordSpan span)
{
    QVector<common::BalanceRow> rows;
    int badLine = 0;
    // A refused text must leave rows empty and name a bad line between 1 and the count of carriage
    // returns plus line feeds, plus one.
    if (!common::ReadBalanceRecords(text, rows, &badLine, span)) {
        if (!rows.isEmpty())
            return QStringLiteral("a refused text returned records");
        if (badLine < 1 || badLine > int(text.count(u'\n') + text.count(u'\r')) + 1)
            return QStringLiteral("the bad line %1 is not a line of the text").arg(badLine);
        return {};
    }
    if (const QString fault = checkAcceptedRecords(text, rows); !fault.isEmpty())
        return fault;
    // The write-back is tried in both spans, whatever span the text was read in, so a written memo
    // must be accepted both as records over lines and as one record a line.
    for (const common::RecordSpan back : {common::RecordSpan::RunsOverLines, common::RecordSpan::OneLine})
        if (const QString fault = checkWrittenBack(rows, back); !fault.isEmpty())
            return fault;
    return {};
}

// The input read as an archived memo is read, as stored (its bytes): the records the
// decoded text holds (records over lines), each account its bytes as stored, that is the
// account of the decoded text once cut to 15 characters and trimmed; written back as a
// memo of stored accounts (StoredBalanceMemo) they read back the same, byte for byte.
QString checkStoredMemo(const QByteArray& input)
{
    // A UTF-8 byte order mark at the start is left out of the body that the text reading uses; the
    // stored reading below still gets the whole input.
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = input.startsWith(bom) ? input.mid(3) : input;
    // A second mark is a character of the first value, which the text decoding would drop.
    if (body.startsWith(bom))
        return {};
    // The body counts as UTF-8 when decoding and re-encoding it gives the same bytes. This choice
    // decides how stored account bytes are read below.
    const bool utf8 = QString::fromUtf8(body).toUtf8() == body;
    // The characters a stored account holds: in a UTF-8 memo its UTF-8 (its own leading
    // U+FEFF a character of it); in a memo of another code page its bytes as that code page
    // reads them, or, for an account cut to its width, the characters every reader reads of
    // the cut (a cut of a code page's bytes that would read as other characters in UTF-8 is
    // stored as the UTF-8 of its characters).
    auto readings = [utf8](const QByteArray& bytes) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        if (utf8)
            return QStringList{decoder.decode(bytes)};
        // For a memo that is not UTF-8, a stored account may be read in two ways, as Windows-1250
        // or with the stored-text decoding, and one of them must match.
        return QStringList{platform::decodeWindows1250(bytes), platform::decodeStoredText(bytes)};
    };
    QVector<common::BalanceRow> rows;
    QVector<common::StoredBalanceRow> stored;
    // The decoded body is read as the text reader sees it, with records allowed to run over lines.
    const bool textRead = common::ReadBalanceRecords(platform::decodeText(body), rows, nullptr,
                                                     common::RecordSpan::RunsOverLines);
    // The stored reader gets the raw input, mark included, and must accept it exactly when the
    // text reader accepts the decoded body.
    if (common::ReadStoredBalanceRecords(input, stored, common::RecordSpan::RunsOverLines) != textRead)
        return QStringLiteral("the memo as stored is read %1 and its decoded text %2")
            .arg(textRead ? "refused" : "accepted", textRead ? "accepted" : "refused");
    // A refused memo must give no stored records, and nothing more is checked for it.
    if (!textRead)
        return stored.isEmpty() ? QString() : QStringLiteral("a refused memo returned records");
    if (stored.size() != rows.size())
        return QStringLiteral("the memo as stored gives %1 records of %2").arg(stored.size()).arg(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const common::BalanceRow& row = rows[i];
        const common::StoredBalanceRow& back = stored[i];
        const QStringList accounts = readings(back.cont);
        // Some reading of the stored bytes must equal the account itself, or must be a leading
        // part of it when the account is longer than 15 UTF-16 units. So a 7-unit account must
        // match whole, while a 20-unit one need only match as a prefix.
        const bool readAsHeld = std::any_of(accounts.cbegin(), accounts.cend(), [&row](const QString& account) {
            return row.cont.startsWith(account) && (row.cont.size() > 15 || account == row.cont);
        });
        // The stored account must be non-empty and at most 15 stored characters, and, seen byte by
        // byte as Latin-1, it must hold no quote or control character.
        if (back.cont.isEmpty() || platform::storedCharacters(back.cont) > 15 ||
            common::hasQuoteOrControl(QString::fromLatin1(back.cont)) || !readAsHeld)
            return QStringLiteral("stored account %1 is not the account read: ").arg(i + 1) + shown(row.cont);
        // The stored amounts must be exactly the amounts the text reading gave, not rounded.
        if (back.ind != row.ind || back.inc != row.inc || back.rud != row.rud || back.ruc != row.ruc)
            return QStringLiteral("stored record %1 has amounts of its own").arg(i + 1);
    }
    // Read account by account (ForEachMemoRecord), the same records: each account the
    // characters of its stored bytes, which an account of 15 characters or fewer keeps whole.
    QVector<common::BalanceRow> byAccount;
    // ForEachMemoRecord passes each record to the callback. It must accept the memo and give as
    // many records as the stored reading.
    if (!common::ForEachMemoRecord(input, [&byAccount](common::BalanceRow&& row) { byAccount.append(row); },
                                   nullptr, common::RecordSpan::RunsOverLines) ||
        byAccount.size() != stored.size())
        return QStringLiteral("the memo read account by account gives other records");
    for (int i = 0; i < stored.size(); ++i) {
        const common::BalanceRow& row = byAccount[i];
        if (row.ind != stored[i].ind || row.inc != stored[i].inc || row.rud != stored[i].rud ||
            row.ruc != stored[i].ruc)
            return QStringLiteral("record %1 read account by account has amounts of its own").arg(i + 1);
        // toUcs4 counts code points, so a surrogate pair counts as one; accounts of more than 15
        // code points are exempt from the character test.
        if (row.cont.toUcs4().size() <= 15 && row.cont != platform::decodeStoredText(stored[i].cont))
            return QStringLiteral("account %1 read account by account is not its stored bytes' characters: ")
                       .arg(i + 1) + shown(row.cont);
    }
    // The stored records, written back as a memo, must reread one record a line with the same
    // account bytes and each amount rounded by RoundMoney.
    const std::optional<QByteArray> memo = common::StoredBalanceMemo(stored);
    if (!memo)
        return QStringLiteral("accounts read from a memo make no memo");
    QVector<common::StoredBalanceRow> again;
    if (!common::ReadStoredBalanceRecords(*memo, again, common::RecordSpan::OneLine) ||
        again.size() != stored.size())
        return QStringLiteral("a written memo of stored accounts does not read back");
    for (int i = 0; i < stored.size(); ++i)
        if (again[i].cont != stored[i].cont || again[i].ind != common::RoundMoney(stored[i].ind) ||
            again[i].inc != common::RoundMoney(stored[i].inc) ||
            again[i].rud != common::RoundMoney(stored[i].rud) ||
            again[i].ruc != common::RoundMoney(stored[i].ruc))
            return QStringLiteral("stored record %1 changed by the round trip").arg(i + 1);
    return {};
}

}  // namespace

// Checks a text of BalanceLine records in four ways: its first values read as amounts, its records
// read over lines, the same input read as stored memo bytes, and a one-record-a-line reading that
// must agree with the over-lines one.
QString checkBalanceLines(const QByteArray& input)
{
    const QString text = platform::decodeText(input);
    // Every value of the text read as an amount, the way the readers take them.
    common::FieldReader reader(text);
    int count = 0;
    while (const std::optional<QString> value = reader.next()) {
        // Only the first 64 values are read as amounts, which bounds the work that one long input
        // can cause.
        if (++count > 64)
            break;
        // Each value, whatever it holds, becomes an amount through LeadingNumber and must keep
        // checkAmount's properties; the fault names the value it came from.
        const QString fault = checkAmount(common::LeadingNumber(*value));
        if (!fault.isEmpty())
            return fault + QStringLiteral(" (read from ") + shown(*value) + u')';
    }
    // Read as an archived memo is read (records that may run over lines) and one record a
    // line: a text of one record a line is the same records either way.
    if (const QString fault = checkBalanceText(text, common::RecordSpan::RunsOverLines); !fault.isEmpty())
        return fault;
    if (const QString fault = checkStoredMemo(input); !fault.isEmpty())
        return fault;
    QVector<common::BalanceRow> byLine;
    QVector<common::BalanceRow> over;
    // When the text reads as one record a line, reading it with records over lines must also
    // succeed and give the same number of records. Only the count is compared.
    if (common::ReadBalanceRecords(text, byLine, nullptr, common::RecordSpan::OneLine) &&
        (!common::ReadBalanceRecords(text, over, nullptr, common::RecordSpan::RunsOverLines) ||
         over.size() != byLine.size()))
        return QStringLiteral("a text of one record a line is not read the same with records over lines");
    return {};
}

// Checks platform::decodeText. Valid UTF-8 must come back unchanged through encodeText, and any
// other input must decode to one character per byte. The decoded text must also come back
// unchanged from a UTF-8 write and reread, and split lines must hold no line end.
QString checkDecoding(const QByteArray& input)
{
    const QString text = platform::decodeText(input);
    // Valid UTF-8 (a byte order mark at the start aside) is read as UTF-8.
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = input.startsWith(bom) ? input.mid(3) : input;
    // The input counts as valid UTF-8 when the whole input, decoded and re-encoded, equals the
    // body, which is the input without a leading mark.
    const bool validUtf8 = QString::fromUtf8(input).toUtf8() == body;
    if (validUtf8) {
        if (platform::encodeText(text) != body)
            return QStringLiteral("valid UTF-8 is not read as such");
    } else {
        // Any other input is read as Windows-1250, one character per byte.
        if (text.size() != input.size())
            return QStringLiteral("Windows-1250 text of %1 characters from %2 bytes")
                .arg(text.size())
                .arg(input.size());
        for (int i = 0; i < input.size(); ++i) {
            const auto b = static_cast<unsigned char>(input[i]);
            const char16_t c = text.at(i).unicode();
            // An ASCII byte must decode to itself, and a byte of 0x80 or above must decode to a
            // character at or above U+0080 other than the replacement character. So 0x41 must give
            // U+0041, while 0x9A may give any non-ASCII character except U+FFFD.
            if ((b < 0x80 && c != b) || (b >= 0x80 && (c < 0x80 || c == 0xFFFD)))
                return QStringLiteral("byte %1 decoded as U+%2").arg(uint(b), 2, 16, QChar(u'0')).arg(uint(c), 4, 16, QChar(u'0'));
        }
    }
    // A decoded text written as UTF-8 and read again is the same text (a byte order mark
    // at its very start is no character of the text).
    if (!text.startsWith(QChar(0xFEFF))) {
        // The text is written with writeTextAtomic into its own folder and read back with
        // readTextFile, and it must come back exactly.
        const QString folder = freshFolder(QStringLiteral("decoding"));
        const QString path = folder + QLatin1String("/TEXT.TXT");
        if (!platform::writeTextAtomic(path, text))
            return QStringLiteral("the text cannot be written");
        bool ok = false;
        const QString back = platform::readTextFile(path, &ok);
        if (!ok || back != text)
            return QStringLiteral("the text written as UTF-8 reads back differently");
    }
    // splitLines must leave no carriage return or line feed inside a line.
    for (const QString& line : platform::splitLines(text))
        if (line.contains(u'\r') || line.contains(u'\n'))
            return QStringLiteral("a split line holds a line end");
    return {};
}

namespace {

// The names an entry carries, split at both separators.
bool hasParentPart(const QString& name)
{
    // Backslashes become slashes first, so both a\..\b and a/../b have a .. part, while a name
    // like a..b has none.
    QString parts = name;
    parts.replace(u'\\', u'/');
    return parts.split(u'/').contains(QStringLiteral(".."));
}

// Every path below `folder`, links not followed, with what each is: the link's target for
// a link, the bytes for a file, nothing for a folder.
QHash<QString, QByteArray> snapshot(const QString& folder)
{
    // Each path the iterator yields is a key. The tags link:, folder and file: keep a file from
    // matching a link or folder whose text happens to be the same. Without FollowSymlinks the
    // iterator does not descend through links, so the folder behind OUT is not walked from inside
    // target.
    QHash<QString, QByteArray> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            items.insert(path, "link:" + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            items.insert(path, "folder");
        else
            items.insert(path, "file:" + readBytes(path));
    }
    return items;
}

}  // namespace

QString checkPackage(const QByteArray& input)
{
    // root/outside: a folder and a file the package must never reach;
    // root/target: the target folder with a sub-folder and links pointing outside.
    const QString root = freshFolder(QStringLiteral("package"));
    const QString outside = root + QLatin1String("/outside");
    const QString target = root + QLatin1String("/target");
    QDir().mkpath(outside);
    QDir().mkpath(target + QLatin1String("/SUB"));
    writeBytes(outside + QLatin1String("/KEEP.TXT"), "outside");
    // OUT links to the outside folder, LINK.TXT to the outside file, and DANGLING.TXT, a relative
    // link, to an outside file that does not exist. An unpacking that wrote through any of these
    // links would change outside, which the checks below catch.
    QFile::link(outside, target + QLatin1String("/OUT"));
    QFile::link(outside + QLatin1String("/KEEP.TXT"), target + QLatin1String("/LINK.TXT"));
    QFile::link(QStringLiteral("../outside/NEW.TXT"), target + QLatin1String("/DANGLING.TXT"));
    // Both trees are recorded before any unpacking, so changes can be found afterwards.
    const QHash<QString, QByteArray> outsideBefore = snapshot(outside);
    const QHash<QString, QByteArray> targetBefore = snapshot(target);

    const installer::PackageBytes package(input);
    // Entry names are checked below only while checkPackage accepts the package, and unnamed
    // entries are passed over.
    const installer::PackageCheck check = installer::checkPackage(package, target);
    for (const installer::PackageEntry& entry : check.entries) {
        if (!check.ok())
            break;
        if (entry.name.isEmpty())
            continue;
        if (hasParentPart(entry.name))
            return QStringLiteral("an entry name with \"..\" is accepted: ") + shown(entry.name);
        const QString path = installer::entryPath(target, entry.name);
        // Canonical paths resolve links. An entry under OUT has the outside folder as its
        // canonical parent, so it fails the test of lying inside the target.
        const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
        const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
        if (folder != canonicalTarget && !folder.startsWith(canonicalTarget + u'/'))
            return QStringLiteral("an accepted entry lands outside: ") + shown(entry.name);
    }

    // The package is unpacked whether or not it was accepted, so a refused package is also tested
    // to change nothing.
    const installer::UnpackResult result = installer::unpackPackage(package, target);
    if (result.ok && !check.ok())
        return QStringLiteral("a refused package was unpacked");
    if (!check.ok() && snapshot(target) != targetBefore)
        return QStringLiteral("a refused package wrote into the target folder");
    // Whole or not at all: an unpacking that failed and put every file back leaves the
    // folder as it was.
    if (!result.ok && result.notRestored.isEmpty() && snapshot(target) != targetBefore)
        return QStringLiteral("a failed unpacking left the target folder changed");
    // The outside tree must be untouched in every case. The root must then hold just its two
    // folders, compared in QDir's default name order.
    if (snapshot(outside) != outsideBefore)
        return QStringLiteral("the unpacking changed a file outside the target folder");
    const QStringList rootItems =
        QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (rootItems != QStringList{QStringLiteral("outside"), QStringLiteral("target")})
        return QStringLiteral("the unpacking wrote beside the target folder: ") + rootItems.join(u',');
    const QHash<QString, QByteArray> after = snapshot(target);
    // Every link present before must still be the same link, with the same target, afterwards.
    for (auto it = targetBefore.cbegin(); it != targetBefore.cend(); ++it)
        if (it.value().startsWith("link:") && after.value(it.key()) != it.value())
            return QStringLiteral("a link of the target folder was replaced: ") + it.key();
    if (result.ok) {
        // Each written file holds the contents of the last entry written to it.
        QHash<QString, QByteArray> expected;
        // QHash::insert replaces an existing value, so when two entries name one file the later
        // one wins. For entries A.TXT holding x and then A.TXT holding y, the expected contents
        // are y.
        for (const installer::PackageEntry& entry : check.entries)
            if (!entry.name.isEmpty())
                expected.insert(installer::entryPath(target, entry.name),
                                package.contents(entry.contentFirst, entry.byteCount));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (it.key().isEmpty() || readBytes(it.key()) != it.value())
                return QStringLiteral("an unpacked file differs from its entry: ") + it.key();
    }
    return {};
}

QString checkWorkAreaBalance(const QByteArray& input)
{
    // Checks a work area balance: the decoded text goes through the shared BalanceLine checks,
    // with records never running over lines.
    return checkBalanceText(platform::decodeText(input), common::RecordSpan::OneLine);
}

// Writes the input as the synthetic list file and imports it into a TotallingGrid; a failed import
// has no properties. An imported list must stay within its row limit and offer one account choice
// per row, each at most 10 characters and trimmed. Its save plan may have no more rows than were
// imported, and no column may be wider than its width.
QString checkTotallingList(const QByteArray& input)
{
    const QString folder = freshFolder(QStringLiteral("totalling"));
    if (!writeBytes(folder + QLatin1Char('/') + QLatin1String(talmer::kSyntheticListFile), input))
        return QStringLiteral("cannot write the input");
    talmer::TotallingGrid grid;
    if (!grid.importSyntheticList(folder))
        return {};
    if (grid.listCount() < 0 || grid.listCount() > talmer::kSyntheticListLimit)
        return QStringLiteral("%1 rows imported").arg(grid.listCount());
    if (grid.accountChoices().size() != grid.listCount())
        return QStringLiteral("the choices are not the accounts");
    for (int row = 1; row <= grid.listCount(); ++row) {
        const QString account = grid.accountChoices().at(row - 1);
        if (account.size() > 10 || account != common::trimBlanks(account))
            return QStringLiteral("an imported account is not fitted: ") + shown(account);
        // findAccount must give a row from 1 up to the account's own row. So for an account
        // repeated at rows 1 and 2, the lookup from row 2 may return row 1.
        if (grid.findAccount(account) < 1 || grid.findAccount(account) > row)
            return QStringLiteral("an imported account is not found: ") + shown(account);
    }
    const talmer::TotallingGrid::SavePlan plan = grid.planSave();
    if (plan.rows.size() > grid.listCount())
        return QStringLiteral("more rows planned than imported");
    // Widths are counted in stored characters of the encoded bytes: 10 for the account and 100 for
    // the name.
    for (const auto& row : plan.rows)
        if (platform::storedCharacters(row.account.bytes) > 10 ||
            platform::storedCharacters(row.name.bytes) > 100)
            return QStringLiteral("a planned row is wider than its columns: ") +
                   shown(QString::fromUtf8(row.account.bytes));
    return {};
}

// Reads the footer offset file. An offset that is read must fit in 16 bits, be written as its
// decimal followed by CRLF (-5 as -5\r\n), and read back the same.
QString checkFooterOffset(const QByteArray& input)
{
    const QString folder = freshFolder(QStringLiteral("footer"));
    const QString path = folder + QLatin1Char('/') + QLatin1String(kestra::kFooterFile);
    if (!writeBytes(path, input))
        return QStringLiteral("cannot write the input");
    const std::optional<int> offset = kestra::ReadFooterOffset(folder);
    // An offset that cannot be read has no properties to check.
    if (!offset)
        return {};
    if (*offset < -32768 || *offset > 32767)
        return QStringLiteral("offset %1 is no 16-bit number").arg(*offset);
    if (!kestra::WriteFooterOffset(folder, *offset))
        return QStringLiteral("the offset cannot be written");
    if (readBytes(path) != QByteArray::number(*offset) + "\r\n")
        return QStringLiteral("the offset is written as ") + QString::fromLatin1(readBytes(path));
    const std::optional<int> again = kestra::ReadFooterOffset(folder);
    if (again != offset)
        return QStringLiteral("offset %1 reads back otherwise").arg(*offset);
    return {};
}

// Reads the missing-accounts list, and each account must be trimmed. The accounts of at most 15
// characters that fit a chart record are written back, padded to 15 by fitText, and the written
// list must read back as exactly that set.
QString checkMissingList(const QByteArray& input)
{
    const QSet<QString> accounts = talmer::ReadMissingList(platform::decodeText(input));
    QByteArray written;
    QSet<QString> writable;
    // The accounts come as a set, so duplicates in the input collapse and their order does not
    // matter.
    for (const QString& account : accounts) {
        if (account != common::trimBlanks(account))
            return QStringLiteral("an account is not trimmed: ") + shown(account);
        // The list only ever receives accounts of 15 characters that a chart record holds.
        if (account.size() > 15 || !talmer::FitsChartRecord(account))
            continue;
        writable.insert(account);
        written += platform::encodeText(talmer::MissingListLine(common::fitText(account, 15)));
    }
    const QSet<QString> again = talmer::ReadMissingList(platform::decodeText(written));
    if (again != writable)
        return QStringLiteral("the written list reads back as %1 of %2 accounts")
            .arg(again.size())
            .arg(writable.size());
    return {};
}

// Takes the printer font offset from DOS.MCO and requires that neither program turn it into a font
// size that is not finite. This covers the accounting program's printed size from 8.5, and both
// report control kinds starting from size 8.
QString checkPrinterOffset(const QByteArray& input)
{
    const QString folder = freshFolder(QStringLiteral("printer"));
    if (!writeBytes(folder + QLatin1String("/DOS.MCO"), input))
        return QStringLiteral("cannot write the input");
    const QString offset = common::readCompanySettings(folder).printerFontOffset;
    // The printed reports of the accounting program.
    if (!std::isfinite(common::PrintedFontSize(offset, 8.5)))
        return QStringLiteral("a printed font size that is not finite from ") + shown(offset);
    // The report layouts of the report program.
    for (const platform::report::ControlKind kind :
         {platform::report::ControlKind::TextBox, platform::report::ControlKind::Function}) {
        platform::report::Control control;
        control.name = QStringLiteral("Text1");
        control.kind = kind;
        control.font.size = 8;
        try {
            if (kind == platform::report::ControlKind::TextBox)
                kestra::AdjustTextBoxFont(control, 1, offset);
            else
                kestra::AdjustFunctionFont(control, 1, offset);
        } catch (const platform::report::ReportError&) {
            // A layout that refuses the offset with ReportError has nothing to check for that
            // kind.
            continue;
        }
        if (!std::isfinite(control.font.size))
            return QStringLiteral("a report font size that is not finite from ") + shown(offset);
    }
    return {};
}

// Reads the daily copy folders from the decoded text. There must be no more folders than lines,
// and each folder must be non-empty, trimmed and free of line ends. The folders written one per
// CRLF line must read back as the same list, in the same order.
QString checkCopyFolders(const QByteArray& input)
{
    const QString text = platform::decodeText(input);
    const QStringList folders = talmer::DailyCopyFolders(text);
    if (folders.size() > platform::splitLines(text).size())
        return QStringLiteral("more folders than lines");
    for (const QString& folder : folders) {
        if (folder.isEmpty() || folder != common::trimBlanks(folder))
            return QStringLiteral("a folder empty or not trimmed: ") + shown(folder);
        if (folder.contains(u'\r') || folder.contains(u'\n'))
            return QStringLiteral("a folder holds a line end: ") + shown(folder);
    }
    // The list written one folder a line names the same folders.
    if (talmer::DailyCopyFolders(folders.join(QStringLiteral("\r\n"))) != folders)
        return QStringLiteral("the folders written one a line read back otherwise");
    return {};
}

// Reads closing balances from the extract bytes, and a refused extract must give none. Each
// accepted account must be trimmed, and each balance in cents must lie strictly inside twice the
// amount limit, so with a limit of L cents both -2L and 2L are faults.
QString checkBalanceExtract(const QByteArray& input)
{
    QHash<QString, qint64> closing;
    if (!talmer::ReadClosingBalances(input, closing)) {
        if (!closing.isEmpty())
            return QStringLiteral("a refused extract gave balances");
        return {};
    }
    for (auto it = closing.cbegin(); it != closing.cend(); ++it) {
        if (it.key() != common::trimBlanks(it.key()))
            return QStringLiteral("an account not trimmed: ") + shown(it.key());
        // Two amounts on a side, each within the amount limit.
        if (it.value() <= -2 * common::kAmountLimitCents || it.value() >= 2 * common::kAmountLimitCents)
            return QStringLiteral("a closing balance past what the amounts can make for ") +
                   shown(it.key());
    }
    return {};
}

QString checkLiveValueConversion(const QByteArray& input)
{
    // Built once: the date pattern and seven columns, namely text of widths 1, 10 and 40, DOUBLE,
    // SMALLINT, LONG and DATETIME.
    static const QRegularExpression storedDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    static const platform::ColumnInfo columns[] = {
        platform::parseColumnType(QStringLiteral("T1"), QStringLiteral("TEXT(1)")),
        platform::parseColumnType(QStringLiteral("T10"), QStringLiteral("TEXT(10)")),
        platform::parseColumnType(QStringLiteral("T40"), QStringLiteral("TEXT(40)")),
        platform::parseColumnType(QStringLiteral("D"), QStringLiteral("DOUBLE")),
        platform::parseColumnType(QStringLiteral("S"), QStringLiteral("SMALLINT")),
        platform::parseColumnType(QStringLiteral("L"), QStringLiteral("LONG")),
        platform::parseColumnType(QStringLiteral("DT"), QStringLiteral("DATETIME")),
    };
    const QString text = platform::decodeText(input);
    for (const platform::ColumnInfo& column : columns) {
        QVariant stored;
        // A column that refuses the text is skipped; only a value the column converted must keep
        // the properties.
        if (!common::acceptConverted(column, text, stored))
            continue;
        const QString what = column.name + QStringLiteral(" from ") + shown(text);
        QVariant again;
        // The converted value must itself pass acceptValue unchanged, so storing it a second time
        // alters nothing.
        if (!platform::acceptValue(column, stored, again) || again != stored)
            return QStringLiteral("a converted value the column does not take as it stands: ") + what;
        switch (column.kind) {
        case platform::ColumnKind::Text: {
            // Text is compared in code points: the stored text may be at most the column's width
            // and must be the start of the input.
            const QList<uint> points = stored.toString().toUcs4();
            if (points.size() > column.textSize || text.toUcs4().mid(0, points.size()) != points)
                return QStringLiteral("a cut text is no prefix within the width: ") + what;
            break;
        }
        case platform::ColumnKind::Double:
        case platform::ColumnKind::SmallInt:
        case platform::ColumnKind::Long: {
            bool number = false;
            const double value = stored.toDouble(&number);
            if (!number || !std::isfinite(value))
                return QStringLiteral("a converted number is not finite: ") + what;
            // Whole-number columns take the number rounded (ties to even), as the engine did.
            double meant = 0;
            // The number must be the one ParseRomanianNumber reads from the text: exactly that
            // value for DOUBLE, and rounded by nearbyint for whole-number columns. So 2.5 is
            // stored as 2 and 3.5 as 4 under the default rounding mode.
            if (!common::ParseRomanianNumber(text, meant) ||
                (column.kind == platform::ColumnKind::Double ? meant : std::nearbyint(meant)) != value)
                return QStringLiteral("a converted number is not the one written: ") + what;
            break;
        }
        case platform::ColumnKind::DateTime: {
            // The date text must match YYYY-MM-DD and name a real day, so a well-shaped text with
            // a month of 13 fails the QDate test.
            const QString date = stored.toString();
            if (!storedDate.match(date).hasMatch() ||
                !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
                return QStringLiteral("a converted date is not YYYY-MM-DD: ") + what + u' ' + shown(date);
            break;
        }
        default:
            break;
        }
    }
    return {};
}

const std::vector<Target>& targets()
{
    // Each name is the folder holding the target's seeds and findings, and the name of its test
    // instance. The list is built once, on the first call.
    static const std::vector<Target> all = {
        {"fields", checkFields},         {"chart", checkChart},
        {"company", checkCompany},       {"noteline", checkNoteLines},
        {"balanceline", checkBalanceLines}, {"decoding", checkDecoding},
        {"package", checkPackage},
        {"workarea", checkWorkAreaBalance},  {"totalling", checkTotallingList},
        {"footer", checkFooterOffset},       {"missinglist", checkMissingList},
        {"printeroffset", checkPrinterOffset}, {"copyfolders", checkCopyFolders},
        {"extract", checkBalanceExtract},    {"liveconversion", checkLiveValueConversion},
    };
    return all;
}

int fuzzOne(Check check, const uint8_t* data, size_t size)
{
    // The fuzz engine's bytes are copied into a QByteArray that the check reads.
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString fault = check(input);
    if (!fault.isEmpty()) {
        // A broken property is printed and the process aborts, so the fuzz engine stops and
        // reports this input; otherwise the call returns 0.
        std::fprintf(stderr, "property violated: %s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}

}  // namespace fuzzcheck
