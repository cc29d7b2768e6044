// The peak memory a piece of work takes: the process's peak resident size is set back to
// its present size (/proc/self/clear_refs), and the growth of that peak read afterwards.
#pragma once

#include <QByteArray>
#include <QFile>

namespace testsupport {

class PeakMemory {
public:
    PeakMemory()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        start_ = status("VmRSS:");
    }
    // KB the peak resident size rose above the size at the start.
    long growthKb() const { return status("VmHWM:") - start_; }

private:
    static long status(const char* field)
    {
        QFile file(QStringLiteral("/proc/self/status"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
        return 0;
    }

    long start_ = 0;
};

}  // namespace testsupport
