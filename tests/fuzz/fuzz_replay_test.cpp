#include "fuzz_bodies.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Inputs that once made a reader fail (tests/data/fuzz/TARGET) and the seed
// corpus (fuzz/corpus/TARGET) go through the fuzz bodies again; under the
// sanitizer build any memory fault or undefined behaviour shows here.
void Replay(const fs::path& folder, const TFuzzBody& body) {
    if (!fs::is_directory(folder)) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const std::vector<uint8_t> input = Bytes(entry.path());
        body.Run(input.data(), input.size());
    }
}

TEST(FuzzReplayTest, EveryKeptInputReadsWithoutFault) {
    for (const TFuzzBody& body : FuzzBodies()) {
        Replay(fs::path(ORDANIX_FUZZ_FAILURES) / body.Name, body);
        Replay(fs::path(ORDANIX_FUZZ_SEEDS) / body.Name, body);
    }
}

TEST(FuzzReplayTest, EmptyAndTinyInputsReadWithoutFault) {
    const uint8_t bytes[] = {0, 0xff, '#', '\n', '"'};
    for (const TFuzzBody& body : FuzzBodies())
        for (size_t size = 0; size <= sizeof bytes; ++size)
            body.Run(bytes, size);
}

} // namespace
