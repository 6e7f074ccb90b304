#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "records are stored byte for byte as little-endian images");

inline constexpr int kMaxSegments = 32;
inline constexpr std::string_view kNoName = "NoName";

// One piece of cable: nodes FirstNode..LastNode, NodeSpacing apart. The struct
// is also the 44-byte file image; every byte is a named field, so a copy of
// the struct is a copy of the image.
struct TSegment {
    char SegName[32];
    int16_t FirstNode;
    int16_t LastNode;
    float NodeSpacing;
    int16_t Reversible;
    int16_t SegReserved;

    // A cleared segment: named "NoName", every other field 0.
    TSegment();

    bool IsEmpty() const { return FirstNode == 0 || LastNode == 0; }
    int NodeCount() const;
    bool Holds(int node) const { return FirstNode <= node && node <= LastNode; }
    bool Overlaps(const TSegment& other) const {
        return LastNode >= other.FirstNode && other.LastNode >= FirstNode;
    }
    std::string Name() const;
    void SetName(std::string_view name);
};

// The cable set: up to 32 segments in cable order, the used ones packed at
// the front. Also the 1444-byte file image copied into every sequence.
struct TCable {
    int16_t CableReserved;
    uint8_t CablePadding[2];
    TSegment Segments[kMaxSegments];
    char CableName[32];

    explicit TCable(std::string_view name = kNoName);

    std::string Name() const;
    void SetName(std::string_view name);

    // Number of non-empty segments among the 32.
    int UsedSegmentCount() const;
    // Smallest FirstNode of the leading non-empty segments; 65000 when none.
    int LowestNode() const;
    // Largest LastNode of the leading non-empty segments; 0 when none.
    int HighestNode() const;
    // First of all 32 slots, empty ones included, whose range holds the node.
    const TSegment* SegmentOf(int node) const;
    int SegmentIndexOf(int node) const;

    // Copies name, nodes, spacing and reversible flag into the first free
    // slot; false when all 32 are in use. Checking node ranges is the caller's.
    bool Append(const TSegment& segment);
    // Moves the segments after index one slot down and clears the last one.
    void Remove(int index);

    // The used segment whose nodes the new one would take, or none when it
    // may be included: a reversible segment may lie a second time over
    // exactly the nodes of one already used; any other overlap is refused.
    const TSegment* IncludeConflict(const TSegment& added) const;
};

inline constexpr int kNoLowestNode = 65000;

static_assert(sizeof(TSegment) == 44);
static_assert(offsetof(TSegment, FirstNode) == 32);
static_assert(offsetof(TSegment, LastNode) == 34);
static_assert(offsetof(TSegment, NodeSpacing) == 36);
static_assert(offsetof(TSegment, Reversible) == 40);
static_assert(offsetof(TSegment, SegReserved) == 42);
static_assert(sizeof(TCable) == 1444);
static_assert(offsetof(TCable, Segments) == 4);
static_assert(offsetof(TCable, CableName) == 1412);
