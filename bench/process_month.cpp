// process_month WORKDIR MONTH: processes a month as the processing window does (previous
// balance, journal, accounts missing from the chart), stores the month balance, and
// prints the time taken. Messages are printed and answered with OK. Exits 0 only when the
// run was complete and the month balance was stored; 1 when the run failed or stopped
// early, or nothing was stored (a store that failed, accounts the chart lacks).
// process_month --make-book WORKDIR [ACCOUNTS NOTES]: writes a generated book (chart,
// FEBRUARIE balance, MARTIE journal) and the same book as the ledger journal book.ledger.
#include "accounting/processing/processing_session.h"
#include "driver.h"
#include "processing_book.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// The month processed and its balance stored, timed.
int processMonth(const QStringList& args)
{
    if (args.size() != 2)
        return bench::kWrongArguments;
    QElapsedTimer timer;
    timer.start();
    talmer::ProcessingSession session(args[0]);
    session.load();
    const qint64 loaded = timer.nsecsElapsed();
    const auto result = session.run(args[1], false);
    const qint64 processed = timer.nsecsElapsed();
    const bool stored = session.finish();
    const qint64 storedAt = timer.nsecsElapsed();
    const bool complete = result == talmer::ProcessingSession::RunResult::Complete;
    std::printf("accounts %d, load %.1f ms, run %.1f ms, store %.1f ms, total %.1f ms%s%s\n",
                session.grid().accountCount(), loaded / 1e6, (processed - loaded) / 1e6,
                (storedAt - processed) / 1e6, storedAt / 1e6, complete ? "" : " (run incomplete)",
                stored ? "" : " (balance not stored)");
    return complete && stored ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runDriver(
        argc, argv, bench::Application::Core,
        "usage: process_month WORKDIR MONTH\n"
        "       process_month --make-book WORKDIR [ACCOUNTS NOTES]\n",
        [](const QString& folder, const QStringList& sizes) {
            bench::ProcessingBookSize size;
            if (sizes.size() >= 2) {
                size.accounts = sizes[0].toInt();
                size.notes = sizes[1].toInt();
            }
            bench::MakeProcessingBook(folder, size, folder + QStringLiteral("/book.ledger"));
            return 0;
        },
        processMonth);
}
