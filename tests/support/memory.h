// The peak memory a piece of work takes: the process's peak resident size is set back to
// its present size (/proc/self/clear_refs), and the growth of that peak read afterwards.
// A size that cannot be read fails the test and measures as more than any bound: a bound
// is passed only on a real reading.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace testsupport {

class PeakMemory {
public:
    // `statusPath`: where the process's sizes are read (a test of this class names another).
    explicit PeakMemory(const QString& statusPath = QStringLiteral("/proc/self/status"))
        : statusPath_(statusPath)
    {
        // A reset that fails leaves the peak of the whole run so far: a larger growth,
        // never a smaller one.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        start_ = status("VmRSS:");
    }
    // KB the peak resident size rose above the size at the start. The peak is at least that
    // size, which the process had: the kernel's high-water mark can read below a resident
    // size read before it (pages not yet counted in it on a busy machine), and that is no
    // growth, never a shrink.
    long growthKb() const
    {
        if (!start_)
            return std::numeric_limits<long>::max();  // the failure is told already
        const std::optional<long> peak = status("VmHWM:");
        return peak ? std::max(*peak, *start_) - *start_ : std::numeric_limits<long>::max();
    }

private:
    std::optional<long> status(const char* field) const
    {
        QFile file(statusPath_);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.startsWith(field))
                    continue;
                bool ok = false;
                const long kb = line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong(&ok);
                if (ok)
                    return kb;
            }
        }
        ADD_FAILURE() << "the memory size " << field << " cannot be read from "
                      << statusPath_.toStdString();
        return std::nullopt;
    }

    QString statusPath_;
    std::optional<long> start_;
};

}  // namespace testsupport
