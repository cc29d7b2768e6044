/*
 * Builds a plain-text print page in memory, item by item against column stops, then either writes
 * it whole into TIPAR.TXT (save) or streams it piece by piece into a file through PrintFileOutput,
 * which can drop lines holding only blanks. Each take empties the writer but leaves its column
 * count alone, so a line can carry on across pieces. Also gives the company heading as text lines
 * or as HTML with its values escaped.
 */
#include "common/printfile.h"

#include "common/company.h"
#include "common/money.h"
#include "platform/atomic_file.h"
#include "platform/text_decoding.h"

namespace common {

PrintFileWriter& PrintFileWriter::item(const QString& text)
{
    text_ += text;
    // The column grows by the text's length in UTF-16 units; a line break inside the text does not
    // reset it, only endLine and a wrapping tab do.
    col_ += int(text.size());
    return *this;
}

PrintFileWriter& PrintFileWriter::money(double amount) { return item(FormatMoney(amount)); }

PrintFileWriter& PrintFileWriter::tab(int column)
{
    if (column < 1)
        column = 1;
    // With the column at 12, tab(8) writes CR LF and 7 blanks and leaves the column at 8; at
    // column 5 it writes 3 blanks; at column 8 it writes nothing.
    if (col_ > column) {
        // Already past the stop: the item goes to that column of a new line.
        text_ += QStringLiteral("\r\n");
        text_.resize(text_.size() + column - 1, u' ');
    } else {
        text_.resize(text_.size() + column - col_, u' ');
    }
    col_ = column;
    return *this;
}

PrintFileWriter& PrintFileWriter::endLine()
{
    text_ += QStringLiteral("\r\n");
    col_ = 1;
    return *this;
}

PrintFileWriter& PrintFileWriter::line(const QString& text) { return item(text).endLine(); }

QByteArray PrintFileWriter::takeUtf8()
{
    QByteArray bytes = platform::encodeText(text_);
    // col_ is left as it is, so the next piece goes on counting from the column where this one
    // stopped.
    text_.resize(0);
    return bytes;
}

QString PrintFileWriter::takeText()
{
    // Moving the text out leaves text_ empty, so the reserve gives the writer back the same room
    // for its next piece.
    QString text = std::move(text_);
    text_ = QString();
    text_.reserve(text.capacity());
    return text;
}

bool PrintFileWriter::save(const QString& workingFolder) const
{
    return platform::writeTextAtomic(workingFolder + u'/' + QLatin1String(kPrintFileName), text_);
}

PrintFileOutput::PrintFileOutput(const QString& path, bool withoutBlankLines)
    : file_(path), withoutBlankLines_(withoutBlankLines)
{
}

void PrintFileOutput::flush()
{
    // WithoutBlankLines treats the end of the piece as the end of a line and adds CR LF there,
    // which is why flush must come at the end of a line.
    if (withoutBlankLines_) {
        file_.write(platform::encodeText(WithoutBlankLines(writer_.takeText())));
    } else {
        file_.write(writer_.takeUtf8());
    }
}

bool PrintFileOutput::commit()
{
    flush();
    // The flush comes first so the last piece reaches the file before it replaces the earlier one.
    return file_.commit();
}

QString WithoutBlankLines(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    const QStringView all(text);
    const qsizetype n = all.size();
    qsizetype start = 0;
    // Keeps the line from `start` to `end` when it holds more than blanks.
    const auto keep = [&](qsizetype end) {
        // Only a space counts as a blank: a line holding a tab is kept, and an empty line (start
        // equal to end) is dropped.
        for (qsizetype i = start; i < end; ++i)
            if (all[i] != u' ') {
                kept += all.mid(start, end - start);
                kept += u"\r\n";
                return;
            }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c != u'\r' && c != u'\n')
            continue;
        keep(i);
        // CR followed by LF is one line break, not two; a lone CR or a lone LF each ends a line.
        // "A\r\n\r\nB" gives "A\r\nB\r\n".
        if (c == u'\r' && i + 1 < n && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line with no break after it is judged the same way and, when kept, gets a CR LF.
    if (start < n)
        keep(n);
    return kept;
}

QStringList CompanyHeaderLines()
{
    return {QStringLiteral("SOCIETATEA COMERCIALA:") + company().name,
            QStringLiteral("ADRESA:") + company().address};
}

QString CompanyHeaderHtml(const QString& addressLabel)
{
    return QStringLiteral("<P align=left>SOCIETATEA COMERCIALA: ") + htmlEscape(company().name) +
           addressLabel + htmlEscape(company().address) + QStringLiteral("</P>");
}

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // The apostrophe goes out as a numeric reference, so the text is also safe inside
        // single-quoted attributes.
        case u'\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace common
