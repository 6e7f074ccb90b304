/*
 * Implements the segment and cable set records. Names go through the fixed-width text helpers, and
 * the cable's queries walk its 32 segment slots. LowestNode, HighestNode and IncludeConflict stop
 * at the first empty slot, which relies on the used segments being packed at the front. Append and
 * Remove keep that packing by filling the first free slot and shifting later ones down.
 */
#include "cable.h"

#include "common/fixed_text.h"

#include <algorithm>

TSegment::TSegment()
    : SegName{}, FirstNode(0), LastNode(0), NodeSpacing(0), Reversible(0), SegReserved(0) {
    SetName(kNoName);
}

int TSegment::NodeCount() const {
    // A range whose last node is below its first counts 0 nodes rather than a negative number;
    // nodes 3..7 give 5.
    return IsEmpty() ? 0 : std::max(0, LastNode - FirstNode + 1);
}

std::string TSegment::Name() const {
    return FixedText(SegName);
}

void TSegment::SetName(std::string_view name) {
    SetFixedText(SegName, name);
}

TCable::TCable(std::string_view name) : CableReserved(0), CablePadding{}, Segments{}, CableName{} {
    SetName(name);
}

std::string TCable::Name() const {
    return FixedText(CableName);
}

void TCable::SetName(std::string_view name) {
    SetFixedText(CableName, name);
}

int TCable::UsedSegmentCount() const {
    return static_cast<int>(std::count_if(std::begin(Segments), std::end(Segments),
                                          [](const TSegment& s) { return !s.IsEmpty(); }));
}

int TCable::LowestNode() const {
    int lowest = kNoLowestNode;
    for (const TSegment& segment : Segments) {
        if (segment.IsEmpty()) break;
        // The int16_t field is compared as an int, so the 65000 start value is representable.
        lowest = std::min<int>(lowest, segment.FirstNode);
    }
    return lowest;
}

int TCable::HighestNode() const {
    int highest = 0;
    for (const TSegment& segment : Segments) {
        if (segment.IsEmpty()) break;
        highest = std::max<int>(highest, segment.LastNode);
    }
    return highest;
}

const TSegment* TCable::SegmentOf(int node) const {
    int index = SegmentIndexOf(node);
    return index < 0 ? nullptr : &Segments[index];
}

int TCable::SegmentIndexOf(int node) const {
    // A cleared slot has both nodes at 0, so it holds node 0 and no other.
    for (int i = 0; i < kMaxSegments; ++i)
        if (Segments[i].Holds(node)) return i;
    return -1;
}

bool TCable::Append(const TSegment& segment) {
    int slot = UsedSegmentCount();
    if (slot >= kMaxSegments) return false;
    TSegment& target = Segments[slot];
    // The slot is cleared first, so SegReserved ends up 0 rather than copied from the given
    // segment.
    target = TSegment();
    std::copy(std::begin(segment.SegName), std::end(segment.SegName), target.SegName);
    target.FirstNode = segment.FirstNode;
    target.LastNode = segment.LastNode;
    target.NodeSpacing = segment.NodeSpacing;
    target.Reversible = segment.Reversible;
    return true;
}

void TCable::Remove(int index) {
    int used = UsedSegmentCount();
    if (index < 0 || index >= used) return;
    // Removing index 1 of 3 used segments moves slot 2 into slot 1 and clears slot 2, so the used
    // ones stay packed.
    std::copy(Segments + index + 1, Segments + used, Segments + index);
    Segments[used - 1] = TSegment();
}

const TSegment* TCable::IncludeConflict(const TSegment& added) const {
    for (const TSegment& used : Segments) {
        if (used.IsEmpty()) break;
        // A reversible segment with exactly this range returns at once with no conflict, without
        // looking at the used segments after it.
        if (used.FirstNode == added.FirstNode && used.LastNode == added.LastNode &&
            added.Reversible != 0)
            return nullptr;
        // Ranges that share a single node conflict: 1..10 and 10..20 overlap.
        if (added.Overlaps(used)) return &used;
    }
    return nullptr;
}
