#include "platform/files.h"

#include "platform/db.h"
#include "platform/filelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <memory>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows-1250 (Central European) for the bytes 0x80..0xFF. The five bytes the code page
// leaves unassigned map to the control characters of the same number.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

QString decodeCp1250(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *p++ = b < 0x80 ? QChar(b) : QChar(kCp1250High[b - 0x80]);
    }
    return out;
}

// Brings the folder's entries (a rename into it) to the disk.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Brings a temporary file's bytes to the disk before the rename makes it the file. The
// buffered bytes reach the file here; a full disk shows up as a failed flush or as a file
// shorter than the bytes meant.
bool flushWholeAndSync(QSaveFile& file, qint64 meant)
{
    return file.flush() && file.error() == QFileDevice::NoError && file.size() == meant &&
           ::fsync(file.handle()) == 0;
}

}  // namespace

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

TextLineReader::TextLineReader(const QString& path, Encoding encoding, qint64 chunkBytes)
    : file_(path), encoding_(encoding), chunkBytes_(qMax<qint64>(1, chunkBytes))
{
    failed_ = !file_.open(QIODevice::ReadOnly);
    end_ = failed_;
}

bool TextLineReader::fill()
{
    if (end_)
        return false;
    buffer_.remove(0, pos_);
    scan_ -= pos_;
    pos_ = 0;
    const qsizetype had = buffer_.size();
    buffer_.resize(had + chunkBytes_);
    const qint64 got = file_.read(buffer_.data() + had, chunkBytes_);
    buffer_.resize(had + qMax<qint64>(0, got));
    if (got < 0)
        failed_ = true;
    if (got <= 0)
        end_ = true;
    return got > 0;
}

bool TextLineReader::next(QString& line)
{
    if (failed_ || notUtf8_)
        return false;
    qsizetype lineEnd = -1;
    for (;;) {
        while (scan_ < buffer_.size() && buffer_.at(scan_) != '\r' && buffer_.at(scan_) != '\n')
            ++scan_;
        if (scan_ < buffer_.size()) {
            // A CR at the end of the buffer may be the first half of a CR LF.
            if (buffer_.at(scan_) == '\r' && scan_ + 1 == buffer_.size() && !end_ && fill())
                continue;
            if (failed_)
                return false;
            lineEnd = scan_;
            break;
        }
        if (!fill()) {
            if (failed_ || pos_ == buffer_.size())
                return false;
            lineEnd = buffer_.size();  // the last line, without a line break
            break;
        }
    }
    const QByteArrayView bytes(buffer_.constData() + pos_, lineEnd - pos_);
    if (encoding_ == Encoding::Utf8) {
        // Only the file's first line may begin with a byte order mark that is dropped, as
        // in the whole file's decoding.
        QStringDecoder utf8(QStringDecoder::Utf8, first_ ? QStringDecoder::Flag::Stateless
                                                         : QStringDecoder::Flag::Stateless |
                                                               QStringDecoder::Flag::ConvertInitialBom);
        line = utf8.decode(bytes);
        if (utf8.hasError()) {
            notUtf8_ = true;
            return false;
        }
    } else {
        line = decodeCp1250(bytes.toByteArray());
    }
    first_ = false;
    pos_ = lineEnd;
    if (pos_ < buffer_.size()) {
        if (buffer_.at(pos_) == '\r' && pos_ + 1 < buffer_.size() && buffer_.at(pos_ + 1) == '\n')
            ++pos_;
        ++pos_;
    }
    scan_ = pos_;
    return true;
}

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1250(bytes);
}

QByteArray encodeText(const QString& text)
{
    return text.toUtf8();
}

QString readTextFile(const QString& path, bool* ok)
{
    if (ok)
        *ok = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Decoded as UTF-8 a block at a time, so that the file's bytes are never held whole
    // beside their text (a chart of many accounts). Each block is cut after its last line
    // end, where no character can be cut; only the file's first block may begin with a
    // byte order mark that is dropped. This is decodeText's reading of the whole file.
    constexpr qint64 kBlock = 1 << 16;
    QString text;
    text.reserve(file.size());  // UTF-8 never gives more UTF-16 units than bytes
    QByteArray buffer;
    bool first = true;
    for (;;) {
        const qsizetype had = buffer.size();
        buffer.resize(had + kBlock);
        const qint64 got = file.read(buffer.data() + had, kBlock);
        if (got < 0)
            return {};
        buffer.resize(had + got);
        qsizetype cut = buffer.size();
        if (got > 0) {
            cut = qMax(buffer.lastIndexOf('\n'), buffer.lastIndexOf('\r')) + 1;
            if (cut == 0)
                continue;  // a line longer than the block: read on
        }
        QStringDecoder utf8(QStringDecoder::Utf8,
                            first ? QStringDecoder::Flag::Stateless
                                  : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const qsizetype size = text.size();
        text.resize(size + utf8.requiredSpace(cut));
        const QChar* end = utf8.appendToBuffer(text.data() + size, QByteArrayView(buffer.constData(), cut));
        text.resize(end - text.constData());
        if (utf8.hasError()) {
            // Not UTF-8: the whole file is read again as decodeText reads it.
            text = QString();
            if (!file.seek(0))
                return {};
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return {};
            if (ok)
                *ok = true;
            return decodeText(bytes);
        }
        buffer.remove(0, cut);
        first = false;
        if (got == 0)
            break;
    }
    if (ok)
        *ok = true;
    return text;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    QDir dir(folder);
    if (name.isEmpty() || dir.exists(name))
        return name;
    const QString wanted = caseFolded(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::Name);
    for (const QString& entry : entries) {
        if (caseFolded(entry) == wanted)
            return entry;
    }
    return name;
}

QString pathIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + findCaseInsensitive(folder, name);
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

namespace {

// Writes one replacement to its temporary file `temp` (a new file, never one that stands
// there or a link) and syncs it; the file keeps the mode of the one it replaces, with the
// execute bits added for a program. The temporary is named in the replacement's list
// before it is made, so that a recovery after a kill removes it.
bool writeTemporary(const QString& temp, const FileReplacement& replacement)
{
    // A folder in the file's place, or a file that may not be written (read-only,
    // immutable), cannot be replaced: refused before anything is made.
    const QByteArray path = QFile::encodeName(replacement.path);
    struct stat target {};
    if (::lstat(path.constData(), &target) == 0 &&
        (S_ISDIR(target.st_mode) || ::access(path.constData(), W_OK) != 0))
        return false;
    const int fd = ::open(QFile::encodeName(temp).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const char* data = replacement.bytes.constData();
    qint64 left = replacement.bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    struct stat info {};
    mode_t mode = 0;
    if (::stat(path.constData(), &info) == 0)
        mode = info.st_mode & 07777;
    else if (::fstat(fd, &info) == 0)
        mode = info.st_mode & 0777;
    else
        return false;
    if (replacement.executable)
        mode |= (mode & 0444) >> 2;
    if (::fchmod(fd, mode) != 0) {
        // A file system without modes of its own (FAT drives) gives every file the mode
        // of its mount; a program is refused only when that mode cannot run it.
        if (::fstat(fd, &info) != 0 || (replacement.executable && !(info.st_mode & S_IXUSR)))
            return false;
    }
    return ::fstat(fd, &info) == 0 && info.st_size == replacement.bytes.size() && ::fsync(fd) == 0;
}

bool existsNoFollow(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The suffix of a replacement's temporary: "<name>.~<pid>-<n>.new".
constexpr QLatin1StringView kTempSuffix(".new");

// A name beside `path` that is free now and not among `taken`: "<path>.~<pid>-<n>" for
// keeping the old file aside, with kTempSuffix for the new file's temporary.
QString freeKeptName(const QString& path, const std::set<QString>& taken,
                     QLatin1StringView suffix = QLatin1StringView())
{
    for (int n = 0; n < 100; ++n) {
        const QString kept = path + QStringLiteral(".~%1-%2").arg(::getpid()).arg(n) + suffix;
        if (!taken.count(kept) && !existsNoFollow(kept))
            return kept;
    }
    return QString();
}

// Keeps the old file under `kept` beside it: a second link to the same file where the
// file system allows it, else a copy with the same mode.
bool keepOldFile(const QString& path, const QString& kept)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(kept);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    struct stat info {};
    if (::stat(from.constData(), &info) != 0 || !copyFileAtomic(path, kept))
        return false;
    ::chmod(to.constData(), info.st_mode & 07777);  // as far as the file system keeps modes
    return true;
}

// The list of a replacement: its state on the first line, then one line a file: the file,
// the name its old file is kept under (empty when it had none) and the name of its new
// file's temporary, separated by tabs, all relative to the list's folder. Lists written
// before the temporaries were listed have no third name. Names with control characters
// are never listed.
constexpr QLatin1StringView kListReplacing("REPLACING");
constexpr QLatin1StringView kListDone("DONE");

struct ListEntry {
    QString target;
    QString kept;
    QString temp;
};

bool hasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// A name the list may hold: relative, clean, inside the list's folder.
bool isListedName(const QString& name)
{
    return !name.isEmpty() && !QDir::isAbsolutePath(name) && QDir::cleanPath(name) == name &&
           name != QLatin1String("..") && !name.startsWith(QLatin1String("../")) &&
           !hasControlCharacter(name);
}

// The kept name of `target` as this file writes it: "<target>.~<pid>-<n>".
bool isKeptNameOf(const QString& kept, const QString& target)
{
    const QString prefix = target + QLatin1String(".~");
    if (!kept.startsWith(prefix))
        return false;
    const QStringList numbers = kept.mid(prefix.size()).split(u'-');
    if (numbers.size() != 2)
        return false;
    for (const QString& number : numbers) {
        if (number.isEmpty())
            return false;
        for (QChar c : number)
            if (!c.isDigit() || c.unicode() > 0x7f)
                return false;
    }
    return true;
}

// The temporary name of `target` as this file writes it: "<target>.~<pid>-<n>.new".
bool isTempNameOf(const QString& temp, const QString& target)
{
    return temp.endsWith(kTempSuffix) && isKeptNameOf(temp.chopped(kTempSuffix.size()), target);
}

QByteArray listBytes(QLatin1StringView state, const std::vector<ListEntry>& entries)
{
    QString text = state + QLatin1Char('\n');
    for (const ListEntry& entry : entries)
        text += entry.target + QLatin1Char('\t') + entry.kept + QLatin1Char('\t') + entry.temp +
                QLatin1Char('\n');
    return text.toUtf8();
}

bool readList(const QString& listPath, bool& done, std::vector<ListEntry>& entries)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || !text.endsWith(u'\n'))
        return false;  // a list is written whole or not at all: anything else is not ours
    QStringList lines = text.split(u'\n');
    lines.removeLast();
    if (lines.isEmpty() || (lines.front() != kListReplacing && lines.front() != kListDone))
        return false;
    done = lines.front() == kListDone;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(u'\t');
        if (parts.size() < 2 || parts.size() > 3 || !isListedName(parts[0]) ||
            !(parts[1].isEmpty() || (isListedName(parts[1]) && isKeptNameOf(parts[1], parts[0]))))
            return false;
        const QString temp = parts.size() == 3 ? parts[2] : QString();
        if (!temp.isEmpty() && !(isListedName(temp) && isTempNameOf(temp, parts[0])))
            return false;
        entries.push_back({parts[0], parts[1], temp});
    }
    return true;
}

// Opens the folder that holds the last part of `relative` (a clean relative name), going
// down from `folder` one part at a time without following a link: -1 with errno ELOOP or
// ENOTDIR when a part on the way is a link or no folder, ENOENT when one is missing.
int openFolderOf(const QString& folder, const QString& relative)
{
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const QStringList parts = relative.split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return -1;
        }
        fd = next;
    }
    return fd;
}

struct FolderHandle {
    int fd = -1;
    ~FolderHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool existsIn(int folderFd, const QByteArray& leaf)
{
    struct stat info {};
    return ::fstatat(folderFd, leaf.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

void syncFoldersOf(const QStringList& paths)
{
    std::set<QString> folders;
    for (const QString& path : paths)
        folders.insert(QFileInfo(path).absolutePath());
    for (const QString& folder : folders)
        syncFolder(folder);
}

// Finishes or undoes the replacement that the list names; the caller holds the folder's
// lock. Every name is reached from the list's folder without following a link: a list
// naming a file through a link (to a folder elsewhere, or back into this one) is refused
// whole before anything is touched, and the last part, a link or not, is itself what is
// removed or renamed.
RecoveryResult recoverLocked(const QString& listPath)
{
    if (!existsNoFollow(listPath))
        return RecoveryResult::Nothing;
    bool done = false;
    std::vector<ListEntry> entries;
    if (!readList(listPath, done, entries))
        return RecoveryResult::Failed;
    const QString base = QFileInfo(listPath).absolutePath();
    const QString folder = base + QLatin1Char('/');
    for (const ListEntry& entry : entries) {
        FolderHandle parent{openFolderOf(base, entry.target)};
        if (parent.fd < 0 && errno != ENOENT)
            return RecoveryResult::Failed;
    }
    bool failed = false;
    QStringList touched;
    // Undone latest first, as a failed rename puts the files back.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        touched.append(folder + it->target);
        FolderHandle parent{openFolderOf(base, it->target)};
        if (parent.fd < 0) {
            // A folder on the way is gone: nothing of the entry is left in it, unless the
            // old file waits there to be put back.
            if (errno != ENOENT || (!done && !it->kept.isEmpty() && existsNoFollow(folder + it->kept)))
                failed = true;
            continue;
        }
        const QByteArray target = QFile::encodeName(QFileInfo(it->target).fileName());
        const QByteArray kept =
            it->kept.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(it->kept).fileName());
        // A temporary the kill left unrenamed holds no file of either state.
        if (!it->temp.isEmpty() &&
            ::unlinkat(parent.fd, QFile::encodeName(QFileInfo(it->temp).fileName()).constData(), 0) != 0 &&
            errno != ENOENT)
            failed = true;
        if (done) {
            if (!kept.isEmpty() && ::unlinkat(parent.fd, kept.constData(), 0) != 0 && errno != ENOENT)
                failed = true;
            continue;
        }
        if (kept.isEmpty()) {
            // The file had no old one: whatever stands in its place is the new file.
            if (::unlinkat(parent.fd, target.constData(), 0) != 0 && errno != ENOENT)
                failed = true;
            continue;
        }
        // No kept file: the old file was never set aside, so it was never replaced.
        if (!existsIn(parent.fd, kept))
            continue;
        if (::renameat(parent.fd, kept.constData(), parent.fd, target.constData()) != 0) {
            failed = true;
            continue;
        }
        // A rename between two links of one file (never replaced) leaves both.
        if (existsIn(parent.fd, kept) && ::unlinkat(parent.fd, kept.constData(), 0) != 0)
            failed = true;
    }
    syncFoldersOf(touched);
    if (failed)
        return RecoveryResult::Failed;
    if (::unlink(QFile::encodeName(listPath).constData()) != 0 && errno != ENOENT)
        return RecoveryResult::Failed;
    syncFolder(base);
    return RecoveryResult::Recovered;
}

}  // namespace

bool noLinkOnTheWay(const QString& folder, const QString& relative)
{
    FolderHandle parent{openFolderOf(folder, relative)};
    return parent.fd >= 0 || errno == ENOENT;
}

RecoveryResult recoverFileReplacement(const QString& listPath)
{
    if (!existsNoFollow(listPath))
        return RecoveryResult::Nothing;
    FileLock lock(QFileInfo(listPath).absolutePath(), FileLock::Kind::Exclusive);
    if (!lock.held())
        return lock.busy() ? RecoveryResult::Busy : RecoveryResult::Failed;
    return recoverLocked(listPath);
}

ReplacementOutcome replaceFilesTogether(const std::vector<FileReplacement>& files,
                                        const QString& listPath)
{
    ReplacementOutcome outcome;
    const int count = int(files.size());
    const bool listed = !listPath.isEmpty();
    auto refuse = [&](int index) {
        outcome.stage = ReplacementOutcome::Stage::Write;
        outcome.failedIndex = index;
        return outcome;
    };

    // The folder of the list is held for the whole replacement; a replacement an earlier
    // program left cut short is finished or undone first.
    std::optional<FileLock> lock;
    std::vector<ListEntry> entries(files.size());
    QString listFolder;
    if (listed) {
        listFolder = QFileInfo(listPath).absolutePath();
        // The list is no file of the set, and the recovery reaches each file without a link.
        const QString listName = QFileInfo(listPath).fileName();
        const QDir base(listFolder);
        for (int i = 0; i < count; ++i) {
            entries[i].target = base.relativeFilePath(QFileInfo(files[i].path).absoluteFilePath());
            if (!isListedName(entries[i].target) || !noLinkOnTheWay(listFolder, entries[i].target) ||
                entries[i].target.compare(listName, Qt::CaseInsensitive) == 0)
                return refuse(i);
        }
        lock.emplace(listFolder, FileLock::Kind::Exclusive);
        if (!lock->held() || recoverLocked(listPath) == RecoveryResult::Failed)
            return refuse(-1);
    }

    // The names: each file's temporary beside it, and where its old file is kept aside.
    std::vector<QString> temps(files.size());
    std::vector<QString> kept(files.size());
    std::set<QString> taken;
    for (int i = 0; i < count; ++i) {
        temps[i] = freeKeptName(files[i].path, taken, kTempSuffix);
        if (temps[i].isEmpty())
            return refuse(i);
        taken.insert(temps[i]);
        if (listed)
            entries[i].temp = entries[i].target + temps[i].mid(files[i].path.size());
        if (!existsNoFollow(files[i].path))
            continue;
        kept[i] = freeKeptName(files[i].path, taken);
        if (kept[i].isEmpty())
            return refuse(i);
        taken.insert(kept[i]);
        if (listed)
            entries[i].kept = entries[i].target + kept[i].mid(files[i].path.size());
    }
    auto removeList = [&] {
        if (listed && ::unlink(QFile::encodeName(listPath).constData()) == 0)
            syncFolder(listFolder);
    };
    auto dropTemps = [&](int from) {
        for (int i = from; i < count; ++i)
            ::unlink(QFile::encodeName(temps[i]).constData());
    };
    // Listed before the first temporary is made: a kill from here on leaves nothing that
    // the next recovery does not remove or put back.
    if (listed && !writeFileAtomic(listPath, listBytes(kListReplacing, entries)))
        return refuse(-1);

    // Every file written and synced beside its place; a failure discards the temporaries.
    for (int i = 0; i < count; ++i) {
        if (!writeTemporary(temps[i], files[i])) {
            dropTemps(0);
            removeList();
            return refuse(i);
        }
    }

    // The old files kept aside until every rename has been done.
    auto dropKept = [&](int from) {
        for (int i = from; i < count; ++i) {
            if (!kept[i].isEmpty())
                ::unlink(QFile::encodeName(kept[i]).constData());
        }
    };
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(files[i].path);
        if (!kept[i].isEmpty() && !keepOldFile(files[i].path, kept[i])) {
            // Only the ones made so far exist; an unmade name is free.
            for (int j = 0; j < i; ++j)
                if (!kept[j].isEmpty())
                    ::unlink(QFile::encodeName(kept[j]).constData());
            dropTemps(0);
            removeList();
            return refuse(i);
        }
    }
    syncFoldersOf(paths);

    for (int i = 0; i < count; ++i) {
        if (::rename(QFile::encodeName(temps[i]).constData(), QFile::encodeName(files[i].path).constData()) == 0)
            continue;
        // Put back, latest first, what the earlier renames replaced.
        outcome.stage = ReplacementOutcome::Stage::Rename;
        outcome.failedIndex = i;
        dropTemps(i);
        for (int j = i - 1; j >= 0; --j) {
            const QByteArray target = QFile::encodeName(files[j].path);
            bool restored;
            if (kept[j].isEmpty())
                restored = ::unlink(target.constData()) == 0 || errno == ENOENT;
            else
                restored = ::rename(QFile::encodeName(kept[j]).constData(), target.constData()) == 0;
            if (restored) {
                // A rename between two links of one file leaves both: the kept one goes.
                if (!kept[j].isEmpty())
                    ::unlink(QFile::encodeName(kept[j]).constData());
                kept[j].clear();
            } else {
                outcome.notRestored.append(files[j].path);
                if (!kept[j].isEmpty())
                    outcome.keptCopies.append(kept[j]);
                kept[j].clear();  // left for the user to put back
            }
        }
        dropKept(i);
        syncFoldersOf(paths);
        // What could not be put back stays listed: the next recovery tries again.
        if (outcome.notRestored.isEmpty())
            removeList();
        return outcome;
    }
    syncFoldersOf(paths);
    // Every file is new: from here on a recovery finishes the replacement. Should the mark
    // not be written, the list goes at once, before any kept file.
    if (listed && !writeFileAtomic(listPath, listBytes(kListDone, entries)))
        removeList();
    dropKept(0);
    syncFoldersOf(paths);
    removeList();
    return outcome;
}

}  // namespace platform
