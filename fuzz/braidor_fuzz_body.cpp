/*
 * Turns each fuzz input into a text file at one per-process path, loads it with the optimizer's
 * reader and, when loading succeeds, runs the whole optimization with options chosen from the
 * input's first byte.
 */
#include "braidor_fuzz_body.h"

#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/unattended_ui.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path InputFile() {
    static const fs::path path = [] {
        fs::path folder =
            fs::temp_directory_path() / ("braidor-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder / "input.txt";
    }();
    return path;
}

} // namespace

void FuzzBraidorRun(const uint8_t* data, size_t size) {
    const fs::path input = InputFile();
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The first byte picks the options, so every path of the grouping is met.
    const uint8_t choice = size > 0 ? data[0] : 0;
    TOptimizerOptions options;
    // Channels lie in 2 to 10: a first byte of 0x35 (53) gives 53 % 9 = 8, so 10 channels, no
    // dummies (0x10 set) and sorting on (0x20 set); an empty input gives 2 channels with dummies
    // allowed and sorting off.
    options.Channels = 2 + choice % 9;
    options.AllowDummies = (choice & 0x10) == 0;
    options.AllowSorting = (choice & 0x20) != 0;
    TUnattendedUi ui;
    TOptimizerState state;
    if (LoadSequence(state, input, options, ui)) OptimizeSequence(state, options, ui);
}
