/*
 * Runs every body listed by FuzzBodies over its kept failure and seed inputs under its own name,
 * then over each tiny byte prefix.
 */
#include "fuzz/replay.h"
#include "fuzz_bodies.h"

namespace {

TEST(FuzzReplayTest, EveryKeptInputReadsWithoutFault) {
    for (const TFuzzBody& body : FuzzBodies())
        ReplayKeptInputs(body.Name, body.Run);
}

TEST(FuzzReplayTest, EmptyAndTinyInputsReadWithoutFault) {
    for (const TFuzzBody& body : FuzzBodies())
        ReplayTinyInputs(body.Run);
}

} // namespace
