/*
 * Tests how a sequence is turned into the byte images sent to instruments. It covers the
 * value-code tables, the single-channel header, records and refusal, and the multi-channel header,
 * electrode blocks, quadripole block, whole image and store command choice. Sequences come from
 * MakeLine and AddQuadripole, then single fields are overwritten to reach edge values. Expected
 * bytes are written out literally or assembled with the little-endian helpers, so each check pins
 * exact offsets. Several tests also check that building an image can lower LastElectrode in the
 * sequence itself, which later calls then see.
 */
#include "comm/instrument_image.h"
#include "files/export_test_support.h"
#include "files/value_codes.h"

#include <bit>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using export_test::AddQuadripole;
using export_test::MakeLine;
using Bytes = std::vector<uint8_t>;

// Reads four bytes low byte first: bytes 0x78 0x56 0x34 0x12 give 0x12345678. at() throws on an
// offset past the end, so a short image fails the test instead of reading beyond it.
uint32_t Le32At(const Bytes& bytes, std::size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(offset + i);
    return value;
}

// Reinterprets the word's bits as a float, so the word 0x3FC00000 reads as 1.5f.
float FloatAt(const Bytes& bytes, std::size_t offset) {
    return std::bit_cast<float>(Le32At(bytes, offset));
}

// Writes the low byte first into bytes that must already exist; at() throws otherwise, which is
// why expected images are sized before they are filled.
void PutLe32(Bytes& bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Gives the raw bit pattern of a float, so expected word lists can mix coordinates with the fixed
// marker words.
uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// Little-endian bytes of a run of 32-bit words, the way the blocks carry them.
Bytes WordBytes(const std::vector<uint32_t>& words) {
    Bytes bytes(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        PutLe32(bytes, i * 4, words[i]);
    return bytes;
}

// ---------------------------------------------------------------- value codes

TEST(ValueCodesTest, EveryCodeOfEveryTableAndWhatLiesOutside) {
    using TCode = int (*)(int32_t);
    // Each row names its function for the failure message. Rows cover every listed input plus
    // neighbours and extremes outside each table. The inputs tried outside a table give 0 for
    // SingleTime, Vmn and Vab, 2 for MultiTime and 7 for Array. Bare numbers such as 3, 5 and 7
    // check that ArrayCode takes plain integers as well as the named types.
    const struct {
        const char* code;
        TCode function;
        int32_t input;
        int expected;
    } cases[] = {
        {"SingleTime", SingleTimeCode, 250, 3},
        {"SingleTime", SingleTimeCode, 500, 2},
        {"SingleTime", SingleTimeCode, 1000, 1},
        {"SingleTime", SingleTimeCode, 2000, 0},
        {"SingleTime", SingleTimeCode, 750, 0},
        {"MultiTime", MultiTimeCode, 250, 5},
        {"MultiTime", MultiTimeCode, 500, 4},
        {"MultiTime", MultiTimeCode, 1000, 3},
        {"MultiTime", MultiTimeCode, 2000, 2},
        {"MultiTime", MultiTimeCode, 750, 2},
        {"Vmn", VmnCode, 0, 5},
        {"Vmn", VmnCode, 1, 4},
        {"Vmn", VmnCode, 2, 3},
        {"Vmn", VmnCode, 3, 2},
        {"Vmn", VmnCode, 4, 1},
        {"Vmn", VmnCode, 5, 0},
        {"Vmn", VmnCode, 11, 0},
        {"Vmn", VmnCode, 12, 0},
        {"Vmn", VmnCode, -1, 0},
        {"Vmn", VmnCode, INT_MIN, 0},
        {"Vab", VabCode, 0, 0},
        {"Vab", VabCode, 4, 0},
        {"Vab", VabCode, 5, 1},
        {"Vab", VabCode, 6, 2},
        {"Vab", VabCode, 7, 3},
        {"Vab", VabCode, 8, 4},
        {"Vab", VabCode, 9, 5},
        {"Vab", VabCode, 10, 6},
        {"Vab", VabCode, 11, 7}, // "Vab = 800V" continues the steps
        {"Vab", VabCode, 12, 0},
        {"Vab", VabCode, -1, 0},
        {"Vab", VabCode, INT_MAX, 0},
        {"Array", ArrayCode, atDipoleDipole, 1},
        {"Array", ArrayCode, atPoleDipole, 2},
        {"Array", ArrayCode, atPolePole, 3},
        {"Array", ArrayCode, 3, 6},
        {"Array", ArrayCode, atWennerSchlumberger, 5},
        {"Array", ArrayCode, 5, 5},
        {"Array", ArrayCode, atWenner, 4},
        {"Array", ArrayCode, 7, 4},
        {"Array", ArrayCode, 8, 7},
        {"Array", ArrayCode, atNone, 7},
        {"Array", ArrayCode, 10, 7},
        {"Array", ArrayCode, -1, 7},
        {"Array", ArrayCode, INT_MIN, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.function(c.input), c.expected) << c.code << "Code(" << c.input << ")";
}

// ------------------------------------------------------------ single channel

// PROFILE12: 48 electrodes 5 m apart, 601 quadripoles (1-4-2-3 repeated).
std::unique_ptr<TSequence> Profile12() {
    auto s = MakeLine("PROFILE12", 1, 48, 5.0f);
    for (int i = 0; i < 601; ++i)
        AddQuadripole(*s, 1, 4, 2, 3);
    return s;
}

// Fields hold values wider than their bytes, so the image shows that only the low byte is kept.
// StackMin 0x1203 becomes 0x03 at byte 0, QMax 0x150 becomes 0x50 at byte 1, NbElectrode 0x10030
// becomes 0x30 at byte 2, and StackMax 0x10006 becomes 0x06 at byte 6. Byte 4 is
// SingleTimeCode(500) = 2. Bytes 10..11 carry the 601 quadripoles as 0x0259. Bytes 12..19 take the
// first eight title characters, with byte 20 a 0. Area and Line follow as floats at 22 and 26.
TEST(SingleChannelHeaderTest, EveryByteOfTheHeader) {
    auto s = Profile12();
    s->StackMin = 0x1203;
    s->QMax = 0x150;
    s->NbElectrode = 0x10030;
    s->Time = 500;
    s->StackMax = 0x10006;
    s->Area = 1.5f;
    s->Line = -2.0f;
    const Bytes expected = {
        0x03, 0x50, 0x30, 0x00, 0x02, 0x00, 0x06, 0x00, 0x00, 0x00, // 0..9
        0x59, 0x02, 'P',  'R',  'O',  'F',  'I',  'L',  'E',  '1',  // 10..19
        0x00, 0x01, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, // 20..29
    };
    EXPECT_EQ(SingleChannelHeader(*s, 257), expected); // the number's low 8 bits
}

// The name field holds "L1", a terminator and leftover text. The header copies only up to the
// terminator and pads with zeros, so bytes 12..20 are 'L', '1' and seven zeros, and byte 21 is the
// number 1.
TEST(SingleChannelHeaderTest, AShortTitleIsFollowedByZerosWhateverTheFieldHoldsAfterIt) {
    auto s = Profile12();
    std::memcpy(s->Name, "L1\0STALE", 8);
    const Bytes header = SingleChannelHeader(*s, 1);
    EXPECT_EQ(Bytes(header.begin() + 12, header.begin() + 22),
              Bytes({'L', '1', 0, 0, 0, 0, 0, 0, 0, 1}));
}

// A record is eight bytes: the four electrode numbers as single bytes, then K as a float at offset
// 4. With a = 5, the two expected values are about 31.4159 and 62.8319, and the electrode given as
// 0 is written as 0.
TEST(SingleChannelRecordTest, ElectrodeLowBytesThenTheGeometricFactorAsFloat) {
    auto s = MakeLine("W", 1, 4, 5.0f);
    AddQuadripole(*s, 1, 4, 2, 3); // Wenner a = 5: K = 2 pi a
    AddQuadripole(*s, 0, 4, 2, 3); // the remote electrode drops out: K = 4 pi a
    const auto wenner = SingleChannelRecord(*s, 0);
    EXPECT_EQ(Bytes(wenner.begin(), wenner.begin() + 4), Bytes({1, 4, 2, 3}));
    EXPECT_FLOAT_EQ(FloatAt(Bytes(wenner.begin(), wenner.end()), 4), 31.415926f);
    const auto pole = SingleChannelRecord(*s, 1);
    EXPECT_EQ(Bytes(pole.begin(), pole.begin() + 4), Bytes({0, 4, 2, 3}));
    EXPECT_FLOAT_EQ(FloatAt(Bytes(pole.begin(), pole.end()), 4), 62.831853f);
}

// NbQuadripole 1600 is more than kSingleChannelLimit, so record 1499 is the last real one.
// Negative indexes, 1500 and far larger ones all give eight zero bytes instead of reading past the
// table.
TEST(SingleChannelRecordTest, IndexesOutsideTheRecordsSentGiveZeros) {
    auto s = Profile12();
    s->NbQuadripole = 1600; // more than the family takes
    const std::array<uint8_t, 8> zeros{};
    EXPECT_EQ(SingleChannelRecordCount(*s), kSingleChannelLimit);
    EXPECT_NE(SingleChannelRecord(*s, 1499), zeros);
    for (const int index : {-1, 1500, 16000, INT_MAX})
        EXPECT_EQ(SingleChannelRecord(*s, index), zeros) << index;
}

// The count is NbQuadripole clamped to the range 0..1500: negative counts send nothing, and
// anything above 1500, up to INT_MAX, sends 1500.
TEST(SingleChannelRecordTest, RecordCountStaysInsideTheTable) {
    auto s = Profile12();
    const struct {
        int32_t nbQuadripole;
        int expected;
    } cases[] = {{-5, 0}, {0, 0}, {601, 601}, {1500, 1500}, {1501, 1500}, {INT_MAX, 1500}};
    for (const auto& c : cases) {
        s->NbQuadripole = c.nbQuadripole;
        EXPECT_EQ(SingleChannelRecordCount(*s), c.expected) << c.nbQuadripole;
    }
}

// Electrode numbers must lie in 0..255 to fit one byte. The scan runs in table order and, within a
// quadripole, in A, B, M, N order, naming the first offender: in the third row 256 is named, not
// 400 or the later 500. A count below the list stops the scan early. A count far beyond the table
// scans only what exists, without failing.
TEST(SingleChannelRefusalTest, NamesTheFirstElectrodeThatDoesNotFitEightBits) {
    const struct {
        const char* description;
        std::vector<std::array<int, 4>> quadripoles;
        int32_t nbQuadripole; // 0 keeps the count of the list
        std::string expected;
    } cases[] = {
        {"all fit", {{1, 255, 0, 254}}, 0, ""},
        {"one too high",
         {{1, 2, 3, 4}, {1, 2, 3, 300}},
         0,
         "Electrode 300 of PROFILE12 cannot be sent to this instrument, which takes electrode "
         "numbers up to 255"},
        {"first in table order, then A B M N",
         {{1, 2, 3, 4}, {1, 2, 256, 400}, {500, 2, 3, 4}},
         0,
         "Electrode 256 of PROFILE12 cannot be sent to this instrument, which takes electrode "
         "numbers up to 255"},
        {"a negative number is no electrode either",
         {{1, -3, 2, 4}},
         0,
         "Electrode -3 of PROFILE12 cannot be sent to this instrument, which takes electrode "
         "numbers up to 255"},
        {"beyond the quadripoles in use", {{1, 2, 3, 4}, {1, 2, 3, 999}}, 1, ""},
        {"a count beyond the table", {{1, 2, 3, 4}}, 20000, ""},
    };
    for (const auto& c : cases) {
        auto s = MakeLine("PROFILE12", 1, 4, 5.0f);
        for (const auto& q : c.quadripoles)
            AddQuadripole(*s, q[0], q[1], q[2], q[3]);
        if (c.nbQuadripole != 0) s->NbQuadripole = c.nbQuadripole;
        EXPECT_EQ(SingleChannelRefusal(*s), c.expected) << c.description;
    }
}

// Only the first 1500 quadripoles are sent. So electrode 1000 in slot 1500, the 1501st, passes,
// while the same quadripole copied into slot 1499 is refused.
TEST(SingleChannelRefusalTest, OnlyTheQuadripolesSentAreChecked) {
    auto s = Profile12();
    s->NbQuadripole = 1501;
    s->Quadripoles[1500] = {1, 2, 3, 1000, 0, 1, -1};
    EXPECT_EQ(SingleChannelRefusal(*s), "");
    s->Quadripoles[1499] = s->Quadripoles[1500];
    EXPECT_NE(SingleChannelRefusal(*s), "");
}

// ------------------------------------------------------------- multi channel

// The header's array code says which side the remote electrode is on: only a
// pole-dipole sequence that measures the potential on it contradicts that
// (pole-pole keeps a remote electrode on both sides, its reciprocal too).
TEST(MultiChannelRefusalTest, NamesAPoleDipoleSequenceWithTheRemoteOnThePotentialSide) {
    constexpr TQuadripole kPoleDipole{0, 1, 2, 3, 0, 1, -1};
    constexpr TQuadripole kPolePole{0, 1, 0, 3, 0, 1, -1};
    // The first quadripole puts the remote electrode 0 in the current position. In the refused
    // rows the second quadripole moves 0 into its third or fourth place, while the passing rows
    // keep it first or use a pole-pole or dipole-dipole type.
    const struct {
        int arrayType;
        TQuadripole first, second;
        bool refused;
    } cases[] = {
        {atPoleDipole, kPoleDipole, {0, 5, 6, 7, 0, 1, -1}, false},
        {atPoleDipole, kPoleDipole, {6, 7, 0, 5, 0, 1, -1}, true},
        {atPoleDipole, kPoleDipole, {6, 7, 5, 0, 0, 1, -1}, true},
        {atPolePole, kPolePole, {0, 5, 0, 6, 0, 1, -1}, false},
        {atPolePole, kPolePole, {0, 6, 0, 5, 0, 1, -1}, false},
        {atDipoleDipole, {1, 2, 3, 4, 0, 1, -1}, {4, 5, 6, 7, 0, 1, -1}, false},
    };
    for (const auto& c : cases) {
        auto s = std::make_unique<TSequence>();
        s->SetTitle("P1_R");
        s->ArrayType = c.arrayType;
        s->Quadripoles[0] = c.first;
        s->Quadripoles[1] = c.second;
        s->NbQuadripole = 2;
        const std::string refusal = MultiChannelRefusal(*s);
        SCOPED_TRACE(refusal);
        EXPECT_EQ(!refusal.empty(), c.refused);
        if (c.refused) {
            EXPECT_TRUE(refusal.starts_with("P1_R cannot be sent to a multi-channel instrument: "
                                            "it is a pole-dipole sequence whose quadripole 2 "));
        }
        // With the count cut to 1, only the first quadripole is checked, and it never contradicts
        // itself, so every row must then pass.
        s->NbQuadripole = 1;
        EXPECT_EQ(MultiChannelRefusal(*s), "") << "only the quadripoles in use count";
    }
}

// Offsets pinned here: stack limits at 12 and 16, QMax as a float at 20, and the voltage and time
// bytes at 24..26. Byte 26 is 3 × 16 + 4, from VabCode(7) = 3. The array code is at 28, Area and
// Line at 80 and 84, and the title at 92. Bytes 104 and 112 hold 600, the 601 quadripoles minus
// one. Then come NbElectrode at 116, First and Last electrode at 120 and 124, Spacing at 128, and
// the level count at 132. In this test and the one below, byte 103 is the memory value with its
// two nibbles exchanged: 0x1A gives 0xA1 and 0x13 gives 0x31.
TEST(MultiChannelHeaderTest, EveryByteOfTheHeader) {
    auto s = Profile12();
    s->StackMin = 3;
    s->StackMax = 6;
    s->QMax = 5;
    s->Mode = 1;
    s->VmnRange = 7;
    s->Time = 500;
    s->ArrayType = atWennerSchlumberger;
    s->Area = 1.5f;
    s->Line = -2.0f;
    s->FirstElectrode = 1;
    s->LastElectrode = 48;
    s->Spacing[0] = 2.5f;
    s->LevelMask[0] = 0b1011;
    Bytes expected(136, 0);
    PutLe32(expected, 12, 3);
    PutLe32(expected, 16, 6);
    PutLe32(expected, 20, 0x40A00000); // 5.0f
    expected[24] = 0;                  // a Vab request: no Vmn code
    expected[25] = 4;
    expected[26] = 3 * 16 + 4 + 0;
    PutLe32(expected, 28, 5);
    PutLe32(expected, 80, 0x3FC00000); // 1.5f
    PutLe32(expected, 84, 0xC0000000); // -2.0f
    std::memcpy(&expected[92], "PROFILE12", 9);
    expected[103] = 0xA1; // memory 0x1A: its low nibble above bit 0 set
    PutLe32(expected, 104, 600);
    PutLe32(expected, 112, 600);
    PutLe32(expected, 116, 48);
    PutLe32(expected, 120, 1);
    PutLe32(expected, 124, 48);
    PutLe32(expected, 128, 0x40200000); // 2.5f
    PutLe32(expected, 132, 4);
    EXPECT_EQ(MultiChannelHeader(*s, 0x1A), expected);
}

// The same VmnRange feeds two codes: byte 24 is VmnCode << 5 and byte 26 is VabCode × 16 + 4, plus
// 1 only in mode 0. Byte 25 is MultiTimeCode(Time). Some rows traced: VmnRange 0 gives 5 << 5 and
// 0 + 4 + 1 = 5 in mode 0. VmnRange 11 gives 0 and 7 × 16 + 4 = 0x74. Mode 2 with VmnRange -1
// leaves just the 4.
TEST(MultiChannelHeaderTest, VoltageTimeAndModeBits) {
    const struct {
        uint8_t mode;
        int32_t vmnRange;
        int32_t time;
        uint8_t byte24, byte25, byte26;
    } cases[] = {
        {1, 7, 500, 0x00, 4, 52},      {0, 7, 500, 0x00, 4, 53},    {0, 0, 250, 5 << 5, 5, 0x05},
        {1, 4, 1000, 1 << 5, 3, 0x04}, {1, 5, 2000, 0x00, 2, 0x14}, {1, 11, 750, 0x00, 2, 0x74},
        {2, -1, 500, 0x00, 4, 0x04},
    };
    auto s = Profile12();
    for (const auto& c : cases) {
        s->Mode = c.mode;
        s->VmnRange = c.vmnRange;
        s->Time = c.time;
        const Bytes header = MultiChannelHeader(*s, 0);
        EXPECT_EQ(Bytes(header.begin() + 24, header.begin() + 27),
                  Bytes({c.byte24, c.byte25, c.byte26}))
            << "mode " << int(c.mode) << " vmn " << c.vmnRange << " time " << c.time;
    }
}

// A twelve-character title keeps only its first ten characters in bytes 92..101, and byte 102 is
// 0. NbQuadripole 0 gives 0xFFFFFFFF at 104, because the count minus one wraps round in 32 bits.
// Byte 132 is the position of the highest set bit of LevelMask[0] plus one: 0 gives 0, 0b1011
// gives 4, and 0x80000000 gives 32.
TEST(MultiChannelHeaderTest, TitleLevelsAndCountsAtTheirLimits) {
    auto s = Profile12();
    s->SetTitle("ABCDEFGHIJKL");
    s->LevelMask[0] = 0;
    s->NbQuadripole = 0;
    const Bytes header = MultiChannelHeader(*s, 0x13);
    EXPECT_EQ(std::string(header.begin() + 92, header.begin() + 103),
              std::string("ABCDEFGHIJ\0", 11)); // no terminator of its own
    EXPECT_EQ(header[103], 0x31);
    EXPECT_EQ(Le32At(header, 104), 0xFFFFFFFFu);
    EXPECT_EQ(Le32At(header, 132), 0u); // no level selected
    s->LevelMask[0] = 0x80000000u;
    EXPECT_EQ(Le32At(MultiChannelHeader(*s, 0), 132), 32u);
}

// The instrument's array codes describe readings along one line; a grid's
// readings also run across and between its lines.
TEST(MultiChannelHeaderTest, AGridDeclaresNoArrayWhateverItsArray) {
    // Any GridLineX other than 0, negative values included, gives array code 7 at offset 28. Only
    // 0 lets ArrayCode through, giving 1 for dipole-dipole and 5 for Wenner-Schlumberger.
    const struct {
        int32_t arrayType;
        int32_t gridLines;
        uint32_t code;
    } cases[] = {
        {atDipoleDipole, 0, 1},       {atDipoleDipole, 4, 7},  {atPoleDipole, 2, 7},
        {atPolePole, 3, 7},           {atWenner, 4, 7},        {atWennerSchlumberger, 100, 7},
        {atWennerSchlumberger, 0, 5}, {atDipoleDipole, -1, 7},
    };
    auto s = Profile12();
    for (const auto& c : cases) {
        s->ArrayType = c.arrayType;
        s->GridLineX = c.gridLines;
        EXPECT_EQ(Le32At(MultiChannelHeader(*s, 1), 28), c.code)
            << "array " << c.arrayType << ", " << c.gridLines << " lines";
    }
}

// Electrodes 1..5 of every kind: 1 active, 2 skipped, 3 remote, 4 on the
// cable only (its coordinates must not be sent), 5 absent.
std::unique_ptr<TSequence> EveryKind() {
    auto s = MakeLine("Kinds", 1, 5, 5.0f);
    s->Electrodes[1] = {ekActive, 1, 1.5f, 2.5f, -0.5f};
    s->Electrodes[2] = {ekSkipped, 2, 3.0f, 4.0f, 5.0f};
    s->Electrodes[3] = {ekRemote, 3, 7.0f, 7.0f, 7.0f};
    s->Electrodes[4] = {ekOnCable, 4, 7.0f, 7.0f, 7.0f};
    s->Electrodes[5] = {ekAbsent, 5, 7.0f, 7.0f, 7.0f};
    // LastElectrode 5 makes the electrode block cover entries 0..5, six in all.
    s->LastElectrode = 5;
    return s;
}

constexpr uint32_t kFixed = 0x47C34FFF;    // 99999.99
constexpr uint32_t kUnplaced = 0x4B800000; // 16777216

// Below 536870914 each entry has two words; from 536870914 up it has three. Electrode 0 and the
// remote electrode 3 give kFixed followed by zeros. The on-cable and absent electrodes give
// kUnplaced followed by zeros. Active and skipped electrodes give their coordinates. From
// 536870915 up, a second block of four kFixed entries follows. The last check shows these versions
// leave LastElectrode at 5.
TEST(ElectrodeBlocksTest, TheFormOfEachVersionWord) {
    const std::vector<uint32_t> twoValues = {
        kFixed, 0, Bits(1.5f), Bits(2.5f), Bits(3.0f), Bits(4.0f),
        kFixed, 0, kUnplaced,  0,          kUnplaced,  0,
    };
    const std::vector<uint32_t> threeValues = {
        kFixed, 0, 0, Bits(1.5f), Bits(2.5f), Bits(-0.5f), Bits(3.0f), Bits(4.0f), Bits(5.0f),
        kFixed, 0, 0, kUnplaced,  0,          0,           kUnplaced,  0,          0,
    };
    const std::vector<uint32_t> closing = {kFixed, 0, 0, kFixed, 0, 0, kFixed, 0, 0, kFixed, 0, 0};
    const struct {
        int32_t versionWord;
        std::vector<Bytes> expected;
    } cases[] = {
        {INT_MIN, {WordBytes(twoValues)}},
        {536870913, {WordBytes(twoValues)}},
        {536870914, {WordBytes(threeValues)}},
        {536870915, {WordBytes(threeValues), WordBytes(closing)}},
        {INT_MAX, {WordBytes(threeValues), WordBytes(closing)}},
    };
    for (const auto& c : cases) {
        auto s = EveryKind();
        EXPECT_EQ(ElectrodeBlocks(*s, c.versionWord), c.expected) << c.versionWord;
        EXPECT_EQ(s->LastElectrode, 5);
    }
}

// Three-value versions clamp LastElectrode to 1319 in the sequence itself, giving 1320 entries of
// 12 bytes. Two-value versions keep 1500 or 1999 and write 8-byte entries up to that electrode.
TEST(ElectrodeBlocksTest, ThreeValueInstrumentsStopAtElectrode1319InTheRecordToo) {
    const struct {
        int32_t versionWord;
        int32_t lastBefore;
        int32_t lastAfter;
        std::size_t blockSize;
    } cases[] = {
        {536870913, 1500, 1500, 1501 * 8},  {536870913, 1999, 1999, 2000 * 8},
        {536870914, 1500, 1319, 1320 * 12}, {536870915, 1319, 1319, 1320 * 12},
        {536870915, 1318, 1318, 1319 * 12},
    };
    for (const auto& c : cases) {
        auto s = EveryKind();
        s->LastElectrode = c.lastBefore;
        const auto blocks = ElectrodeBlocks(*s, c.versionWord);
        EXPECT_EQ(s->LastElectrode, c.lastAfter) << c.versionWord << " " << c.lastBefore;
        EXPECT_EQ(blocks.front().size(), c.blockSize) << c.versionWord << " " << c.lastBefore;
    }
}

// Electrode 1319 is the last entry of a clamped block and is still written by its kind. Active
// puts its x at 1319 × 12 and its z at 8 bytes further on; on-cable puts kUnplaced there. The
// remote electrode 1318 just before it gives kFixed.
TEST(ElectrodeBlocksTest, Electrode1319FollowsItsKindLikeAnyOther) {
    auto s = EveryKind();
    s->LastElectrode = 1500;
    s->Electrodes[1319] = {ekActive, 1319, 42.0f, 43.0f, 44.0f};
    s->Electrodes[1318] = {ekRemote, 1318, 1.0f, 1.0f, 1.0f};
    const Bytes block = ElectrodeBlocks(*s, 536870914).front();
    EXPECT_EQ(Le32At(block, 1318 * 12), kFixed);
    EXPECT_EQ(FloatAt(block, 1319 * 12), 42.0f);
    EXPECT_EQ(FloatAt(block, 1319 * 12 + 8), 44.0f);
    s->Electrodes[1319].Kind = ekOnCable;
    EXPECT_EQ(Le32At(ElectrodeBlocks(*s, 536870914).front(), 1319 * 12), kUnplaced);
}

// Two-value versions read at most 2000 entries but leave LastElectrode as set, even at 5000 or
// INT_MAX. Three-value versions write the 1319 clamp back. A negative LastElectrode gives an empty
// block and stays unchanged.
TEST(ElectrodeBlocksTest, ALastElectrodeOutsideTheTableReadsOnlyTheTable) {
    const struct {
        int32_t versionWord;
        int32_t last;
        int32_t lastAfter;
        std::size_t blockSize;
    } cases[] = {
        {536870913, 5000, 5000, 2000 * 8},
        {536870913, INT_MAX, INT_MAX, 2000 * 8},
        {536870913, -1, -1, 0},
        {536870913, INT_MIN, INT_MIN, 0},
        {536870915, INT_MAX, 1319, 1320 * 12},
        {536870915, -7, -7, 0},
    };
    for (const auto& c : cases) {
        auto s = EveryKind();
        s->LastElectrode = c.last;
        EXPECT_EQ(ElectrodeBlocks(*s, c.versionWord).front().size(), c.blockSize) << c.last;
        EXPECT_EQ(s->LastElectrode, c.lastAfter) << c.last;
    }
}

// Each quadripole becomes four little-endian 16-bit words, so 1999 is 0xCF 0x07 and 256 is 0x00
// 0x01. Numbers wider than a byte survive here, where the single-channel record would refuse them.
TEST(QuadripoleBlockTest, FourInt16PerQuadripoleInTableOrder) {
    auto s = MakeLine("Q", 1, 4, 5.0f);
    AddQuadripole(*s, 1, 2, 3, 4);
    AddQuadripole(*s, 0, 1999, 256, 1);
    s->Quadripoles[2] = {9, 9, 9, 9, 0, 1, -1}; // beyond the count: not sent
    const Bytes expected = {1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0xCF, 0x07, 0x00, 0x01, 1, 0};
    EXPECT_EQ(QuadripoleBlock(*s), expected);
}

// The block has 8 bytes per quadripole, with the count clamped to 0..16000. 16000 gives 128000
// bytes ending with slot 15999, and larger counts give the same block.
TEST(QuadripoleBlockTest, SizeStaysInsideTheTable) {
    const struct {
        int32_t nbQuadripole;
        std::size_t size;
    } cases[] = {{16000, 128000}, {16001, 128000}, {INT_MAX, 128000}, {0, 0}, {-3, 0}};
    auto s = MakeLine("Q", 1, 4, 5.0f);
    s->Quadripoles[15999] = {4, 3, 2, 1, 0, 1, -1};
    for (const auto& c : cases) {
        s->NbQuadripole = c.nbQuadripole;
        const Bytes block = QuadripoleBlock(*s);
        ASSERT_EQ(block.size(), c.size) << c.nbQuadripole;
        if (c.size == 128000) {
            EXPECT_EQ(Bytes(block.end() - 8, block.end()), Bytes({4, 0, 3, 0, 2, 0, 1, 0}));
        }
    }
}

// A full image has four blocks: the 136-byte header, the 1320-entry three-value electrode block,
// the 48-byte closing block and the quadripole block. The header still reports 1500 at 124, while
// the sequence ends the call holding 1319.
TEST(MultiChannelImageTest, HeaderReportsTheLastElectrodeBeforeTheLimit) {
    auto s = EveryKind();
    s->LastElectrode = 1500;
    AddQuadripole(*s, 1, 2, 3, 4);
    const auto blocks = MultiChannelImage(*s, 2, 536870915);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].size(), 136u);
    EXPECT_EQ(Le32At(blocks[0], 124), 1500u);
    EXPECT_EQ(blocks[1].size(), 1320u * 12);
    EXPECT_EQ(blocks[2].size(), 48u);
    EXPECT_EQ(blocks[3], QuadripoleBlock(*s));
    EXPECT_EQ(s->LastElectrode, 1319);
}

// With 536870913 there is no closing block: six two-word electrode entries (0..5), then one
// quadripole in 8 bytes.
TEST(MultiChannelImageTest, OlderInstrumentsGetOneElectrodeBlock) {
    auto s = EveryKind();
    AddQuadripole(*s, 1, 2, 3, 4);
    const auto blocks = MultiChannelImage(*s, 2, 536870913);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].size(), 6u * 8);
    EXPECT_EQ(blocks[2].size(), 8u);
}

// Version words up to 536870914, negative ones included, get 170; 536870915 and above get 172.
TEST(StoreCommandTest, NewerInstrumentsTakeTheOtherStoreCommand) {
    const struct {
        int32_t versionWord;
        uint8_t command;
    } cases[] = {{INT_MIN, 170},   {-1, 170},        {536870913, 170},
                 {536870914, 170}, {536870915, 172}, {INT_MAX, 172}};
    for (const auto& c : cases)
        EXPECT_EQ(StoreCommandFor(c.versionWord), c.command) << c.versionWord;
}

} // namespace
