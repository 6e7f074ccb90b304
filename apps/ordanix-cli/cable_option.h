#pragma once

#include "cable/cable.h"

#include <string>
#include <string_view>
#include <vector>

// The help lines of --segment, the same wherever a cable set is given.
inline constexpr const char* kSegmentOptionHelp =
    R"(  --segment NAME:FIRST-LAST:SPACING[:rev]
                        a segment of nodes FIRST..LAST (1 to 1999), SPACING
                        apart; repeat in cable order. 'rev' marks a reversible
                        segment, which may lie a second time over the same
                        nodes. Segments whose nodes overlap otherwise are
                        refused.
)";

// --segment NAME:FIRST-LAST:SPACING[:rev]; throws TUsageError.
TSegment ParseSegmentOption(const std::string& text);

// The cable set of these segments in cable order, as the segment editor
// would accept them; throws TUsageError naming a segment that overlaps
// another or finds no free slot.
TCable CableFromSegments(const std::vector<TSegment>& segments, std::string_view name = kNoName);
