// Saving and opening a set of 100 full sequences against copying the same
// folder with cp -r in the same run, and importing a 16000-quadripole text
// sequence file.
#include "bench_lines.h"
#include "files/exports.h"
#include "files/sequence_set.h"
#include "files/text_sequence_reader.h"
#include "files/text_sequence_writer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder is made on the first call only and named by process id, so runs in parallel never
// share it; whatever an earlier process of the same id left there is removed first.
fs::path BenchFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("ordanix-bench-" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Built once on first use and shared by reference by the save, open and cp benchmarks: 100
// entries, Line0 to Line99, each made from the same generated full table, with the set's directory
// created so saving has somewhere to write.
TSequenceSet& HundredFullSequences() {
    static TSequenceSet set = [] {
        auto line = FullTableLine();
        GenerateQuadripoles(*line, false);
        TSequenceSet made;
        for (int i = 0; i < 100; ++i)
            made.Add(std::make_unique<TSequence>(*line), "Line" + std::to_string(i));
        made.Directory = BenchFolder() / "set";
        fs::create_directories(made.Directory);
        return made;
    }();
    return set;
}

void BM_SaveSet100(benchmark::State& state) {
    TSequenceSet& set = HundredFullSequences();
    TSilentMessages messages;
    // Every iteration saves into the same directory, so from the second on the save replaces files
    // already there.
    for (auto _ : state)
        if (!SaveSet(set, messages)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveSet100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSet100(benchmark::State& state) {
    TSequenceSet& saved = HundredFullSequences();
    TSilentMessages messages;
    // Saved once before timing so the folder holds the files even when this benchmark runs on its
    // own.
    SaveSet(saved, messages);
    for (auto _ : state) {
        TSequenceSet set;
        // A fresh set each time; the count of 100 confirms that every file was read back.
        if (!OpenSet(set, saved.Directory, messages) || set.Count() != 100)
            state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenSet100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The disk's own pace for the same folder: cp -r (with sync, since saving
// puts the set on disk before it replaces the old files).
void BM_CopyFolderWithCp(benchmark::State& state) {
    TSequenceSet& saved = HundredFullSequences();
    TSilentMessages messages;
    SaveSet(saved, messages);
    const fs::path copy = BenchFolder() / "copy";
    const std::string command = "cp -r '" + saved.Directory.string() + "' '" + copy.string() +
                                "' && sync -f '" + copy.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        // Removed outside the timing: if the copy folder already existed, cp -r would put the set
        // inside it instead of making it anew.
        fs::remove_all(copy);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    }
}
BENCHMARK(BM_CopyFolderWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportText16000(benchmark::State& state) {
    auto line = FullTableLine();
    GenerateQuadripoles(*line, false);
    const fs::path file = BenchFolder() / "full.txt";
    // Written once before timing, as description, electrode and quadripole lines separated by
    // commas, so only the import is measured.
    std::ofstream(file, std::ios::binary)
        << JoinLines(DescriptionLines(*line, ",")) << JoinLines(ElectrodeLines(*line, ","))
        << JoinLines(QuadripoleLines(*line, ","));
    for (auto _ : state) {
        auto s = std::make_unique<TSequence>();
        s->SetTitle("full");
        // The count of 16000 confirms that the whole table came back.
        if (!ImportTextSequence(file, *s) || s->NbQuadripole != 16000)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportText16000)->Unit(benchmark::kMillisecond);

} // namespace
