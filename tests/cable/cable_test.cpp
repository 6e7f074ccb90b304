/*
 * Tests TSegment and TCable in memory: their cleared byte states, name truncation with a zeroed
 * tail, node counts and emptiness, and the cable's queries for used count, lowest and highest
 * node, and the slot that owns a node. It also covers Append, Remove and IncludeConflict. Segments
 * are built from plain SegmentSpec values and placed directly into slots, so layouts that Append
 * cannot produce, such as an empty slot between used ones, can be queried too. Whole-object byte
 * comparisons check that operations refused or done leave every other byte as expected.
 */
#include "cable/cable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SegmentSpec {
    const char* name;
    int first;
    int last;
    float spacing;
    bool reversible;
};

// The name goes through SetName, so it is truncated like any other. The nodes are narrowed to
// int16_t, and the flag is stored as 0 or 1.
TSegment MakeSegment(const SegmentSpec& shape) {
    TSegment segment;
    segment.SetName(shape.name);
    segment.FirstNode = static_cast<int16_t>(shape.first);
    segment.LastNode = static_cast<int16_t>(shape.last);
    segment.NodeSpacing = shape.spacing;
    segment.Reversible = shape.reversible ? 1 : 0;
    return segment;
}

// Places the segments slot by slot, without Append, so that unpacked layouts
// (an empty slot between used ones) can be built too. A null name leaves the
// slot cleared.
TCable MakeCable(const std::vector<SegmentSpec>& slots) {
    // Slots beyond the given list keep their cleared state.
    TCable cable("Line");
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name) cable.Segments[i] = MakeSegment(slots[i]);
    return cable;
}

// A slot counts as cleared only if every byte, padding included, equals that of a default
// TSegment.
bool IsCleared(const TSegment& segment) {
    TSegment cleared;
    return std::memcmp(&segment, &cleared, sizeof(TSegment)) == 0;
}

// One entry per slot, so 32 names, with unused slots giving "NoName".
std::vector<std::string> Names(const TCable& cable) {
    std::vector<std::string> names;
    for (const TSegment& segment : cable.Segments)
        names.push_back(segment.Name());
    return names;
}

// A null name tells MakeCable to leave that slot cleared.
constexpr SegmentSpec kEmptySlot{nullptr, 0, 0, 0, false};

TEST(SegmentTest, ClearedSegmentIsNoNameWithEveryOtherByteZero) {
    TSegment segment;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&segment);
    // The name reads up to the first zero byte, at index 6; the loop then checks that byte and all
    // the rest.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes)), "NoName");
    for (std::size_t i = 6; i < sizeof(TSegment); ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_TRUE(segment.IsEmpty());
    EXPECT_EQ(segment.NodeCount(), 0);
}

// The count is last − first + 1, so 1 to 24 gives 24 and 7 to 7 gives 1. A zero first or last node
// makes the segment empty with a count of 0.
TEST(SegmentTest, NodeCountAndEmptiness) {
    struct Case {
        int first, last;
        bool empty;
        int count;
    } cases[] = {
        {1, 24, false, 24}, {25, 48, false, 24}, {7, 7, false, 1},
        {0, 24, true, 0},   {5, 0, true, 0},     {4000, 4000, false, 1},
    };
    for (const Case& c : cases) {
        TSegment segment = MakeSegment({"S", c.first, c.last, 1, false});
        EXPECT_EQ(segment.IsEmpty(), c.empty) << c.first << "-" << c.last;
        EXPECT_EQ(segment.NodeCount(), c.count) << c.first << "-" << c.last;
    }
}

TEST(SegmentTest, NameIsCutTo31CharactersAndShorterNameLeavesNoTail) {
    TSegment segment;
    // 40 characters are cut to 31, and byte 31 holds the terminator.
    segment.SetName(std::string(40, 'S'));
    EXPECT_EQ(segment.Name(), std::string(31, 'S'));
    EXPECT_EQ(segment.SegName[31], '\0');

    // A shorter name must zero bytes 2 to 31 too, not just end with one terminator, so no part of
    // the earlier name remains.
    segment.SetName("ab");
    EXPECT_EQ(segment.Name(), "ab");
    for (int i = 2; i < 32; ++i)
        EXPECT_EQ(segment.SegName[i], '\0') << "byte " << i;
}

TEST(SegmentTest, NameWithoutTerminatorFromAFileStopsAtTheField) {
    // A file may hold 32 name characters and no NUL; the bytes after the
    // field (the node numbers here) must not leak into the name.
    TSegment segment;
    std::memset(segment.SegName, 'Q', sizeof segment.SegName);
    // The node bytes right after the name are set non-zero, so a read running past the 32-byte
    // field would show up in the result.
    segment.FirstNode = 0x4141;
    segment.LastNode = 0x4141;
    EXPECT_EQ(segment.Name(), std::string(32, 'Q'));
}

TEST(CableTest, ConstructedCableHoldsItsNameAnd32ClearedSegments) {
    TCable fresh;
    EXPECT_EQ(fresh.Name(), "NoName");
    TCable named("Profile A");
    EXPECT_EQ(named.Name(), "Profile A");
    for (const TCable* cable : {&fresh, &named}) {
        // Besides the segments, the reserved field and both padding bytes must be zero in both
        // constructors.
        EXPECT_EQ(cable->CableReserved, 0);
        EXPECT_EQ(cable->CablePadding[0], 0);
        EXPECT_EQ(cable->CablePadding[1], 0);
        for (const TSegment& segment : cable->Segments)
            EXPECT_TRUE(IsCleared(segment));
    }
}

TEST(CableTest, NameIsCutTo31Characters) {
    TCable cable(std::string(40, 'c'));
    EXPECT_EQ(cable.Name(), std::string(31, 'c'));
    // Setting "x" after a 31-character name must zero every byte from index 1 on.
    cable.SetName("x");
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(cable.CableName[i], '\0') << "byte " << i;
}

// Each pair in owners maps a node to its expected slot index, with -1 meaning no slot.
struct QueryCase {
    const char* label;
    std::vector<SegmentSpec> slots;
    int used, lowest, highest;
    // node -> expected SegmentIndexOf
    std::vector<std::pair<int, int>> owners;
};

class CableQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(CableQueryTest, Queries) {
    const QueryCase& c = GetParam();
    TCable cable = MakeCable(c.slots);
    EXPECT_EQ(cable.UsedSegmentCount(), c.used);
    EXPECT_EQ(cable.LowestNode(), c.lowest);
    EXPECT_EQ(cable.HighestNode(), c.highest);
    // SegmentOf must agree with SegmentIndexOf: a pointer to that very slot, or null when the
    // index is -1.
    for (auto [node, index] : c.owners) {
        EXPECT_EQ(cable.SegmentIndexOf(node), index) << "node " << node;
        const TSegment* segment = cable.SegmentOf(node);
        if (index < 0)
            EXPECT_EQ(segment, nullptr) << "node " << node;
        else
            EXPECT_EQ(segment, &cable.Segments[index]) << "node " << node;
    }
}

// Empty slots hold nodes 0 to 0, so node 0 belongs to the first empty slot (slot 2 in TwoAdjacent,
// slot 0 with no segment). With no used slot first, LowestNode gives kNoLowestNode and HighestNode
// 0. UsedSegmentCount counts used slots past an empty one: FirstSlotEmpty counts 1, yet its lowest
// and highest show no segment. Overlapping slots resolve to the lower index.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CableQueryTest,
    ::testing::Values(
        QueryCase{"TwoAdjacent",
                  {{"S1", 1, 24, 5, false}, {"S2", 25, 48, 5, false}},
                  2,
                  1,
                  48,
                  // node 0 lies in the first empty slot, whose nodes are 0 to 0
                  {{1, 0}, {24, 0}, {25, 1}, {30, 1}, {48, 1}, {49, -1}, {0, 2}}},
        QueryCase{"NoSegment", {}, 0, kNoLowestNode, 0, {{0, 0}, {1, -1}, {5, -1}}},
        QueryCase{"GapBetweenSegments",
                  {{"S1", 11, 20, 2, false}, {"S2", 31, 40, 2, false}},
                  2,
                  11,
                  40,
                  {{10, -1}, {11, 0}, {20, 0}, {25, -1}, {31, 1}, {40, 1}, {41, -1}}},
        QueryCase{"SegmentsOutOfNumberOrder",
                  {{"High", 31, 40, 1, false}, {"Low", 11, 20, 1, false}},
                  2,
                  11,
                  40,
                  {{15, 1}, {35, 0}}},
        // The walk of LowestNode/HighestNode stops at the first empty slot,
        // SegmentOf looks at all 32.
        QueryCase{"EmptySlotBetweenUsedOnes",
                  {{"S1", 1, 10, 1, false}, kEmptySlot, {"S3", 20, 30, 1, false}},
                  2,
                  1,
                  10,
                  {{5, 0}, {25, 2}, {15, -1}}},
        QueryCase{
            "FirstSlotEmpty", {kEmptySlot, {"S2", 5, 9, 1, false}}, 1, kNoLowestNode, 0, {{7, 1}}},
        // The same nodes twice (a reversible segment included again): the
        // first slot owns them.
        QueryCase{
            "ReversibleTwice", {{"R", 1, 24, 5, true}, {"R", 1, 24, 5, true}}, 2, 1, 24, {{12, 0}}},
        QueryCase{"NodesUpTo4000",
                  {{"S1", 1990, 4000, 1, false}},
                  1,
                  1990,
                  4000,
                  {{1999, 0}, {4000, 0}, {4001, -1}}}),
    [](const auto& info) { return std::string(info.param.label); });

// Slot 1 is the first free one. Only the name, nodes, spacing and reversible flag are copied, so
// SegReserved ends up 0 rather than 7.
TEST(CableTest, AppendFillsTheFirstFreeSlotWithTheSegmentsFields) {
    TCable cable = MakeCable({{"S1", 1, 24, 5, false}});
    TSegment added = MakeSegment({"Added", 25, 48, 2.5f, true});
    added.SegReserved = 7; // not one of the copied fields

    ASSERT_TRUE(cable.Append(added));

    const TSegment& slot = cable.Segments[1];
    EXPECT_EQ(slot.Name(), "Added");
    EXPECT_EQ(slot.FirstNode, 25);
    EXPECT_EQ(slot.LastNode, 48);
    EXPECT_EQ(slot.NodeSpacing, 2.5f);
    EXPECT_EQ(slot.Reversible, 1);
    EXPECT_EQ(slot.SegReserved, 0);
    EXPECT_EQ(cable.UsedSegmentCount(), 2);
    EXPECT_EQ(cable.Segments[0].Name(), "S1");
    EXPECT_TRUE(IsCleared(cable.Segments[2]));
}

TEST(CableTest, AppendIntoAFullCableIsRefusedAndChangesNothing) {
    TCable cable;
    // Segment i takes nodes 10i + 1 to 10i + 10, ending at 320, so no two overlap.
    for (int i = 0; i < kMaxSegments; ++i)
        ASSERT_TRUE(cable.Append(
            MakeSegment({("S" + std::to_string(i)).c_str(), 10 * i + 1, 10 * i + 10, 1, false})));
    ASSERT_EQ(cable.UsedSegmentCount(), kMaxSegments);

    auto before = std::make_unique<TCable>(cable);
    // A full cable refuses the append, and the byte comparison shows nothing was touched.
    EXPECT_FALSE(cable.Append(MakeSegment({"Extra", 500, 510, 1, false})));
    EXPECT_EQ(std::memcmp(&cable, before.get(), sizeof(TCable)), 0);
}

// Later segments move down one slot and the last used slot is cleared. Each field is checked
// against the segment's letter: for "C", k is 2, giving nodes 21 to 30, spacing 3 and flag 0.
TEST(CableTest, RemoveKeepsTheOrderAndClearsTheLastUsedSlot) {
    struct Case {
        int index;
        std::vector<std::string> remaining;
    } cases[] = {
        {0, {"B", "C", "D"}},
        {1, {"A", "C", "D"}},
        {3, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        TCable cable = MakeCable({{"A", 1, 10, 1, false},
                                  {"B", 11, 20, 2, true},
                                  {"C", 21, 30, 3, false},
                                  {"D", 31, 40, 4, true}});
        cable.Remove(c.index);

        EXPECT_EQ(cable.UsedSegmentCount(), 3) << "index " << c.index;
        for (int i = 0; i < 3; ++i) {
            const TSegment& slot = cable.Segments[i];
            EXPECT_EQ(slot.Name(), c.remaining[i]) << "index " << c.index;
            // every field moves with its segment
            const int k = slot.Name()[0] - 'A';
            EXPECT_EQ(slot.FirstNode, 10 * k + 1);
            EXPECT_EQ(slot.LastNode, 10 * k + 10);
            EXPECT_EQ(slot.NodeSpacing, float(k + 1));
            EXPECT_EQ(slot.Reversible, k % 2);
        }
        EXPECT_TRUE(IsCleared(cable.Segments[3])) << "index " << c.index;
    }
}

TEST(CableTest, RemoveFromAFullCableClearsSlot31) {
    TCable cable;
    for (int i = 0; i < kMaxSegments; ++i)
        cable.Append(
            MakeSegment({("S" + std::to_string(i)).c_str(), 10 * i + 1, 10 * i + 10, 1, false}));

    // Removing slot 0 of a full cable moves S31 into slot 30 and clears slot 31.
    cable.Remove(0);

    EXPECT_EQ(cable.UsedSegmentCount(), kMaxSegments - 1);
    EXPECT_EQ(cable.Segments[0].Name(), "S1");
    EXPECT_EQ(cable.Segments[30].Name(), "S31");
    EXPECT_TRUE(IsCleared(cable.Segments[31]));
}

TEST(CableTest, RemoveOfAnIndexWithoutSegmentChangesNothing) {
    // -1 and 32 lie outside the slots; 2 and 31 are empty slots. Each leaves A and B in place.
    for (int index : {-1, 2, 31, 32}) {
        TCable cable = MakeCable({{"A", 1, 10, 1, false}, {"B", 11, 20, 1, false}});
        cable.Remove(index);
        EXPECT_EQ(Names(cable)[0], "A") << "index " << index;
        EXPECT_EQ(Names(cable)[1], "B") << "index " << index;
        EXPECT_EQ(cable.UsedSegmentCount(), 2) << "index " << index;
    }
}

struct ConflictCase {
    SegmentSpec added;
    // The name of the used segment expected to be reported, or null when no conflict is expected.
    const char* conflictsWith; // null: may be included
};

class IncludeConflictTest : public ::testing::TestWithParam<ConflictCase> {
protected:
    // Seg1 is not reversible, Seg2 is.
    TCable cable_ = MakeCable({{"Seg1", 1, 24, 5, false}, {"Seg2", 25, 48, 5, true}});
};

TEST_P(IncludeConflictTest, NamesTheFirstUsedSegmentWhoseNodesAreTaken) {
    const ConflictCase& c = GetParam();
    const TSegment* conflict = cable_.IncludeConflict(MakeSegment(c.added));
    if (!c.conflictsWith) {
        // The streamed message dereferences conflict only when the expectation fails, which is
        // only when it is not null.
        EXPECT_EQ(conflict, nullptr) << "conflicts with " << conflict->Name();
    } else {
        // The conflict must point into this cable's own slots, not at a copy.
        ASSERT_NE(conflict, nullptr);
        EXPECT_EQ(conflict->Name(), c.conflictsWith);
        EXPECT_GE(conflict, &cable_.Segments[0]);
        EXPECT_LT(conflict, &cable_.Segments[kMaxSegments]);
    }
}

// Only the added segment's own flag decides. A reversible segment over exactly a used segment's
// nodes is allowed; any other overlap conflicts. A shared end node (24 or 48) counts as overlap.
// "Across", over 20 to 30, touches both segments, and the first used one, Seg1, is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeConflictTest,
    ::testing::Values(ConflictCase{{"Next", 49, 72, 5, false}, nullptr},
                      // a reversible segment over exactly the nodes of a used one
                      ConflictCase{{"Again", 1, 24, 5, true}, nullptr},
                      ConflictCase{{"Again", 25, 48, 5, true}, nullptr},
                      // it is the added segment's flag that counts, not the used one's
                      ConflictCase{{"Again", 1, 24, 5, false}, "Seg1"},
                      ConflictCase{{"Again", 25, 48, 5, false}, "Seg2"},
                      // reversible but not the same nodes
                      ConflictCase{{"Wide", 1, 48, 5, true}, "Seg1"},
                      ConflictCase{{"Part", 2, 24, 5, true}, "Seg1"},
                      ConflictCase{{"Across", 20, 30, 5, false}, "Seg1"},
                      ConflictCase{{"Edge", 24, 24, 5, false}, "Seg1"},
                      ConflictCase{{"Edge", 48, 60, 5, false}, "Seg2"},
                      ConflictCase{{"Inside", 30, 35, 5, true}, "Seg2"}));

TEST(IncludeConflict, EmptyCableAcceptsAnything) {
    TCable cable;
    // Cleared slots, whose nodes are 0 to 0, never conflict, even with a segment spanning 1 to
    // 4000.
    EXPECT_EQ(cable.IncludeConflict(MakeSegment({"S", 1, 4000, 1, false})), nullptr);
}

TEST(IncludeConflict, ReversibleSegmentOverTheSameNodesStaysIncludable) {
    // Once included twice, the same nodes are still those of a used segment,
    // so a third pass is allowed too, while a plain segment over them is not.
    TCable cable = MakeCable({{"Rev", 1, 24, 5, true}});
    TSegment again = MakeSegment({"Rev", 1, 24, 5, true});
    ASSERT_EQ(cable.IncludeConflict(again), nullptr);
    ASSERT_TRUE(cable.Append(again));
    EXPECT_EQ(cable.IncludeConflict(again), nullptr);
    const TSegment* conflict = cable.IncludeConflict(MakeSegment({"Plain", 10, 12, 5, false}));
    ASSERT_NE(conflict, nullptr);
    // The first of the two identical slots is reported, checked by address rather than by name.
    EXPECT_EQ(conflict, &cable.Segments[0]);
}

} // namespace
