#pragma once

#include "cable/cable.h"
#include "files/sequence_file.h"
#include "support/segments.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

// A sequence image the command line wrote, read back for checking.
inline std::unique_ptr<TSequence> ReadSqx(const std::filesystem::path& path) {
    auto s = std::make_unique<TSequence>();
    const TFileStatus status = ReadSequenceFile(path, *s);
    EXPECT_TRUE(status.IsOk()) << status.Error();
    return s;
}

// The cable set "Line": segments S1 (nodes 1-24) and S2 (25-48).
inline TCable TwoSegmentCable(float spacing, bool secondReversible = false) {
    TCable cable("Line");
    cable.Append(MakeSegment("S1", 1, 24, spacing));
    cable.Append(MakeSegment("S2", 25, 48, spacing, secondReversible));
    return cable;
}
