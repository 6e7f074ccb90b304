/*
 * Replays the kept instrument_link inputs and the tiny byte prefixes through FuzzInstrumentLink.
 */
#include "fuzz/replay.h"
#include "link_fuzz_body.h"

namespace {

TEST(LinkFuzzReplayTest, EveryKeptLinePlaysWithoutFault) {
    ReplayKeptInputs("instrument_link", FuzzInstrumentLink);
    ReplayTinyInputs(FuzzInstrumentLink);
}

} // namespace
