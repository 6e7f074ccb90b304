#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What each fuzz target does with one input: hand it to a reader as a file
// and use what was read the way the program would. The fuzz targets run
// these under libFuzzer; the test suite replays the inputs that once failed.
struct TFuzzBody {
    const char* Name;
    void (*Run)(const uint8_t* data, size_t size);
};

const std::vector<TFuzzBody>& FuzzBodies();

void FuzzTextSequence(const uint8_t* data, size_t size);
void FuzzLegacySequence(const uint8_t* data, size_t size);
void FuzzSequenceImage(const uint8_t* data, size_t size);
void FuzzCableFile(const uint8_t* data, size_t size);
void FuzzSegmentLibrary(const uint8_t* data, size_t size);
void FuzzUnifiedData(const uint8_t* data, size_t size);
