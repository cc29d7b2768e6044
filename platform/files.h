// File helpers: atomic replacement, text encoding, CR LF lines, case-insensitive names.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <vector>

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

// Writes a scratch file that is rebuilt from its source whenever it is needed (the
// viewer's parts of a print file): in place, without a sync to the disk. False unless
// every byte was written (a full disk included).
bool writeScratchFile(const QString& path, const QByteArray& bytes);

// Reads a text file line by line without holding it whole: lines end at CR LF, LF or CR
// and a final line break gives no extra line, as splitLines. Read as UTF-8, a line that
// is not valid UTF-8 stops the reading (notUtf8()); the file is then read again as
// Windows-1250, as decodeText reads a whole file that is not UTF-8.
class TextLineReader {
public:
    enum class Encoding { Utf8, Windows1250 };
    TextLineReader(const QString& path, Encoding encoding, qint64 chunkBytes = 1 << 20);
    // The next line; false at the end of the file, when it cannot be read (failed()) and
    // at a line that is not UTF-8 (notUtf8()).
    bool next(QString& line);
    bool failed() const { return failed_; }
    bool notUtf8() const { return notUtf8_; }

private:
    bool fill();  // reads the next chunk; false at the end of the file or on a failure

    QFile file_;
    Encoding encoding_;
    qint64 chunkBytes_;
    QByteArray buffer_;
    qsizetype pos_ = 0;   // start of the next line in buffer_
    qsizetype scan_ = 0;  // where the search for its line end goes on
    bool end_ = false;
    bool first_ = true;   // the next line is the file's first
    bool failed_ = false;
    bool notUtf8_ = false;
};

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

// True when no folder on the way from `folder` down to the last part of `relative` (a
// clean relative name) is a link: each is a real folder of its parent, or missing.
bool noLinkOnTheWay(const QString& folder, const QString& relative);

// One file of a set replaced together.
struct FileReplacement {
    QString path;
    QByteArray bytes;
    // Gives the file the execute bits wherever it can be read (a program); a file that
    // replaces an executable one keeps its bits in any case.
    bool executable = false;
};

struct ReplacementOutcome {
    enum class Stage { Done, Write, Rename };
    Stage stage = Stage::Done;
    int failedIndex = -1;     // the replacement that could not be written or renamed
    QStringList notRestored;  // files a failed rename left new, or missing
    QStringList keptCopies;   // where the old contents of those files were kept
    bool ok() const { return stage == Stage::Done; }
};

// Replaces a set of files whole or not at all: every file is written to a temporary file
// beside it ("<name>.~<pid>-<n>.new", a new file) and synced first; only when all are written are they renamed into place, the
// old files kept aside (as "<name>.~<pid>-<n>") until the last rename. A failed write
// removes the temporaries and leaves every file as it was; a failed rename puts back what
// was already replaced and names what could not be put back (its old contents stay in a
// kept copy).
//
// With `listPath`, the replacement also survives a kill: under an exclusive lock on the
// list's folder it first finishes or undoes a replacement that an earlier list names
// (recoverFileReplacement), then writes the list of what it is about to replace (each file
// relative to the list's folder, with the names of its temporary and of its kept old
// file) before the first temporary is made, marks the list done after the last rename, and removes it
// once the kept files are gone. The files must lie in the list's folder or below it,
// reached without a link on the way, and none of them may be the list itself (its name
// matched without regard to case): such a set is refused before anything is written.
ReplacementOutcome replaceFilesTogether(const std::vector<FileReplacement>& files,
                                        const QString& listPath = QString());

enum class RecoveryResult {
    Nothing,    // no list: no replacement was cut short
    Recovered,  // the cut-short replacement was finished or undone, the list removed
    Busy,       // a replacement into the folder is running in another program
    Failed,     // the list cannot be read, names a file outside its folder or one reached
                // through a link, or a file could not be put back: the list stays for the
                // next try
};

// Finishes a replacement whose list is marked done (removes the kept old files) or undoes
// one cut short before (every kept old file renamed back into its place, every file that
// had none removed), so that the folder holds the old set or the new set whole; then
// removes the list. Takes the folder's lock without waiting.
RecoveryResult recoverFileReplacement(const QString& listPath);

}  // namespace platform
