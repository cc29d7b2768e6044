#include "platform/line_reader.h"

#include "platform/text_decoding.h"

#include <QStringDecoder>

namespace platform {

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
        line = decodeWindows1250(bytes);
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

}  // namespace platform
