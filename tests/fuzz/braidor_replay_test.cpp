/*
 * Replays the kept braidor_run inputs and the tiny byte prefixes through FuzzBraidorRun.
 */
#include "braidor_fuzz_body.h"
#include "fuzz/replay.h"

namespace {

TEST(BraidorFuzzReplayTest, EveryKeptInputRunsWithoutFault) {
    ReplayKeptInputs("braidor_run", FuzzBraidorRun);
    ReplayTinyInputs(FuzzBraidorRun);
}

} // namespace
