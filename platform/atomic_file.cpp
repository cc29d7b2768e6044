#include "platform/atomic_file.h"

#include "platform/text_decoding.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Brings a temporary file's bytes to the disk before the rename makes it the file. The
// buffered bytes reach the file here; a full disk shows up as a failed flush or as a file
// shorter than the bytes meant.
bool flushWholeAndSync(QSaveFile& file, qint64 meant)
{
    return file.flush() && file.error() == QFileDevice::NoError && file.size() == meant &&
           ::fsync(file.handle()) == 0;
}

}  // namespace

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : file_(path)
{
    // Never write the target in place: a failure must leave the old file whole.
    file_.setDirectWriteFallback(false);
    ok_ = file_.open(QIODevice::WriteOnly);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!done_)
        cancel();
}

bool AtomicFileWriter::write(const char* data, qint64 size)
{
    if (!ok_ || done_)
        return false;
    meant_ += size;
    if (file_.write(data, size) != size)
        ok_ = false;
    return ok_;
}

bool AtomicFileWriter::write(const QByteArray& bytes)
{
    return write(bytes.constData(), bytes.size());
}

void AtomicFileWriter::cancel()
{
    if (done_)
        return;
    done_ = true;
    ok_ = false;
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();  // removes the temporary file
    }
}

bool AtomicFileWriter::commit()
{
    if (done_)
        return false;
    if (!ok_ || !flushWholeAndSync(file_, meant_)) {
        cancel();
        return false;
    }
    done_ = true;
    if (!file_.commit())
        return false;
    // The rename itself reaches the disk with the folder.
    syncFolder(QFileInfo(file_.fileName()).absolutePath());
    return true;
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    AtomicFileWriter file(path);
    return file.write(bytes) && file.commit();
}

bool writeTextAtomic(const QString& path, const QString& text)
{
    return writeFileAtomic(path, encodeText(text));
}

bool copyFileAtomic(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = source.size();
    AtomicFileWriter target(to);
    qint64 copied = 0;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || !target.write(chunk))
            break;
        copied += chunk.size();
    }
    // Every byte of the source, as it was when the copy began, or no copy at all.
    if (source.error() != QFileDevice::NoError || !source.atEnd() || copied != size)
        return false;
    return target.commit();
}

bool writeScratchFile(const QString& path, const QByteArray& bytes)
{
    // A new file in place of the old one rather than the old one cut to nothing: file
    // systems that guard a truncated and rewritten file (ext4) start writing it out to the
    // disk at once, which is the wait this avoids.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    return file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError &&
           file.size() == bytes.size();
}

}  // namespace platform
