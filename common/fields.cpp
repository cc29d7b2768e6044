/*
 * Implements the comma-separated value reader and small helpers for single values. FieldReader
 * keeps one text with a position, a current line count and flags about the value last read.
 * nextView() moves the position past each value and its delimiter, and next() copies what it
 * returns. line(), lastWasQuoted(), lastWasCut() and restOfLine() then describe that last value.
 */
#include "common/fields.h"

#include <algorithm>
#include <utility>

namespace common {

namespace {

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

}  // namespace

FieldReader::FieldReader(QString text) : text_(std::move(text)) {}

// Looks ahead without moving pos_. A leftover comma is not blank, so after "a,," is read as a, the
// reader is not at its end, and next() gives one empty value.
bool FieldReader::atEnd() const
{
    for (int k = pos_; k < text_.size(); ++k) {
        const QChar c = text_.at(k);
        if (c != u' ' && c != u'\t' && !isLineEnd(c))
            return false;
    }
    return true;
}

std::optional<QString> FieldReader::next()
{
    const std::optional<QStringView> value = nextView();
    if (!value)
        return std::nullopt;
    return value->toString();
}

std::optional<QStringView> FieldReader::nextView()
{
    const int n = text_.size();
    // Passes one line end (CR LF, LF or CR) at pos_.
    auto skipLineEnd = [&] {
        if (text_.at(pos_) == u'\r' && pos_ + 1 < n && text_.at(pos_ + 1) == u'\n')
            ++pos_;
        ++pos_;
        ++curLine_;
    };
    // Blanks and blank lines before a value are passed over.
    while (pos_ < n) {
        const QChar c = text_.at(pos_);
        if (c == u' ' || c == u'\t')
            ++pos_;
        else if (isLineEnd(c))
            skipLineEnd();
        else
            break;
    }
    if (pos_ >= n)
        return std::nullopt;

    // The value's line is taken before a quoted value's own line breaks advance curLine_.
    line_ = curLine_;
    lastCut_ = false;
    QStringView value;
    if (text_.at(pos_) == u'"') {
        lastQuoted_ = true;
        // A quote that is never closed makes the rest of the text the value.
        int close = text_.indexOf(u'"', pos_ + 1);
        if (close < 0)
            close = n;
        value = QStringView(text_).mid(pos_ + 1, close - pos_ - 1);
        // Counting the LFs inside the value keeps later line() results right for texts broken by
        // CR LF or LF.
        curLine_ += int(value.count(u'\n'));
        pos_ = qMin(close + 1, n);
        // Whatever follows the closing quote up to the next comma or line end is dropped.
        while (pos_ < n && text_.at(pos_) != u',' && !isLineEnd(text_.at(pos_))) {
            if (text_.at(pos_) != u' ' && text_.at(pos_) != u'\t')
                lastCut_ = true;
            ++pos_;
        }
    } else {
        lastQuoted_ = false;
        const int start = pos_;
        while (pos_ < n && text_.at(pos_) != u',' && !isLineEnd(text_.at(pos_)))
            ++pos_;
        // Leading blanks were skipped above, and trimBlanks removes only spaces, so a tab just
        // before the comma stays in the value.
        value = trimBlanks(QStringView(text_).mid(start, pos_ - start));
    }
    // The delimiter after the value (a comma or one line end) belongs to it.
    lastComma_ = pos_ < n && text_.at(pos_) == u',';
    // A comma right before a line end consumes only the comma; the next call passes the line end
    // as a blank line, so a comma, LF, b reads a then b, with no empty value between them.
    if (pos_ < n) {
        if (lastComma_)
            ++pos_;
        else
            skipLineEnd();
    }
    return value;
}

QString FieldReader::restOfLine() const
{
    // After a is read in "a, b ,c" the rest is "b ,c": from the position past the comma up to the
    // line end, trimmed of all white space.
    if (!lastComma_)
        return {};
    int end = pos_;
    while (end < text_.size() && !isLineEnd(text_.at(end)))
        ++end;
    return text_.mid(pos_, end - pos_).trimmed();
}

QString fitText(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    // AB fitted to 4 becomes AB and two blanks; ABCDE fitted to 3 becomes ABC.
    if (text.size() >= width)
        return text.left(width);
    // One allocation of the exact size: many fitted values are kept (a sheet's lines).
    QString fitted(width, u' ');
    std::copy(text.cbegin(), text.cend(), fitted.begin());
    return fitted;
}

QString fitText(QStringView text, int width)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width).toString();
    QString fitted(width, u' ');
    std::copy(text.cbegin(), text.cend(), fitted.begin());
    return fitted;
}

QString trimBlanks(const QString& text)
{
    const QStringView trimmed = trimBlanks(QStringView(text));
    // A text without blanks around it is kept as it is, without a copy.
    if (trimmed.size() == text.size())
        return text;
    return trimmed.toString();
}

QStringView trimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

QStringView trimBlanksAndMark(QStringView text)
{
    text = trimBlanks(text);
    // Only one mark is dropped; a second one directly after it stays in the text.
    if (text.startsWith(QChar(0xFEFF)))
        text = trimBlanks(text.sliced(1));
    return text;
}

QByteArrayView trimBlankBytes(QByteArrayView bytes)
{
    qsizetype start = 0;
    qsizetype end = bytes.size();
    while (start < end && bytes.at(start) == ' ')
        ++start;
    while (end > start && bytes.at(end - 1) == ' ')
        --end;
    return bytes.sliced(start, end - start);
}

bool hasQuoteOrBreak(QStringView text)
{
    for (QChar c : text)
        if (c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

bool hasQuoteOrControl(QStringView text)
{
    // A tab counts as a control character here; DEL (U+007F) and the characters above it do not.
    for (QChar c : text)
        if (c == u'"' || c.unicode() < 0x20)
            return true;
    return false;
}

}  // namespace common
