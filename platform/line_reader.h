// Reading a text file a line at a time, for files too large to hold whole.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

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

}  // namespace platform
