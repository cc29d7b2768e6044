// Text files as the suite reads them: UTF-8, falling back to Windows-1250 for a file that
// is not valid UTF-8 (files from older installations and from outside programs); written
// as UTF-8. Lines end at CR LF, LF or CR.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace platform {

// Decodes file bytes: UTF-8 when valid, else Windows-1250.
QString decodeText(const QByteArray& bytes);
// Decodes bytes as Windows-1250, whatever they hold.
QString decodeWindows1250(QByteArrayView bytes);
QByteArray encodeText(const QString& text);  // UTF-8
// Reads a whole text file; `ok` false when it cannot be read (returns "").
QString readTextFile(const QString& path, bool* ok = nullptr);
// Splits a text into lines at CR LF, LF or CR; a final line break gives no extra line.
QStringList splitLines(const QString& text);

}  // namespace platform
