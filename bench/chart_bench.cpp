// The pseudo-section chart on the worst case of one sequence (16000
// quadripoles in 32 series), on the offscreen platform: a whole redraw with
// one full frame, generation's point-by-point drawing with the window kept
// live, and a PDF of the chart. Beside the redraw, the same of the plan view
// of a grid of 16000 readings, median depths and bands included.
#include "bench_lines.h"
#include "chart/chart_sink.h"
#include "chart/chart_texts.h"
#include "chart/plot_mapping.h"
#include "dialogs/chart_area.h"
#include "dialogs/chart_image.h"
#include "dialogs/graph_report_frame.h"
#include "offscreen_main.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

std::unique_ptr<TSequence> FullTable() {
    auto s = FullTableLine();
    GenerateQuadripoles(*s, false);
    return s;
}

void BM_DrawSequenceAndRender(benchmark::State& state) {
    const auto s = FullTable();
    TGraphReportFrame frame;
    frame.resize(1000, 600);
    frame.show();
    for (auto _ : state) {
        frame.DrawSequence(*s);
        benchmark::DoNotOptimize(frame.Chart()->grab());
    }
    state.counters["points"] = frame.Model().PointCount();
}
BENCHMARK(BM_DrawSequenceAndRender)->Unit(benchmark::kMillisecond);

void BM_DrawPlanViewAndRender(benchmark::State& state) {
    const auto s = FullTableGrid();
    TGraphReportFrame frame;
    frame.resize(1000, 600);
    frame.show();
    frame.DrawSequence(*s); // a grid opens on its plan view
    if (frame.CurrentView() != kPlanView) state.SkipWithError("not the plan view");
    for (auto _ : state) {
        frame.DrawSequence(*s);
        benchmark::DoNotOptimize(frame.Chart()->grab());
    }
    state.counters["points"] = frame.Model().PointCount();
}
BENCHMARK(BM_DrawPlanViewAndRender)->Unit(benchmark::kMillisecond);

// As generation draws: one point at a time, the event loop run after each.
void BM_AddPointLive(benchmark::State& state) {
    const auto s = FullTable();
    TChartModelSink points;
    GenerateQuadripoles(*s, false, &points);
    TGraphReportFrame frame;
    frame.resize(1000, 600);
    frame.show();
    for (auto _ : state) {
        frame.ClearChart();
        for (const TChartSeries& series : points.Model().Series()) {
            const int seriesNo = static_cast<int>(&series - points.Model().Series().data()) + 1;
            for (const TChartPoint& p : series.Points) {
                frame.AddPoint(seriesNo, 0, p.X, p.Y, p.Label, true);
                QApplication::processEvents();
            }
        }
    }
    state.counters["points"] = frame.Model().PointCount();
}
BENCHMARK(BM_AddPointLive)->Unit(benchmark::kMillisecond);

void BM_SavePdf(benchmark::State& state) {
    const auto s = FullTable();
    TChartModelSink chart;
    GenerateQuadripoles(*s, false, &chart);
    const auto path = std::filesystem::temp_directory_path() / "chart_bench.pdf";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SaveChartImage(chart.Model(), FullWindow(chart.Model().Bounds()), path, {1000, 600}));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SavePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
