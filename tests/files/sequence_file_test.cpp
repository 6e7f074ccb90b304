/*
 * Tests the binary sequence image, in which WriteSequenceFile stores a TSequence and
 * ReadSequenceFile reads it back. A file is accepted only if it is exactly one record long (225608
 * bytes per the messages) and each checked field is within its limits. Refusals read "<path>: not
 * a sequence image (<reason>)". The fixture fills the target record with other values before each
 * read, so a refused file can be shown to leave it byte-for-byte unchanged. Parameterised cases
 * cover wrong sizes and one out-of-range field each.
 */
#include "files/sequence_file.h"
#include "support/file_contents.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A record as generation leaves it: a cable set of 24 nodes laid out, two
// quadripoles in use (one with the remote electrode, one at the deepest
// level of the third length) and the unused entries cleared.
std::unique_ptr<TSequence> GoodRecord() {
    // Names and segment come from the cable set; electrodes 1–24 are active 5 apart.
    auto s = std::make_unique<TSequence>();
    s->SetTitle("Line 1");
    TCable cable("Cable");
    cable.Append(MakeSegment("S1", 1, 24, 5));
    s->ChooseCableSet(cable);
    for (int n = 1; n <= 24; ++n) {
        s->Electrodes[n].Kind = ekActive;
        s->Electrodes[n].X = 5.0f * float(n - 1);
    }
    // Fields in order: A, B, M, N, length index, level, then -1. The second quadripole uses the
    // remote electrode 0, length index 2 and level 32, the largest values the reader accepts.
    s->Quadripoles[0] = {1, 2, 3, 4, 0, 1, -1};
    s->Quadripoles[1] = {0, 5, 6, 24, 2, 32, -1};
    s->NbQuadripole = 2;
    return s;
}

// Compares the records' whole memory, unused table entries included, so a read must restore every
// byte and not just the fields in use.
bool SameBytes(const TSequence& a, const TSequence& b) {
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

class SequenceFileTest : public ::testing::Test {
protected:
    // Reads the file over a record holding other values: a refused file must
    // leave them as they were.
    TFileStatus Read() {
        // The copy is taken before each read, so ExpectRefused compares against the record as it
        // stood just before the failed read.
        before_ = std::make_unique<TSequence>(*read_);
        return ReadSequenceFile(path_, *read_);
    }

    void ExpectRefused(const TFileStatus& status, const std::string& reason) const {
        ASSERT_FALSE(status);
        EXPECT_EQ(status.Error(), path_.string() + ": not a sequence image (" + reason + ")");
        EXPECT_TRUE(SameBytes(*read_, *before_)) << "the record was changed";
    }

    TTempFolder folder_;
    const std::filesystem::path path_ = folder_ / "line.sqx";
    // Title "Before" and Area 7 make the starting record differ from any record a test writes.
    std::unique_ptr<TSequence> read_ = [] {
        auto s = std::make_unique<TSequence>();
        s->SetTitle("Before");
        s->Area = 7;
        return s;
    }();
    std::unique_ptr<TSequence> before_;
};

TEST_F(SequenceFileTest, GoodRecordReadsBackByteForByte) {
    const auto written = GoodRecord();
    ASSERT_TRUE(WriteSequenceFile(path_, *written));
    const TFileStatus status = Read();
    ASSERT_TRUE(status) << status.Error();
    EXPECT_TRUE(SameBytes(*read_, *written));
}

struct TSizeCase {
    const char* name;
    std::size_t size;
    std::string reason;
};

class SequenceFileSizeTest : public SequenceFileTest,
                             public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(SequenceFileSizeTest, OnlyTheWholeImageIsASequence) {
    // The raw bytes of a good record, then cut or padded with zeros to the case's size, so the
    // size alone is what makes the file wrong.
    std::string bytes(reinterpret_cast<const char*>(GoodRecord().get()), sizeof(TSequence));
    bytes.resize(GetParam().size, '\0');
    WriteText(path_, bytes);
    ExpectRefused(Read(), GetParam().reason);
}

// A longer file gets its own wording, while empty and short files report their actual size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SequenceFileSizeTest,
    ::testing::Values(TSizeCase{"Empty", 0, "an empty file"},
                      TSizeCase{"HeaderOnly", 1500, "1500 bytes instead of 225608 bytes"},
                      TSizeCase{"OneByteShort", 225607, "225607 bytes instead of 225608 bytes"},
                      TSizeCase{"OneByteMore", 225609, "longer than the 225608 bytes of one"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SequenceFileTest, TextFileNamedSqxIsRefused) {
    // A 25-byte text file is refused by its size, before any field is looked at.
    WriteText(path_, "#,A,B,M,N\r\n1, 1,2,3,4  \r\n");
    ExpectRefused(Read(), "25 bytes instead of 225608 bytes");
}

// A good record with one field beyond the record's limits.
struct TDamageCase {
    const char* name;
    std::function<void(TSequence&)> damage;
    std::string reason;
};

class SequenceImageDamageTest : public SequenceFileTest,
                                public ::testing::WithParamInterface<TDamageCase> {};

TEST_P(SequenceImageDamageTest, IsRefusedNamingTheField) {
    auto s = GoodRecord();
    GetParam().damage(*s);
    // The write succeeds even with the damaged field, so the refusal here comes from the reader.
    ASSERT_TRUE(WriteSequenceFile(path_, *s));
    ExpectRefused(Read(), GetParam().reason);
}

// Segment and quadripole numbers in the messages count from 1, so Quadripoles[1] is reported as
// "quadripole 2". Cable set faults are prefixed with "cable set: ".
INSTANTIATE_TEST_SUITE_P(
    Fields, SequenceImageDamageTest,
    ::testing::Values(
        TDamageCase{"NameWithoutEnd", [](TSequence& s) { std::memset(s.Name, 'x', 32); },
                    "the name does not end within 32 bytes"},
        TDamageCase{"CableNameWithoutEnd",
                    [](TSequence& s) { std::memset(s.Cable.CableName, 'x', 32); },
                    "cable set: the cable set's name does not end within 32 bytes"},
        TDamageCase{"SegmentNodeAboveTheEditorsLimit",
                    [](TSequence& s) { s.Cable.Segments[0].LastNode = 4001; },
                    "cable set: segment 1: last node 4001 is outside 0 to 4000"},
        TDamageCase{"SegmentNodesReversed",
                    [](TSequence& s) { s.Cable.Segments[0].FirstNode = 30; },
                    "cable set: segment 1: last node 24 is below first node 30"},
        TDamageCase{"NegativeQuadripoleCount", [](TSequence& s) { s.NbQuadripole = -1; },
                    "quadripole count -1 is outside 0 to 16000"},
        TDamageCase{"QuadripoleCountBeyondTheTable", [](TSequence& s) { s.NbQuadripole = 16001; },
                    "quadripole count 16001 is outside 0 to 16000"},
        TDamageCase{"NegativeElectrodeCount", [](TSequence& s) { s.NbElectrode = -24; },
                    "electrode count -24 is outside 0 to 128000"},
        TDamageCase{"FirstElectrodeBeyondAnyNode", [](TSequence& s) { s.FirstElectrode = 4001; },
                    "first electrode 4001 is outside 0 to 4000"},
        TDamageCase{"ArrayTypeOutsideTheList", [](TSequence& s) { s.ArrayType = 10; },
                    "array type code 10 is outside 0 to 9"},
        TDamageCase{"VmnRangeOutsideTheList", [](TSequence& s) { s.VmnRange = 12; },
                    "Vmn/Vab request 12 is outside 0 to 11"},
        TDamageCase{"ElectrodeKindUnknown", [](TSequence& s) { s.Electrodes[30].Kind = 5; },
                    "electrode 30: kind 5 is outside 0 to 4"},
        TDamageCase{"QuadripoleElectrodeBeyondTheTable",
                    [](TSequence& s) { s.Quadripoles[1].N = 2000; },
                    "quadripole 2: electrode 2000 is outside 0 to 1999"},
        TDamageCase{"QuadripoleElectrodeNegative", [](TSequence& s) { s.Quadripoles[0].A = -1; },
                    "quadripole 1: electrode -1 is outside 0 to 1999"},
        TDamageCase{"LengthIndexBeyondTheLengths",
                    [](TSequence& s) { s.Quadripoles[0].SpacingIndex = 3; },
                    "quadripole 1: length index 3 is outside 0 to 2"},
        TDamageCase{"LevelBeyondTheLevels", [](TSequence& s) { s.Quadripoles[1].Level = 33; },
                    "quadripole 2: level 33 is outside 0 to 32"}),
    [](const auto& info) { return info.param.name; });

// What the limits allow must still read: the largest values, entries the
// record does not use, and the values an imported sequence holds.
TEST_F(SequenceFileTest, ValuesAtTheLimitsAndUnusedEntriesRead) {
    // A 31-character title still leaves a terminating zero within 32 bytes.
    auto s = GoodRecord();
    s->SetTitle(std::string(31, 'n'));
    // A segment whose last node is 0 counts as empty, so a first node of 4000 is not taken as
    // reversed.
    s->Cable.Segments[1].FirstNode = 4000;          // empty: its last node is 0
    // Entries past NbQuadripole are not checked, even with numbers outside every limit.
    s->Quadripoles[2] = {-7, 3000, 0, 0, 9, 99, 0}; // beyond NbQuadripole
    s->Quadripoles[1].N = 1999;
    s->Quadripoles[0].Level = 0;
    s->ArrayType = atNone;
    s->FirstElectrode = 2000; // an import that read no electrode
    ASSERT_TRUE(WriteSequenceFile(path_, *s));
    const TFileStatus status = Read();
    ASSERT_TRUE(status) << status.Error();
    EXPECT_TRUE(SameBytes(*read_, *s));

    // A full table with every entry in use still reads.
    s->NbQuadripole = kMaxQuadripoles;
    for (int i = 2; i < kMaxQuadripoles; ++i)
        s->Quadripoles[i] = s->Quadripoles[0];
    ASSERT_TRUE(WriteSequenceFile(path_, *s));
    EXPECT_TRUE(Read());
}

} // namespace
