// Opening a set of 100 full sequences (16000 quadripoles each) through the
// main window's "Open...", on the offscreen platform, until the first
// sequence is drawn on the chart.
#include "bench_lines.h"
#include "dialogs/chart_area.h"
#include "dialogs/graph_report_frame.h"
#include "files/sequence_file.h"
#include "offscreen_main.h"
#include "shell/main_frm.h"

#include <QSettings>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kSequences = 100;

// The set's folder, made once, and the data and settings folders of the
// window, all under one temporary folder removed at the end.
class TBenchFolders {
public:
    TBenchFolders() : root_(fs::temp_directory_path() / "set_window_bench") {
        fs::remove_all(root_);
        fs::create_directories(Set());
        const QString settings = QString::fromStdString((root_ / "config").string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
        auto s = FullTableLine();
        GenerateQuadripoles(*s, false);
        for (int i = 0; i < kSequences; ++i) {
            const std::string name = "Line" + std::to_string(1000 + i);
            s->SetTitle(name);
            if (!WriteSequenceFile(Set() / (name + kSequenceExtension), *s))
                throw std::runtime_error("cannot write the bench set");
        }
    }
    ~TBenchFolders() { fs::remove_all(root_); }

    fs::path Set() const { return root_ / "Survey"; }
    fs::path Data() const { return root_ / "data"; }

private:
    fs::path root_;
};

void BM_OpenSetAndShowFirst(benchmark::State& state) {
    const TBenchFolders folders;
    TSilentMessages messages;
    TMainFrmServices services;
    services.Messages = &messages;
    services.UsbDevicePresent = [] { return false; };
    services.ChooseSetFolder = [&folders](QWidget*, const fs::path&, TSetFolderChoice) {
        return folders.Set();
    };
    TMainFrm window(folders.Data(), {}, services);
    window.show();
    auto* chart = window.findChild<TGraphReportFrame*>("TGraphReportFrame1");
    for (auto _ : state) {
        window.OpenSeqClick();
        benchmark::DoNotOptimize(chart->Chart()->grab());
    }
    state.counters["sequences"] = window.Set().Count();
    state.counters["points"] = chart->Model().PointCount();
}
BENCHMARK(BM_OpenSetAndShowFirst)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
