// Generation of a full quadripole table (16000 entries) drawn live on the
// creation window's chart, on the offscreen platform: the run the user
// watches after pressing Create.
#include "bench_lines.h"
#include "dialogs/create_sequence_frm.h"
#include "dialogs/graph_report_frame.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Windows need an application; the benchmark library owns main().
void StartOffscreenApplication() {
    static int argc = 1;
    static char name[] = "creation_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

void BM_GenerateIntoCreationWindow(benchmark::State& state) {
    StartOffscreenApplication();
    const auto line = FullTableLine();
    auto s = std::make_unique<TSequence>(*line);
    TSilentMessages messages;
    TCreateSequenceFrm frm(nullptr, *s, messages);
    for (auto _ : state) {
        state.PauseTiming();
        *s = *line;
        state.ResumeTiming();
        frm.Generate(false);
        QApplication::processEvents(); // the last frame
    }
    state.counters["quadripoles"] = s->NbQuadripole;
    state.counters["points"] = frm.Chart()->Model().PointCount();
}
BENCHMARK(BM_GenerateIntoCreationWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
