#pragma once

#include <cstddef>
#include <cstdint>

// The optimizer's fuzz body: the input as a text sequence file, read and, when
// it loads, optimized with each combination of options, writing its files.
void FuzzBraidorRun(const uint8_t* data, size_t size);
