#pragma once

#include "model/sequence.h"
#include "support/segments.h"

#include <memory>

// A record on a cable set "Line" of one segment, nodes 1..nodes spacing
// apart, nothing laid out on it yet.
inline std::unique_ptr<TSequence> RecordOnLine(int nodes, float spacing) {
    TCable cable("Line");
    cable.Append(MakeSegment("S1", 1, nodes, spacing));
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    return s;
}
