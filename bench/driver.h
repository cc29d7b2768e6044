// What the whole-process drivers share: the peak resident memory of the process so far.
#pragma once

#include <QByteArray>
#include <QFile>

namespace bench {

// The peak resident memory of the process so far (KB), from /proc/self/status.
inline long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

}  // namespace bench
