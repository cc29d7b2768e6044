// File helpers: atomic replacement, text encoding, CR LF lines, case-insensitive names.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace platform {

// Writes a file through a temporary file beside it: commit() flushes, checks that the
// file holds every byte handed to write(), syncs it to the disk and renames it over the
// target. Any failure (a full disk included) removes the temporary file, leaves the
// target as it was and makes commit() return false. Destroyed without commit(), it
// leaves the target untouched.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything has failed; later writes are ignored.
    bool write(const QByteArray& bytes);
    bool write(const char* data, qint64 size);
    bool commit();
    void cancel();

private:
    QSaveFile file_;
    qint64 meant_ = 0;
    bool ok_ = false;
    bool done_ = false;
};

// Replaces `path` by `bytes` through AtomicFileWriter.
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

// Copies a file to a temporary name beside the target and renames it over the target
// (AtomicFileWriter); false, with the target as it was, unless every byte was copied.
bool copyFileAtomic(const QString& from, const QString& to);

}  // namespace platform
