/*
 * Builds one TSegment from a name, a first-to-last node range, the node spacing and a reversible
 * flag, for tests that assemble cable sets.
 */
#pragma once

#include "cable/cable.h"

#include <cstdint>

// A used segment of nodes first..last, spacing apart.
inline TSegment MakeSegment(const char* name, int first, int last, float spacing,
                            bool reversible = false) {
    TSegment segment;
    segment.SetName(name);
    // Node numbers are stored as int16_t, so first and last must fit that range.
    segment.FirstNode = static_cast<int16_t>(first);
    segment.LastNode = static_cast<int16_t>(last);
    segment.NodeSpacing = spacing;
    segment.Reversible = reversible ? 1 : 0;
    return segment;
}
