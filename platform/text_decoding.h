// Text files as the suite reads them: UTF-8, falling back to Windows-1250 for a file that
// is not valid UTF-8 (files from older installations and from outside programs); written
// as UTF-8. Lines end at CR LF, LF or CR.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The one reading of a stored text (a column's text or blob, a value moved as stored),
// wherever it is shown, compared, keyed, case-folded or cut: the characters of well-formed
// UTF-8, every one as stored (a leading U+FEFF is a character of the text, as a text
// column counts it, not a mark to drop), else Windows-1250, one character a byte. Two
// different stored texts never read the same; one text stored in either encoding does.
QString decodeStoredText(QByteArrayView bytes);
// The code points of well-formed UTF-8 (no overlong form, no surrogate, nothing beyond
// U+10FFFF); -1 for bytes that are no UTF-8. What decodeStoredText takes for UTF-8.
qsizetype utf8CodePoints(QByteArrayView bytes);
// Decodes file bytes as a stored text is read (decodeStoredText), a file's leading byte
// order mark dropped.
QString decodeText(const QByteArray& bytes);
// Decodes bytes as Windows-1250, whatever they hold.
QString decodeWindows1250(QByteArrayView bytes);
// The bytes of `text` in Windows-1250; nullopt when the code page has no byte for one of its
// characters, that character's code point going to `lacking` (when given).
std::optional<QByteArray> encodeWindows1250(const QString& text, char32_t* lacking = nullptr);
QByteArray encodeText(const QString& text);  // UTF-8
// Reads a whole text file; `ok` false when it cannot be read (returns "").
QString readTextFile(const QString& path, bool* ok = nullptr);
// Splits a text into lines at CR LF, LF or CR; a final line break gives no extra line.
QStringList splitLines(const QString& text);

}  // namespace platform
