// Builds update packages for the tests, byte for byte in the installer's layout.
#pragma once

#include "installer/package.h"

#include <QByteArray>
#include <QString>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace installertest {

// A field: `text` padded with `pad` (or cut) to `length` bytes.
inline QByteArray fieldBytes(const QByteArray& text, int length, char pad = ' ')
{
    QByteArray out = text.left(length);
    out.append(QByteArray(length - out.size(), pad));
    return out;
}

struct PackageFile {
    QByteArray name;
    QByteArray sizeField;  // as written into the size field
    QByteArray contents;
};

// Name, two instruction texts, up to nine files and an "END" after the last one when
// there are fewer than nine; `contents` follow from byte 3001. `table` may override
// whole slots (index 0 = slot 1) to write malformed tables.
inline QByteArray makePackage(const QByteArray& name, const QByteArray& first,
                              const QByteArray& second, const std::vector<PackageFile>& files,
                              bool terminate = true)
{
    QByteArray bytes;
    bytes += fieldBytes(name, 30);
    bytes += fieldBytes(first, 670);
    bytes += fieldBytes(second, 1400);
    QByteArray table;
    for (const PackageFile& f : files)
        table += fieldBytes(f.name, 30) + fieldBytes(f.sizeField, 70);
    if (terminate && files.size() < 9)
        table += fieldBytes("END", 30) + fieldBytes("", 70);
    bytes += fieldBytes(table, 900);
    for (const PackageFile& f : files)
        bytes += f.contents;
    return bytes;
}

// A file entry whose size field is its real length.
inline PackageFile file(const QByteArray& name, const QByteArray& contents)
{
    return {name, QByteArray::number(contents.size()), contents};
}

// `n` bytes that differ from position to position.
inline QByteArray pattern(int n, int seed = 0)
{
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i)
        out[i] = char((i * 7 + seed) % 251);
    return out;
}

}  // namespace installertest
