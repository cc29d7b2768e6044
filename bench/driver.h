// What the whole-process drivers share: their main, and the peak resident memory of the
// process so far.
#pragma once

#include "platform/application.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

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

// What a step of a driver returns for arguments it does not take: the driver prints its
// usage and exits with 2.
inline constexpr int kWrongArguments = -1;

// The application a driver runs in: the windows' one, offscreen and set up as the programs
// set theirs up, for a driver that shows or paints a window or a page; the core one, for a
// driver that shows none, so that its time and memory are its work's alone.
enum class Application { Windows, Core };

// A driver's main. It runs in the application `kind` names, with every message printed on
// stderr ("[title] text") and answered with OK.
// `driver --make-book WORKDIR [SIZES...]` makes WORKDIR (its parents included) when it is
// missing and runs `makeBook` with it and the sizes; anything else runs `run` with the
// arguments after the driver's name. Returns the exit status the step returns; 1, with
// the reason on stderr, when WORKDIR cannot be made or the step throws.
inline int runDriver(int argc, char** argv, Application kind, const char* usage,
                     const std::function<int(const QString& folder, const QStringList& sizes)>& makeBook,
                     const std::function<int(const QStringList& args)>& run)
{
    class PrintingSink : public platform::MessageSink {
    public:
        platform::MessageAnswer show(const platform::Message& message) override
        {
            std::fprintf(stderr, "[%s] %s\n", qPrintable(message.title), qPrintable(message.text));
            return platform::MessageAnswer::Ok;
        }
    };

    std::unique_ptr<QCoreApplication> app;
    if (kind == Application::Windows) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        platform::setUpSuiteApplication();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    PrintingSink sink;
    platform::setMessageSink(&sink);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool making = args.size() >= 2 && args[0] == QLatin1String("--make-book");
    int status = 1;
    try {
        if (!making)
            status = run(args);
        else if (QDir().mkpath(args[1]))
            status = makeBook(args[1], args.mid(2));
        else
            std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(args[1]));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "failed: %s\n", failure.what());
    }
    platform::setMessageSink(nullptr);
    if (status != kWrongArguments)
        return status;
    std::fputs(usage, stderr);
    return 2;
}

}  // namespace bench
