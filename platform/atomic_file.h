// Writing files whole or not at all: a temporary file beside the target, flushed, checked,
// synced and renamed over it. Scratch files rebuilt at every use are the one exception.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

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

// Copies a file to a temporary name beside the target and renames it over the target
// (AtomicFileWriter); false, with the target as it was, unless every byte was copied.
bool copyFileAtomic(const QString& from, const QString& to);

// Writes a scratch file that is rebuilt from its source whenever it is needed (the
// viewer's parts of a print file): in place, without a sync to the disk. False unless
// every byte was written (a full disk included).
bool writeScratchFile(const QString& path, const QByteArray& bytes);

// Brings the folder's entries (a rename into it, a removal) to the disk.
void syncFolder(const QString& folder);

}  // namespace platform
