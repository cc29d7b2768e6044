// Reading comma-separated values as the suite's text files hold them: a value in
// double quotes is the text up to the next quote (blanks kept; whatever follows the
// closing quote up to the next comma or line end is passed over); an unquoted value
// runs up to the next comma or line end, without the blanks around it. A line end
// separates values as a comma does.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace common {

class FieldReader {
public:
    explicit FieldReader(QString text);
    bool atEnd() const;            // no more values (only blanks and line ends remain)
    std::optional<QString> next(); // next value; nullopt at the end
    // The same value as a view into the text read, without a copy: valid while the reader
    // lives.
    std::optional<QStringView> nextView();
    bool lastWasQuoted() const { return lastQuoted_; }
    // True when text other than blanks followed the closing quote of the last value up to
    // its comma or line end: the value held a double quote of its own, which ended it early
    // (the text after it is passed over, so the value read is cut).
    bool lastWasCut() const { return lastCut_; }
    int line() const { return line_; }  // 1-based line of the last value read
    // What follows the last value's comma on its line, without the blanks around it:
    // further values of that line. Empty when a line end or the end of the text ended it.
    QString restOfLine() const;

private:
    QString text_;
    int pos_ = 0;
    int line_ = 1;     // line of the last value read
    int curLine_ = 1;  // line of the reading position
    bool lastQuoted_ = false;
    bool lastCut_ = false;
    bool lastComma_ = false;  // a comma ended the last value
};

// A value cut or blank-padded on the right to exactly `width` characters.
QString fitText(const QString& text, int width);
QString fitText(QStringView text, int width);
// Blanks (spaces only) removed at both ends.
QString trimBlanks(const QString& text);
QStringView trimBlanks(QStringView text);
// A stored text as a person reads it: its outer blanks trimmed, one leading U+FEFF (a mark
// another program may write before a text, which no reader shows) dropped, and the blanks
// trimmed again, in whichever order blanks and the mark stand ("  \uFEFFF5 " and
// "\uFEFF F5" read "F5"). Every reader of a stored number and of a document's invoice
// reads through it.
QStringView trimBlanksAndMark(QStringView text);
// The same for the bytes of a stored text: blanks (0x20, in every code page the same byte)
// removed at both ends, the other bytes as they stand.
QByteArrayView trimBlankBytes(QByteArrayView bytes);
// True when `text` holds a double quote or a line break (cannot go into a quoted field).
bool hasQuoteOrBreak(QStringView text);
inline bool hasQuoteOrBreak(const QString& text) { return hasQuoteOrBreak(QStringView(text)); }
// True when `text` holds a double quote or any control character (below U+0020: a line
// break, a NUL, \x01 ...): no account of a record can hold one.
bool hasQuoteOrControl(QStringView text);
inline bool hasQuoteOrControl(const QString& text) { return hasQuoteOrControl(QStringView(text)); }

}  // namespace common
