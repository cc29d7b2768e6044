// process_month WORKDIR MONTH: processes a month as the processing window does (previous
// balance, journal, accounts missing from the chart), stores the month balance, and
// prints the time taken. Messages are printed and answered with OK. Exits 0 only when the
// run was complete and the month balance was stored; 1 when the run failed or stopped
// early, or nothing was stored (a store that failed, accounts the chart lacks).
// process_month --make-book WORKDIR [ACCOUNTS NOTES]: writes a generated book (chart,
// FEBRUARIE balance, MARTIE journal) and the same book as the ledger journal book.ledger.
#include "accounting/processing/processing_session.h"
#include "platform/messages.h"
#include "processing_book.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

class PrintingSink : public platform::MessageSink {
public:
    platform::MessageAnswer show(const platform::Message& message) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(message.title), qPrintable(message.text));
        return platform::MessageAnswer::Ok;
    }
};

int usage()
{
    std::fprintf(stderr, "usage: process_month WORKDIR MONTH\n"
                         "       process_month --make-book WORKDIR [ACCOUNTS NOTES]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--make-book")) {
        bench::ProcessingBookSize size;
        if (args.size() >= 5) {
            size.accounts = args[3].toInt();
            size.notes = args[4].toInt();
        }
        bench::MakeProcessingBook(args[2], size, args[2] + QStringLiteral("/book.ledger"));
        return 0;
    }
    if (args.size() != 3)
        return usage();

    PrintingSink sink;
    platform::setMessageSink(&sink);
    QElapsedTimer timer;
    timer.start();
    talmer::ProcessingSession session(args[1]);
    session.load();
    const qint64 loaded = timer.nsecsElapsed();
    const auto result = session.run(args[2], false);
    const qint64 processed = timer.nsecsElapsed();
    const bool stored = session.finish();
    const qint64 storedAt = timer.nsecsElapsed();
    const bool complete = result == talmer::ProcessingSession::RunResult::Complete;
    std::printf("accounts %d, load %.1f ms, run %.1f ms, store %.1f ms, total %.1f ms%s%s\n",
                session.grid().accountCount(), loaded / 1e6, (processed - loaded) / 1e6,
                (storedAt - processed) / 1e6, storedAt / 1e6, complete ? "" : " (run incomplete)",
                stored ? "" : " (balance not stored)");
    platform::setMessageSink(nullptr);
    return complete && stored ? 0 : 1;
}
