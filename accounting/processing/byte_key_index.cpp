#include "accounting/processing/byte_key_index.h"

#include <cstring>

namespace talmer {

namespace {

// FNV-1a over the bytes, with a final mix so that short keys spread over the table.
quint64 hashBytes(QByteArrayView key)
{
    quint64 h = 14695981039346656037ull;
    for (const char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
}

}  // namespace

int ByteKeyIndex::slot(QByteArrayView key)
{
    if (table_.isEmpty() || (keys_.size() + 1) * 2 > table_.size())
        grow();
    const quint64 h = hashBytes(key);
    const qsizetype mask = table_.size() - 1;
    // Read through const pointers: no detach checks in the probe loop.
    int* table = table_.data();
    const quint64* hashes = hashes_.constData();
    const QByteArray* keys = keys_.constData();
    for (qsizetype i = qsizetype(h) & mask;; i = (i + 1) & mask) {
        const int entry = table[i];
        if (entry == 0) {
            const int number = int(keys_.size());
            keys_.append(key.toByteArray());
            hashes_.append(h);
            table[i] = number + 1;
            return number;
        }
        if (hashes[entry - 1] == h) {
            const QByteArray& known = keys[entry - 1];
            if (known.size() == key.size() &&
                (key.isEmpty() || std::memcmp(known.constData(), key.data(), key.size()) == 0))
                return entry - 1;
        }
    }
}

void ByteKeyIndex::grow()
{
    // A power of two at least four times the keys: probes stay short.
    qsizetype size = 64;
    while (size < (keys_.size() + 1) * 4)
        size *= 2;
    table_.fill(0, size);
    const qsizetype mask = size - 1;
    for (int number = 0; number < keys_.size(); ++number) {
        qsizetype i = qsizetype(hashes_[number]) & mask;
        while (table_[i] != 0)
            i = (i + 1) & mask;
        table_[i] = number + 1;
    }
}

}  // namespace talmer
