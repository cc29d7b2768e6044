// Processing a month of 100,000 notes over a chart of 5,000 accounts and a previous
// balance of 5,000 rows (read, compute, store), its parts, and loading the processing
// window on that chart.
#include <benchmark/benchmark.h>

#include "accounting/processing/pre_window.h"
#include "accounting/processing/processing_session.h"
#include "platform/messages.h"
#include "processing_book.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

// Answers every message with its default (no message is expected on the generated book).
class QuietSink : public platform::MessageSink {
public:
    platform::MessageAnswer show(const platform::Message& message) override
    {
        ++count;
        return message.defaultAnswer;
    }
    int count = 0;
};

// One generated book for the whole run.
QString bookFolder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        bench::MakeProcessingBook(dir.path(), bench::ProcessingBookSize{});
        return dir.path();
    }();
    return path;
}

// What the window runs for a month: load the chart, process, store the month balance.
void BM_ProcessMonth(benchmark::State& state)
{
    const QString folder = bookFolder();
    QuietSink sink;
    platform::MessageSink* previous = platform::setMessageSink(&sink);
    for (auto _ : state) {
        talmer::ProcessingSession session(folder);
        session.load();
        if (session.run(QStringLiteral("MARTIE"), false) !=
            talmer::ProcessingSession::RunResult::Complete)
            state.SkipWithError("the run did not complete");
        session.finish();
    }
    platform::setMessageSink(previous);
    if (sink.count != static_cast<int>(state.iterations()))  // one "saved" message a run
        state.SkipWithError("unexpected messages");
}
BENCHMARK(BM_ProcessMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run alone (previous balance and 100,000 journal notes into the grid).
void BM_RunOnly(benchmark::State& state)
{
    const QString folder = bookFolder();
    QuietSink sink;
    platform::MessageSink* previous = platform::setMessageSink(&sink);
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<talmer::ProcessingSession>(folder);
        session->load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(session->run(QStringLiteral("MARTIE"), false));
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    platform::setMessageSink(previous);
}
BENCHMARK(BM_RunOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the processing window on the chart of 5,000 accounts, shown and painted.
void BM_WindowLoad(benchmark::State& state)
{
    const QString folder = bookFolder();
    QuietSink sink;
    platform::MessageSink* previous = platform::setMessageSink(&sink);
    for (auto _ : state) {
        auto* window = new talmer::PRE(folder);
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window->close();  // nothing processed: nothing stored
        QApplication::processEvents();
        state.ResumeTiming();
    }
    platform::setMessageSink(previous);
}
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
