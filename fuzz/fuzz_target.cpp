// One libFuzzer target; FUZZ_BODY names the body it runs, FUZZ_HEADER the
// header declaring it.
#include <cstddef>
#include <cstdint>

#include FUZZ_HEADER

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_BODY(data, size);
    return 0;
}
