// Whole uploads to the simulated instrument over a pseudo-terminal, on the
// real clock: the protocol's own pauses (10 ms after each block's length word,
// 100 ms in the wake-up) are part of what is measured. The port is opened
// once beforehand, as after the first upload of a session.
#include "bench_lines.h"
#include "comm/port_com.h"
#include "comm/qt_serial_control.h"
#include "comm/upload_dialogues.h"
#include "common/fixed_text.h"
#include "sim/vortan_sim.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

class TAlwaysFirst : public TSequenceChooser {
public:
    bool Show(TSequenceSelection& selection, bool) override { return selection.OkBtnClick(0); }
};

struct TBenchLink {
    explicit TBenchLink(int family)
        : sim(Options(family)),
          port(std::make_unique<TQtSerialControl>([this](int) { return sim.Path(); })),
          folder(std::filesystem::temp_directory_path() /
                 ("ordanix-upload-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
        TLinkHost host;
        host.Messages = &messages;
        port.SetHost(host);
        port.OpenPort(1, family == 1 ? 9600 : 115200, 0, "", "");
    }
    ~TBenchLink() { std::filesystem::remove_all(folder); }

    static TSimOptions Options(int family) {
        TSimOptions options;
        options.Family = family;
        return options;
    }

    TDialogueContext Context() { return {port, messages, chooser, progress, folder, 1, 1}; }

    TVortanSim sim;
    TSilentMessages messages;
    TAlwaysFirst chooser;
    TUnseenProgress progress;
    TPortCOM port;
    std::filesystem::path folder;
};

TSequenceSet OneSequence(int quadripoles) {
    auto line = FullTableLine();
    GenerateQuadripoles(*line, false);
    line->NbQuadripole = std::min(line->NbQuadripole, quadripoles);
    TSequenceSet set;
    set.Add(std::move(line), "BENCH");
    return set;
}

// The whole "Vortan Kor, Tamsa Kor" command: wake-up, version word, store
// command, header, three-value electrode block, extra entries, 16000
// quadripoles (243 blocks), closing command.
void MultiChannelCommand16000(benchmark::State& state) {
    TBenchLink link(2);
    TSequenceSet set = OneSequence(kMaxQuadripoles);
    auto context = link.Context();
    for (auto _ : state)
        if (VortanTamsaKor1Click(context, set) != 1) state.SkipWithError("upload failed");
}
BENCHMARK(MultiChannelCommand16000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The sequence's transfer alone, after the wake-up: what the 243 blocks cost.
void MultiChannelTransfer16000(benchmark::State& state) {
    TBenchLink link(2);
    TSequenceSet set = OneSequence(kMaxQuadripoles);
    auto context = link.Context();
    for (auto _ : state) {
        state.PauseTiming();
        WakeInstrument(link.port);
        state.ResumeTiming();
        if (UploadSequence(set.At(0), 2, 536870915, context) != 1)
            state.SkipWithError("upload failed");
    }
}
BENCHMARK(MultiChannelTransfer16000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The whole "Vortan Zentil,T5,T6" command for 1500 quadripoles: confirm,
// stored image, header, go-ahead, 1500 acknowledged records.
void SingleChannelCommand1500(benchmark::State& state) {
    TBenchLink link(1);
    TSequenceSet set = OneSequence(1500);
    auto context = link.Context();
    for (auto _ : state)
        if (VortanUpLoad(context, set) != 1) state.SkipWithError("upload failed");
}
BENCHMARK(SingleChannelCommand1500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
