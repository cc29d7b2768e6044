// Distinct byte strings (accounts as the database stores them) numbered in the order they
// are first met, found by a hash over their bytes: the journal is summed per account
// without turning every value of every row into a QString.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVector>

namespace talmer {

class ByteKeyIndex {
public:
    // The number of `key`: the existing one, or the next free number (the count) when the
    // key is new.
    int slot(QByteArrayView key);
    int size() const { return int(keys_.size()); }
    const QByteArray& key(int slot) const { return keys_[slot]; }

private:
    void grow();

    QVector<QByteArray> keys_;   // by number
    QVector<quint64> hashes_;    // by number
    QVector<int> table_;         // open addressing: number + 1, 0 for a free place
};

}  // namespace talmer
