// File helpers: atomic replacement, text encoding, CR LF lines, case-insensitive names.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Replaces `path` by `bytes` through a temporary file in the same folder and a rename.
bool writeFileAtomic(const QString& path, const QByteArray& bytes);
// Same for a text: encoded as UTF-8.
bool writeTextAtomic(const QString& path, const QString& text);

// Decodes file bytes: UTF-8 when valid, else Windows-1250.
QString decodeText(const QByteArray& bytes);
QByteArray encodeText(const QString& text);  // UTF-8
// Reads a whole text file; `ok` false when it cannot be read (returns "").
QString readTextFile(const QString& path, bool* ok = nullptr);
// Splits a text into lines at CR LF, LF or CR; a final line break gives no extra line.
QStringList splitLines(const QString& text);

// The name of an existing entry of `folder` equal to `name` without regard to case;
// `name` itself when none matches.
QString findCaseInsensitive(const QString& folder, const QString& name);
// folder + "/" + the case-insensitive match of name.
QString pathIn(const QString& folder, const QString& name);

// Copies a file to a temporary name beside the target and renames it over the target.
bool copyFileAtomic(const QString& from, const QString& to);

}  // namespace platform
