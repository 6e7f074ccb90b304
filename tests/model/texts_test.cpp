#include "model/texts.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// The first four values are the electrodes A, B, M and N, and an electrode of 0 prints as "Rem".
// The remaining values never reach the text, as the 1999 case shows. The label is a leading space,
// the four electrodes joined by the separator, then two trailing spaces.
TEST(QuadripoleLabelTest, NumbersOrRemJoinedBySeparatorWithLeadingSpaceAndTwoTrailing) {
    struct Case {
        TQuadripole q;
        const char* separator;
        const char* expected;
    } cases[] = {
        {{1, 2, 3, 4, 0, 1, -1}, "-", " 1-2-3-4  "},
        {{0, 5, 6, 7, 0, 1, -1}, "-", " Rem-5-6-7  "},
        {{1, 2, 3, 4, 0, 1, -1}, ",", " 1,2,3,4  "},
        {{1, 2, 3, 4, 0, 1, -1}, "\t", " 1\t2\t3\t4  "},
        {{1999, 1000, 12, 100, 2, 32, 0}, " ", " 1999 1000 12 100  "},
        // the remote electrode may stand in any place
        {{0, 0, 0, 0, 0, 0, -1}, "-", " Rem-Rem-Rem-Rem  "},
        {{3, 0, 4, 0, 0, 1, -1}, ", ", " 3, Rem, 4, Rem  "},
        {{1, 2, 3, 4, 0, 1, -1}, "", " 1234  "},
    };
    // Each failing case streams its own expected text, so the report names the case.
    for (const Case& c : cases)
        EXPECT_EQ(QuadripoleLabel(c.q, c.separator), c.expected) << c.expected;
}

// Each of A, B, M, N, SpacingIndex and Level must match, while Reserved is ignored.
TEST(SameQuadripoleTest, ComparesEveryFieldButReserved) {
    const TQuadripole base{1, 2, 3, 4, 1, 5, -1};
    EXPECT_TRUE(SameQuadripole(base, base));

    TQuadripole reserved = base;
    reserved.Reserved = 99;
    EXPECT_TRUE(SameQuadripole(base, reserved));

    // One copy per compared field, each differing from base in that field alone. Each comparison
    // is checked in both directions.
    TQuadripole changed[] = {base, base, base, base, base, base};
    changed[0].A = 9;
    changed[1].B = 9;
    changed[2].M = 9;
    changed[3].N = 9;
    changed[4].SpacingIndex = 2;
    changed[5].Level = 6;
    for (const TQuadripole& other : changed) {
        EXPECT_FALSE(SameQuadripole(base, other)) << QuadripoleLabel(other, "-");
        EXPECT_FALSE(SameQuadripole(other, base)) << QuadripoleLabel(other, "-");
    }
    // same electrodes in another order are another quadripole
    EXPECT_FALSE(SameQuadripole(base, TQuadripole{2, 1, 3, 4, 1, 5, -1}));
}

// Each test gets its own newly made TSequence, so no field set by one test leaks into another.
class SequenceTextsTest : public ::testing::Test {
protected:
    std::unique_ptr<TSequence> s_ = std::make_unique<TSequence>();
};

// The text is Spacing[length] / Spacing[0] rounded to the nearest whole number. For example, 10 /
// 5 gives 2, and 4.99 / 5 = 0.998 rounds up to 1. A first spacing that is zero, negative or as
// small as 0.0009 gives a single space even with the suffix, while 0.001 still divides. The suffix
// appends " x a".
TEST_F(SequenceTextsTest, SpacingTextIsTheRatioToTheFirstSpacingRoundedToAWholeMultiple) {
    struct Case {
        float a, d;
        bool suffix;
        const char* expected;
    } cases[] = {
        {5, 10, true, "2 x a"},
        {5, 10, false, "2"},
        {3, 10, true, "3 x a"},
        {5, 0, true, "0 x a"},
        {5, 4.99f, true, "1 x a"},
        {0.3f, 1.5f, true, "5 x a"}, // the quotient of the floats is 4.9999998
        {0.9f, 2.6999998f, true, "3 x a"},
        {0.5f, 16, true, "32 x a"},
        {0, 10, true, " "},
        {0, 10, false, " "},
        {0.0009f, 10, true, " "},
        {-5, 10, true, " "},
        {0.001f, 0.002f, true, "2 x a"},
    };
    for (const Case& c : cases) {
        s_->Spacing[0] = c.a;
        s_->Spacing[1] = c.d;
        EXPECT_EQ(SpacingText(*s_, 1, c.suffix), c.expected) << "a " << c.a << " D " << c.d;
    }
}

// The length argument indexes Spacing, so length 0 divides the first spacing by itself and always
// reads 1 when that spacing is usable.
TEST_F(SequenceTextsTest, SpacingTextOfEachLength) {
    s_->Spacing[0] = 2;
    s_->Spacing[1] = 6;
    s_->Spacing[2] = 0;
    EXPECT_EQ(SpacingText(*s_, 0, true), "1 x a");
    EXPECT_EQ(SpacingText(*s_, 1, true), "3 x a");
    EXPECT_EQ(SpacingText(*s_, 2, true), "0 x a");
}

// Here the quotient is about 3e41, far beyond any integer range. The test asks only that no
// exception escapes and that the suffix still ends the text.
TEST_F(SequenceTextsTest, SpacingTextOfADamagedRecordStaysAText) {
    // A ratio too large for any integer must not overflow into nonsense.
    s_->Spacing[0] = 0.001f;
    s_->Spacing[1] = 3.0e38f;
    EXPECT_NO_THROW(SpacingText(*s_, 1, true));
    const std::string text = SpacingText(*s_, 1, true);
    EXPECT_EQ(text.substr(text.size() - 4), " x a");
}

// Only 0 means resistivity alone; every other byte value, up to 255, reads as "Rho and Ip".
TEST_F(SequenceTextsTest, ModeText) {
    struct Case {
        uint8_t mode;
        const char* expected;
    } cases[] = {{0, "Rho"}, {1, "Rho and Ip"}, {255, "Rho and Ip"}};
    for (const Case& c : cases) {
        s_->Mode = c.mode;
        EXPECT_EQ(ModeText(*s_), c.expected) << int(c.mode);
    }
}

// VmnRange 0 to 11 indexes a twelve-line list; any other value, negative ones included, gives
// "Unknown".
TEST_F(SequenceTextsTest, VmnRangeTextIsTheRequestListLineOrUnknown) {
    const char* lines[] = {"Vmn Maximum",      "Vmn High",   "Vmn Medium", "Vmn Low",
                           "Vmn =Save energy", "Vab = 12 V", "Vab = 25 V", "Vab = 50 V",
                           "Vab = 100V",       "Vab = 200V", "Vab = 400V", "Vab = 800V"};
    for (int i = 0; i < 12; ++i) {
        s_->VmnRange = i;
        EXPECT_EQ(VmnRangeText(*s_), lines[i]) << i;
    }
    for (int outside : {-1, 12, 1000, INT32_MIN}) {
        s_->VmnRange = outside;
        EXPECT_EQ(VmnRangeText(*s_), "Unknown") << outside;
    }
}

// Only codes 0, 1, 2, 4 and 6 have names; everything else, including negatives and INT32_MAX,
// reads "Mixed".
TEST_F(SequenceTextsTest, ArrayTypeTextOfEveryCode) {
    struct Case {
        int code;
        const char* expected;
    } cases[] = {
        {0, "Dipole dipole"},
        {1, "Pole dipole"},
        {2, "Pole pole"},
        {4, "Wenner-Schlumberger"},
        {6, "Wenner"},
        // codes with no line, the imported code 9, and damaged values
        {3, "Mixed"},
        {5, "Mixed"},
        {7, "Mixed"},
        {8, "Mixed"},
        {9, "Mixed"},
        {-1, "Mixed"},
        {10, "Mixed"},
        {INT32_MAX, "Mixed"},
    };
    for (const Case& c : cases) {
        s_->ArrayType = c.code;
        EXPECT_EQ(ArrayTypeText(*s_), c.expected) << "code " << c.code;
    }
}

// Any nonzero GridLineX, even -1, prefixes a named array with "3D ". Mixed codes stay "Mixed" on a
// grid.
TEST_F(SequenceTextsTest, ArrayTypeTextOfAGridNamesItsGridLine) {
    struct Case {
        int code;
        const char* expected;
    } cases[] = {
        {atDipoleDipole, "3D Dipole dipole"},
        {atPoleDipole, "3D Pole dipole"},
        {atPolePole, "3D Pole pole"},
        {atWennerSchlumberger, "3D Wenner-Schlumberger"},
        {atWenner, "3D Wenner"},
        // codes without a line have no grid line either
        {atOptimised, "Mixed"},
        {atNone, "Mixed"},
        {3, "Mixed"},
    };
    for (const Case& c : cases) {
        for (int lines : {2, 100, -1}) {
            s_->ArrayType = c.code;
            s_->GridLineX = lines;
            EXPECT_EQ(ArrayTypeText(*s_), c.expected) << "code " << c.code << " grid " << lines;
        }
    }
    // only the count of lines raises the index
    s_->ArrayType = atWenner;
    // GridLineY alone does not make a grid.
    s_->GridLineX = 0;
    s_->GridLineY = 4;
    EXPECT_EQ(ArrayTypeText(*s_), "Wenner");
}

// ArrayListIndex maps code 0 to 1, 1 to 2, 2 to 3, 6 to 4 and 4 to 5, so Wenner comes before
// Wenner-Schlumberger in the list. ArrayTypeOfListIndex inverts the mapping for both the 2D lines
// and the grid lines.
TEST(ArrayListTest, CodesAndListLinesMapBothWays) {
    struct Case {
        int code;
        int index; // -1: no line
    } cases[] = {{0, 1}, {1, 2},  {2, 3},  {3, -1}, {4, 5},   {5, -1},
                 {6, 4}, {7, -1}, {8, -1}, {9, -1}, {-1, -1}, {10, -1}};
    for (const Case& c : cases) {
        std::optional<int> index = ArrayListIndex(c.code);
        if (c.index < 0) {
            EXPECT_FALSE(index.has_value()) << "code " << c.code;
        } else {
            ASSERT_TRUE(index.has_value()) << "code " << c.code;
            EXPECT_EQ(*index, c.index);
            EXPECT_EQ(ArrayTypeOfListIndex(c.index), c.code);
            // the same array on a grid, six lines further down
            EXPECT_EQ(ArrayTypeOfListIndex(c.index + kGridArrayLines), c.code);
            // Each grid line's text is its 2D line with "3D " in front.
            EXPECT_EQ(kArrayListLines[c.index + kGridArrayLines],
                      "3D " + std::string(kArrayListLines[c.index]));
        }
    }
    // the header lines and past the end
    for (int header : {0, 6, 12, 13})
        EXPECT_EQ(ArrayTypeOfListIndex(header), atNone) << header;
    EXPECT_EQ(kArrayListLines[0], "------------   2D Resistivity   ---------------");
    EXPECT_EQ(kArrayListLines[6], "------------   3D Resistivity   ---------------");
}

// ArrayLineOf picks the 2D line when GridLineX is 0 and adds six otherwise. For example,
// Wenner-Schlumberger gives 5 as a line and 11 on a grid with 4 lines. Codes without a line give
// nullopt either way.
TEST(ArrayListTest, ARecordShowsOnTheLineOfItsArrayAndGrid) {
    struct Case {
        int ArrayType;
        int GridLineX;
        std::optional<int> Line;
    } cases[] = {
        {atDipoleDipole, 0, 1},       {atWenner, 0, 4},
        {atWennerSchlumberger, 0, 5}, {atNone, 0, std::nullopt},
        {atDipoleDipole, 4, 7},       {atWennerSchlumberger, 4, 11},
        {atNone, 4, std::nullopt},    {atOptimised, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<TSequence>();
        s->ArrayType = c.ArrayType;
        s->GridLineX = c.GridLineX;
        EXPECT_EQ(ArrayLineOf(*s), c.Line) << c.ArrayType << " grid " << c.GridLineX;
    }
}

TEST(ArrayListTest, NoSelectedLineGivesNoArrayType) {
    // A list with nothing selected reports index -1; that must not turn into
    // code 3, one of the codes that are never stored.
    EXPECT_EQ(ArrayTypeOfListIndex(-1), atNone);
    EXPECT_EQ(ArrayTypeOfListIndex(-2), atNone);
}

// Bit i of the mask stands for level i + 1. The text lists every level from the lowest set bit to
// the highest, unset ones in between included. For example, 0b10100 sets bits 2 and 4, which gives
// "3-4-5". An empty mask gives "0".
TEST_F(SequenceTextsTest, LevelsTextRunsFromLowestToHighestSelectedLevel) {
    struct Case {
        uint32_t mask;
        const char* separator;
        const char* expected;
    } cases[] = {
        {0, ",", "0"},
        {0b1, ",", "1"},
        {0b101, ", ", "1, 2, 3"}, // level 2 is listed though not selected
        {0b10100, "-", "3-4-5"},
        {0b10000, ",", "5"},
        {0x80000000u, ",", "32"},
        {0x80000001u, " ",
         "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32"},
    };
    for (const Case& c : cases) {
        s_->LevelMask[2] = c.mask;
        EXPECT_EQ(LevelsText(*s_, 2, c.separator), c.expected) << std::hex << c.mask;
    }
}

// The length argument selects LevelMask[length], so masks of other lengths are not read.
TEST_F(SequenceTextsTest, LevelsTextReadsTheMaskOfTheGivenLength) {
    s_->LevelMask[0] = 0b1;
    s_->LevelMask[1] = 0b110;
    s_->LevelMask[2] = 0;
    EXPECT_EQ(LevelsText(*s_, 0, ","), "1");
    EXPECT_EQ(LevelsText(*s_, 1, ","), "2,3");
    EXPECT_EQ(LevelsText(*s_, 2, ","), "0");
}

} // namespace
