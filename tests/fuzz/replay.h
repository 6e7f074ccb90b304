#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

// Inputs that once made a fuzz body fail (tests/data/fuzz/TARGET) and the
// seed corpus (fuzz/corpus/TARGET) go through the body again; under the
// sanitizer build any memory fault or undefined behaviour shows here.
inline void ReplayFolder(const std::filesystem::path& folder,
                         void (*body)(const uint8_t*, size_t)) {
    if (!std::filesystem::is_directory(folder)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input(std::istreambuf_iterator<char>(in), {});
        body(input.data(), input.size());
    }
}

inline void ReplayKeptInputs(const char* target, void (*body)(const uint8_t*, size_t)) {
    ReplayFolder(std::filesystem::path(ORDANIX_FUZZ_FAILURES) / target, body);
    ReplayFolder(std::filesystem::path(ORDANIX_FUZZ_SEEDS) / target, body);
}

inline void ReplayTinyInputs(void (*body)(const uint8_t*, size_t)) {
    const uint8_t bytes[] = {0, 0xff, '#', '\n', '"'};
    for (size_t size = 0; size <= sizeof bytes; ++size)
        body(bytes, size);
}
