#include "platform/text_decoding.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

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

}  // namespace

QString decodeWindows1250(QByteArrayView bytes)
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

std::optional<QByteArray> encodeWindows1250(const QString& text, char32_t* lacking)
{
    // Every byte's character, the other way round.
    static const QHash<char32_t, char> bytes = [] {
        QHash<char32_t, char> table;
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString chars = decodeWindows1250(all);
        for (int b = 0; b < 256; ++b)
            table.insert(chars[b].unicode(), char(b));
        return table;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const auto it = bytes.constFind(c);
        if (it == bytes.cend()) {
            if (lacking)
                *lacking = c;
            return std::nullopt;
        }
        out.append(it.value());
    }
    return out;
}

qsizetype utf8CodePoints(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype characters = 0;
    for (qsizetype k = 0; k < n; ++characters) {
        const auto c = static_cast<unsigned char>(p[k]);
        if (c < 0x80) {
            ++k;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;  // no overlong form
            if (c == 0xED)
                high = 0x9F;  // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;  // no overlong form
            if (c == 0xF4)
                high = 0x8F;  // nothing beyond U+10FFFF
        } else {
            return -1;  // a continuation byte first, or no UTF-8 lead byte
        }
        if (n - k < length)
            return -1;
        for (int b = 1; b < length; ++b) {
            const auto next = static_cast<unsigned char>(p[k + b]);
            if (next < (b == 1 ? low : 0x80) || next > (b == 1 ? high : 0xBF))
                return -1;
        }
        k += length;
    }
    return characters;
}

QString decodeStoredText(QByteArrayView bytes)
{
    if (utf8CodePoints(bytes) < 0)
        return decodeWindows1250(bytes);
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    // Qt's UTF-8 decoding drops a leading U+FEFF unless told to keep it as the character
    // it is.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString decodeText(const QByteArray& bytes)
{
    QString text = decodeStoredText(bytes);
    if (text.startsWith(QChar(0xFEFF)))  // only UTF-8 gives it: Windows-1250 has no U+FEFF
        text.remove(0, 1);
    return text;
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
        if (utf8.hasError() || utf8CodePoints(QByteArrayView(buffer.constData(), cut)) < 0) {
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

}  // namespace platform
