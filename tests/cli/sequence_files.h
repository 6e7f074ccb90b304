#pragma once

#include "cable/cable.h"
#include "files/sequence_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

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
    for (auto [name, first, last] : {std::tuple{"S1", 1, 24}, std::tuple{"S2", 25, 48}}) {
        TSegment segment;
        segment.SetName(name);
        segment.FirstNode = static_cast<int16_t>(first);
        segment.LastNode = static_cast<int16_t>(last);
        segment.NodeSpacing = spacing;
        segment.Reversible = secondReversible && last == 48;
        cable.Append(segment);
    }
    return cable;
}
