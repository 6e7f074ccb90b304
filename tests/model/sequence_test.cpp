/*
 * Tests the TSequence record and its helpers. The constructor must produce a known byte image with
 * padding zeroed, copies must be byte-identical, and titles are cut to 31 characters.
 * ChooseCableSet rebuilds the electrode table from a cable. FindElectrodeAt finds an active
 * electrode within 0.01 of a point, scanning from a hint. The level-mask functions count and test
 * levels numbered from 1. Byte helpers write text, little-endian integers and floats into a zeroed
 * vector, so the expected image is built offset by offset and compared with raw memory.
 */
#include "model/levels.h"
#include "model/sequence.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the characters without a terminator; the zero-filled image supplies it.
void PutText(Bytes& image, std::size_t offset, const std::string& text) {
    std::memcpy(image.data() + offset, text.data(), text.size());
}
// Writes the low byte first, so 1000 becomes the bytes E8 03 00 00.
void PutInt32(Bytes& image, std::size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        image[offset + i] = static_cast<unsigned char>(uint32_t(value) >> (8 * i));
}
// Copies the float's bits into an int so they go out through PutInt32 in the same byte order.
void PutFloat(Bytes& image, std::size_t offset, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt32(image, offset, bits);
}

// The image a constructed record must have, written field by field at the
// file offsets.
Bytes ConstructedImage() {
    // Starts all zero, so every byte not written below, padding included, must be zero in a
    // constructed record.
    Bytes image(225608, 0);
    // 32 text slots, 44 bytes apart, starting at offset 4.
    for (int slot = 0; slot < 32; ++slot)
        PutText(image, 4 + 44 * slot, "NoName");
    PutText(image, 1412, "NoName");
    PutInt32(image, 1444, 1);
    PutText(image, 1448, "NoName");
    PutInt32(image, 1492, 3);
    PutInt32(image, 1496, 6);
    PutInt32(image, 1500, 1000);
    PutInt32(image, 1508, 4);
    PutInt32(image, 1528, 1);
    for (int i = 0; i < 3; ++i)
        PutFloat(image, 1540 + 4 * i, -1.0e7f);
    PutFloat(image, 1576, -1.0e7f);
    PutFloat(image, 1580, -1.0e7f);
    // 16000 entries of 12 bytes from offset 33604, each ending in two 0xFF bytes.
    for (int q = 0; q < 16000; ++q) {
        image[33604 + 12 * q + 10] = 0xFF;
        image[33604 + 12 * q + 11] = 0xFF;
    }
    return image;
}

// Offset of the first differing byte, -1 when none.
long FirstDifference(const void* record, const Bytes& image) {
    // Reads image.size() bytes from the record, so the record must be at least that large.
    const auto* bytes = static_cast<const unsigned char*>(record);
    for (std::size_t i = 0; i < image.size(); ++i)
        if (bytes[i] != image[i]) return long(i);
    return -1;
}

TEST(SequenceRecordTest, ConstructionGivesTheDocumentedImageWithPaddingZero) {
    // Built over memory full of garbage, so that a byte the constructor does
    // not set (padding included) shows up.
    struct alignas(TSequence) Storage {
        // alignas gives the buffer TSequence's alignment, which the placement new below needs.
        unsigned char bytes[sizeof(TSequence)];
    };
    auto storage = std::make_unique<Storage>();
    // 0xCD fills every byte, so a byte the constructor leaves alone differs from the zero the
    // image expects.
    std::memset(storage->bytes, 0xCD, sizeof storage->bytes);
    TSequence* s = new (storage->bytes) TSequence;

    EXPECT_EQ(FirstDifference(s, ConstructedImage()), -1);
    EXPECT_EQ(s->Title(), "NoName");
    EXPECT_EQ(s->Cable.Name(), "NoName");
    // Memory from placement new is not destroyed by unique_ptr, so the destructor is called
    // explicitly.
    s->~TSequence();
}

// Values in the last slots of both tables, electrode 1999 and quadripole 15999, show the whole
// tables are carried. Both copy construction and assignment are checked byte for byte.
TEST(SequenceRecordTest, CopyCarriesTheCablePartAndBothTables) {
    auto original = std::make_unique<TSequence>();
    original->Cable.SetName("Profile");
    original->Cable.Segments[0].FirstNode = 1;
    original->Cable.Segments[0].LastNode = 48;
    original->Electrodes[1999] = {ekActive, 1999, 12.5f, -3, 0.25f};
    original->Quadripoles[15999] = {1, 2, 3, 4, 2, 32, 7};
    original->NbQuadripole = 16000;
    original->Mode = 1;

    auto copy = std::make_unique<TSequence>(*original);
    EXPECT_EQ(std::memcmp(copy.get(), original.get(), sizeof(TSequence)), 0);

    auto assigned = std::make_unique<TSequence>();
    *assigned = *original;
    EXPECT_EQ(std::memcmp(assigned.get(), original.get(), sizeof(TSequence)), 0);
}

// A 40-character title keeps its first 31 characters, and byte 31 stays zero as the terminator.
TEST(SequenceRecordTest, TitleIsCutTo31CharactersAndUnusedBytesStayZero) {
    auto s = std::make_unique<TSequence>();
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    ASSERT_EQ(forty.size(), 40u);

    s->SetTitle(forty);
    EXPECT_EQ(s->Title(), forty.substr(0, 31));
    EXPECT_EQ(s->Name[31], '\0');

    // A shorter title written afterwards must zero every byte from 5 to 31, not just end the
    // string after Short.
    s->SetTitle("Short");
    EXPECT_EQ(s->Title(), "Short");
    for (int i = 5; i < 32; ++i)
        EXPECT_EQ(s->Name[i], '\0') << "byte " << i;
}

// Clearing must restore the constructed image, including the 0xFF bytes in every entry, not only
// zero the count.
TEST(SequenceRecordTest, ClearQuadripolesResetsEveryEntryAndTheCount) {
    auto s = std::make_unique<TSequence>();
    s->Quadripoles[0] = {1, 2, 3, 4, 1, 5, 0};
    s->Quadripoles[15999] = {5, 6, 7, 8, 2, 9, 3};
    s->NbQuadripole = 16000;

    s->ClearQuadripoles();

    EXPECT_EQ(s->NbQuadripole, 0);
    EXPECT_EQ(FirstDifference(s.get(), ConstructedImage()), -1);
}

// Numbers 0 to 1999 read their slots, and -1, 2000 and 32767 give an absent electrode with Number
// 0. NbElectrode is set so that a read past the table would not look absent.
TEST(SequenceRecordTest, ElectrodeOfANumberOutsideTheTableIsAbsent) {
    auto s = std::make_unique<TSequence>();
    s->Electrodes[0] = {ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};
    s->Electrodes[1999] = {ekActive, 1999, 5, 0, 0};
    s->NbElectrode = 0x00070002; // what slot 2000 would read as Kind and Number

    EXPECT_EQ(s->ElectrodeOf(0).Kind, ekRemote);
    EXPECT_EQ(s->ElectrodeOf(1999).Number, 1999);
    for (int number : {-1, 2000, 32767}) {
        EXPECT_EQ(s->ElectrodeOf(number).Kind, ekAbsent) << number;
        EXPECT_EQ(s->ElectrodeOf(number).Number, 0) << number;
    }
}

// Node numbers are narrowed to int16_t, and the name is S followed by the first node.
TSegment Segment(int first, int last, float spacing = 5, bool reversible = false) {
    TSegment segment;
    segment.SetName("S" + std::to_string(first));
    segment.FirstNode = static_cast<int16_t>(first);
    segment.LastNode = static_cast<int16_t>(last);
    segment.NodeSpacing = spacing;
    segment.Reversible = reversible ? 1 : 0;
    return segment;
}

// Appends the segments in the given order to a cable named Set.
TCable Cable(std::initializer_list<TSegment> segments) {
    TCable cable("Set");
    for (const TSegment& segment : segments)
        cable.Append(segment);
    return cable;
}

class ChooseCableSetTest : public ::testing::Test {
protected:
    std::unique_ptr<TSequence> s_ = std::make_unique<TSequence>();

    // A node slot must be ekOnCable, carry its own number and have zero coordinates.
    void ExpectNodes(int first, int last) {
        for (int n = first; n <= last; ++n) {
            const TElectrode& e = s_->Electrodes[n];
            EXPECT_EQ(e.Kind, ekOnCable) << "slot " << n;
            EXPECT_EQ(e.Number, n) << "slot " << n;
            EXPECT_EQ(e.X, 0) << "slot " << n;
            EXPECT_EQ(e.Y, 0) << "slot " << n;
            EXPECT_EQ(e.Z, 0) << "slot " << n;
        }
    }
    // Every field of the slot must be zero.
    void ExpectAbsent(int first, int last) {
        for (int n = first; n <= last; ++n) {
            const TElectrode& e = s_->Electrodes[n];
            EXPECT_TRUE(e.Kind == 0 && e.Number == 0 && e.X == 0 && e.Y == 0 && e.Z == 0)
                << "slot " << n;
        }
    }
};

// Spacing 2.5 on the second segment shows the cable image is copied whole. Slot 0 stays untouched
// and 48 nodes are counted.
TEST_F(ChooseCableSetTest, CopiesTheImageAndMarksEveryNode) {
    const TCable cable = Cable({Segment(1, 24), Segment(25, 48, 2.5f)});

    s_->ChooseCableSet(cable);

    EXPECT_EQ(std::memcmp(&s_->Cable, &cable, sizeof(TCable)), 0);
    ExpectAbsent(0, 0);
    ExpectNodes(1, 48);
    ExpectAbsent(49, kMaxElectrodeNumber);
    EXPECT_EQ(s_->FirstElectrode, 1);
    EXPECT_EQ(s_->NbElectrode, 48);
}

// The remote, active and skipped entries set after the first choice must all be cleared by the
// second.
TEST_F(ChooseCableSetTest, ClearsWhatTheTableHeldBefore) {
    s_->ChooseCableSet(Cable({Segment(1, 48)}));
    s_->Electrodes[0] = {ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};
    s_->Electrodes[5] = {ekActive, 5, 20, 1, 2};
    s_->Electrodes[40] = {ekSkipped, 40, 195, 1, 2};

    s_->ChooseCableSet(Cable({Segment(1, 24)}));

    ExpectAbsent(0, 0);
    ExpectNodes(1, 24);
    ExpectAbsent(25, kMaxElectrodeNumber);
    EXPECT_EQ(s_->NbElectrode, 24);
}

TEST_F(ChooseCableSetTest, FirstElectrodeIsTheFirstNodeOfSegmentZero) {
    // Not the lowest node: the cable runs from 31 down to 11.
    s_->ChooseCableSet(Cable({Segment(31, 40), Segment(11, 20)}));

    // NbElectrode counts 10 nodes from each segment.
    EXPECT_EQ(s_->FirstElectrode, 31);
    EXPECT_EQ(s_->NbElectrode, 20);
    ExpectAbsent(1, 10);
    ExpectNodes(11, 20);
    ExpectAbsent(21, 30);
    ExpectNodes(31, 40);
}

// Nodes 1-24 laid twice count 48 but fill slots 1-24 only once.
TEST_F(ChooseCableSetTest, ReversibleSegmentLaidTwiceCountsItsNodesTwice) {
    s_->ChooseCableSet(Cable({Segment(1, 24, 5, true), Segment(1, 24, 5, true)}));

    EXPECT_EQ(s_->NbElectrode, 48);
    ExpectNodes(1, 24);
    ExpectAbsent(25, 30);
}

// Only nodes up to kMaxElectrodeNumber get slots. NbElectrode counts 2100 - 1990 + 1 = 111 plus
// 4000 - 3000 + 1 = 1001 nodes. LastElectrode and the quadripole table keep their values, and
// entry 1 stays as constructed.
TEST_F(ChooseCableSetTest, NodesAbove1999HaveNoSlotAndNothingPastTheTableChanges) {
    s_->LastElectrode = 77;
    s_->Quadripoles[0] = {1, 2, 3, 4, 0, 1, -1};
    s_->NbQuadripole = 1;

    s_->ChooseCableSet(Cable({Segment(1990, 2100), Segment(3000, 4000)}));

    ExpectAbsent(1, 1989);
    ExpectNodes(1990, kMaxElectrodeNumber);
    // counts the cable's nodes, slot or not
    EXPECT_EQ(s_->NbElectrode, 111 + 1001);
    EXPECT_EQ(s_->FirstElectrode, 1990);
    EXPECT_EQ(s_->LastElectrode, 77);
    EXPECT_EQ(s_->NbQuadripole, 1);
    EXPECT_EQ(s_->Quadripoles[0].A, 1);
    EXPECT_EQ(s_->Quadripoles[0].N, 4);
    EXPECT_EQ(s_->Quadripoles[1].A, 0);
    EXPECT_EQ(s_->Quadripoles[1].Reserved, -1);
}

// A laid-out line: cable 1-24 with spacing 5, every node active at
// X = 5 (n - 1) and Y = 100, so electrode 11 is at X 50 and 21 at X 100.
// Coordinates near 100 keep the float neighbours of a 0.01 step on the far
// side of 0.01.
constexpr float kY = 100;
class FindElectrodeAtTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_->ChooseCableSet(Cable({Segment(1, 24)}));
        for (int n = 1; n <= 24; ++n)
            s_->Electrodes[n] = {ekActive, static_cast<int16_t>(n), 5.0f * (n - 1), kY, 0};
        // The last electrode, 24, stands at 5 * 23 = 115.
        s_->MaxX = 115;
        s_->LineY = kY;
    }

    std::unique_ptr<TSequence> s_ = std::make_unique<TSequence>();
};

// Hint is the slot the scan starts from; on success it is overwritten with the electrode found.
struct FindCase {
    const char* label;
    float x, y;
    int hint;
    int expected; // -1: not found, hint must stay as it was
};

class FindElectrodeAtCases : public FindElectrodeAtTest,
                             public ::testing::WithParamInterface<FindCase> {};

// On failure the hint must come back unchanged.
TEST_P(FindElectrodeAtCases, Finds) {
    const FindCase& c = GetParam();
    int hint = c.hint;
    const bool found = s_->FindElectrodeAt(c.x, c.y, hint);
    if (c.expected < 0) {
        EXPECT_FALSE(found) << "found " << hint;
        EXPECT_EQ(hint, c.hint);
    } else {
        EXPECT_TRUE(found);
        EXPECT_EQ(hint, c.expected);
    }
}

// The scan runs forward from the hint and wraps past the last node: hint 12 for X 50 wraps to find
// 11. 100.0099 matches electrode 21 at X 100, but 100.01 and 99.99 do not, so each coordinate must
// differ by less than 0.01. A point up to 0.005 past MaxX or LineY still counts as on the line;
// 0.011 past does not.
INSTANTIATE_TEST_SUITE_P(Points, FindElectrodeAtCases,
                         ::testing::Values(FindCase{"FirstWithoutHint", 0, kY, -1, 1},
                                           FindCase{"MiddleWithoutHint", 50, kY, -1, 11},
                                           FindCase{"HintOnTheElectrode", 50, kY, 11, 11},
                                           FindCase{"HintBeforeTheElectrode", 50, kY, 3, 11},
                                           FindCase{"HintPastTheElectrodeWraps", 50, kY, 12, 11},
                                           FindCase{"HintAtTheLastNodeWraps", 0, kY, 24, 1},
                                           FindCase{"AtMaxXIsOnTheLine", 115, kY, -1, 24},
                                           FindCase{"JustInsideInX", 50.005f, kY, -1, 11},
                                           FindCase{"JustInsideBelowInY", 50, 99.995f, -1, 11},
                                           FindCase{"InsideJustUnder001", 100.0099f, kY, -1, 21},
                                           FindCase{"001AboveInX", 100.01f, kY, -1, -1},
                                           FindCase{"001BelowInX", 99.99f, kY, -1, -1},
                                           FindCase{"001BelowInY", 100, 99.99f, -1, -1},
                                           FindCase{"BetweenElectrodes", 52.5f, kY, 11, -1},
                                           // a hair past the line's end or side, where
                                           // float32 sums of a decimal a land, is still
                                           // on the line; past the reach of a match, not
                                           FindCase{"HairPastMaxX", 115.005f, kY, -1, 24},
                                           FindCase{"HairAboveLineY", 50, 100.005f, -1, 11},
                                           FindCase{"PastMaxXBeyondReach", 115.011f, kY, -1, -1},
                                           FindCase{"AboveLineYBeyondReach", 50, 100.011f, -1, -1},
                                           // hints outside the table start the scan nowhere
                                           // harmful and still find the electrode
                                           FindCase{"NegativeHint", 50, kY, -7, 11},
                                           FindCase{"HintBeyondTheTable", 50, kY, 2500, 11},
                                           FindCase{"HintFarBeyondTheTable", 50, kY, 65000, 11}),
                         [](const auto& info) { return std::string(info.param.label); });

// Each kind other than ekActive hides electrode 11 at X 50.
TEST_F(FindElectrodeAtTest, OnlyActiveElectrodesMatch) {
    for (int16_t kind : {ekAbsent, ekOnCable, ekRemote, ekSkipped}) {
        s_->Electrodes[11].Kind = kind;
        int hint = -1;
        EXPECT_FALSE(s_->FindElectrodeAt(50, kY, hint)) << "kind " << kind;
    }
}

// With MaxX 110, electrode 24 at 115 lies past the line end and is not matched, even though it is
// active.
TEST_F(FindElectrodeAtTest, ElectrodeBeyondMaxXIsNeverFound) {
    s_->MaxX = 110;
    int hint = 20;
    EXPECT_FALSE(s_->FindElectrodeAt(115, kY, hint));
    EXPECT_EQ(hint, 20);
}

// With kNotLaidOut, not even a point equal to those values is found. A fresh sequence with an
// active electrode at 0, 0 but no layout finds nothing either.
TEST_F(FindElectrodeAtTest, NothingIsFoundBeforeTheLayout) {
    s_->MaxX = kNotLaidOut;
    s_->LineY = kNotLaidOut;
    int hint = -1;
    EXPECT_FALSE(s_->FindElectrodeAt(0, kY, hint));
    EXPECT_FALSE(s_->FindElectrodeAt(-1.0e7f, -1.0e7f, hint));
    EXPECT_EQ(hint, -1);

    auto fresh = std::make_unique<TSequence>();
    fresh->ChooseCableSet(Cable({Segment(1, 24)}));
    fresh->Electrodes[1] = {ekActive, 1, 0, 0, 0};
    EXPECT_FALSE(fresh->FindElectrodeAt(0, 0, hint));
}

// From hint 12 the scan meets 18 first; from 19 it wraps round and meets 11.
TEST_F(FindElectrodeAtTest, TwoElectrodesAtOnePointGiveTheFirstMetFromTheHint) {
    s_->Electrodes[18].X = 50; // now 11 and 18 both stand at X 50
    struct Case {
        int hint, expected;
    } cases[] = {{-1, 11}, {11, 11}, {12, 18}, {18, 18}, {19, 11}};
    for (const Case& c : cases) {
        int hint = c.hint;
        EXPECT_TRUE(s_->FindElectrodeAt(50, kY, hint));
        EXPECT_EQ(hint, c.expected) << "hint " << c.hint;
    }
}

TEST_F(FindElectrodeAtTest, TheScanCoversTheCablesNodeRangeOnly) {
    // Active slots outside the cable set's nodes are not looked at, except
    // where a hint below the lowest node starts the scan early.
    s_->ChooseCableSet(Cable({Segment(11, 20)}));
    for (int n = 1; n <= 30; ++n)
        s_->Electrodes[n] = {ekActive, static_cast<int16_t>(n), 5.0f * (n - 1), kY, 0};
    s_->MaxX = 1000;

    int hint = -1;
    EXPECT_FALSE(s_->FindElectrodeAt(5.0f * 4, kY, hint));  // slot 5
    EXPECT_FALSE(s_->FindElectrodeAt(5.0f * 24, kY, hint)); // slot 25
    EXPECT_TRUE(s_->FindElectrodeAt(5.0f * 14, kY, hint));  // slot 15
    EXPECT_EQ(hint, 15);
    hint = 3;
    // Hint 3 lies below node 11, so the scan starts early enough to reach slot 5 at X 20.
    EXPECT_TRUE(s_->FindElectrodeAt(5.0f * 4, kY, hint));
    EXPECT_EQ(hint, 5);
}

// With no segments there is no node range, and the hint stays as it was.
TEST_F(FindElectrodeAtTest, CableWithoutSegmentsFindsNothing) {
    s_->Cable = TCable();
    for (int hint0 : {-1, 11}) {
        int hint = hint0;
        EXPECT_FALSE(s_->FindElectrodeAt(50, kY, hint)) << "hint " << hint0;
        EXPECT_EQ(hint, hint0);
    }
}

TEST_F(FindElectrodeAtTest, CablePartNamingNodesBeyondTheTableDoesNotReadPastIt) {
    // Slot 2000 would be read from the fields after the table: NbElectrode
    // (as Kind 2, Number 0), FirstElectrode and LastElectrode (as X and Y).
    TCable wide("Wide");
    wide.Append(Segment(1, 2500));
    s_->Cable = wide;
    s_->MaxX = 1000;
    // These fields are set so that slot 2000, if it were read, would be an active electrode at
    // 777, 100 on the line.
    s_->NbElectrode = ekActive;
    const float x = 777.0f, y = kY;
    std::memcpy(&s_->FirstElectrode, &x, 4);
    std::memcpy(&s_->LastElectrode, &y, 4);

    for (int start : {-1, 1500, 2000, 2400}) {
        int hint = start;
        EXPECT_FALSE(s_->FindElectrodeAt(x, y, hint)) << "hint " << start << " -> " << hint;
    }
    // and what lies inside the table is still found
    s_->Electrodes[1999] = {ekActive, 1999, 900, kY, 0};
    // A hint beyond the table still reaches slot 1999.
    int hint = 2400;
    EXPECT_TRUE(s_->FindElectrodeAt(900, kY, hint));
    EXPECT_EQ(hint, 1999);
}

// fromOne counts the levels from level 1 up to the first gap. lowest and highest are bit indexes,
// -1 for an empty mask; 0b101 gives count 2, fromOne 1, lowest 0 and highest 2.
TEST(LevelMaskTest, CountsAndBounds) {
    struct Case {
        uint32_t mask;
        int count, fromOne, lowest, highest;
    } cases[] = {
        {0, 0, 0, -1, -1},
        {0b1, 1, 1, 0, 0},
        {0b111, 3, 3, 0, 2},
        {0b101, 2, 1, 0, 2}, // levels 1 and 3: a gap after level 1
        {0b110, 2, 0, 1, 2}, // levels 2 and 3: level 1 missing
        {0x80000000u, 1, 0, 31, 31},
        {0x80000001u, 2, 1, 0, 31},
        {0x7FFFFFFFu, 31, 31, 0, 30},
        {0xFFFFFFFFu, 32, 32, 0, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelCount(c.mask), c.count) << std::hex << c.mask;
        EXPECT_EQ(LevelsFromOne(c.mask), c.fromOne) << std::hex << c.mask;
        EXPECT_EQ(LowestLevel(c.mask), c.lowest) << std::hex << c.mask;
        EXPECT_EQ(HighestLevel(c.mask), c.highest) << std::hex << c.mask;
    }
}

TEST(LevelMaskTest, RangesAndMembershipUseLevelNumbersFromOne) {
    // LevelRange(first, last) sets bits first-1 to last-1 and gives 0 when first is above last.
    // HasLevel is false for 0 and 33, which lie outside 1 to 32.
    EXPECT_EQ(LevelRange(1, 3), 0b111u);
    EXPECT_EQ(LevelRange(2, 3), 0b110u);
    EXPECT_EQ(LevelRange(32, 32), 0x80000000u);
    EXPECT_EQ(LevelRange(1, 32), 0xFFFFFFFFu);
    EXPECT_EQ(LevelRange(3, 2), 0u);

    const uint32_t mask = 0b101 | 0x80000000u;
    EXPECT_TRUE(HasLevel(mask, 1));
    EXPECT_FALSE(HasLevel(mask, 2));
    EXPECT_TRUE(HasLevel(mask, 3));
    EXPECT_TRUE(HasLevel(mask, 32));
    EXPECT_FALSE(HasLevel(0xFFFFFFFFu, 0));
    EXPECT_FALSE(HasLevel(0xFFFFFFFFu, 33));
}

} // namespace
