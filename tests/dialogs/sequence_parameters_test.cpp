/*
 * Tests the helpers behind the sequence parameters dialog: reading typed numbers, clamping integer
 * fields, building and reading the dipole-length list lines, settling the array list, seeding the
 * level mask of a longer length, describing a cable set and listing cable set files. Each test
 * passes values straight to a helper and compares what it returns, so no dialog is opened. The
 * last test writes its files into a TTempFolder.
 */
#include "dialogs/sequence_parameters.h"
#include "model/dipole_lengths.h"
#include "model/texts.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A typed text and what the two readers make of it; nullopt means the text is refused.
struct TDecimalCase {
    const char* Text;
    std::optional<float> Spacing; // a
    std::optional<float> Field;   // area, line
};

TEST(SequenceParameters, DecimalTextsReadAsNumbersOrNotAtAll) {
    const TDecimalCase cases[] = {
        {"5", 5.0f, 5.0f},
        {" 2.5 ", 2.5f, 2.5f},
        {"-5", 5.0f, -5.0f}, // a is a distance: its sign is dropped
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"5,5", std::nullopt, std::nullopt}, // "." is the only decimal point
        {"5m", std::nullopt, std::nullopt},
    };
    for (const TDecimalCase& c : cases) {
        // Labels any failure with the text being read.
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ReadSpacing(c.Text), c.Spacing);
        EXPECT_EQ(ReadDecimalField(c.Text), c.Field);
    }
}

// ReadIntegerField's arguments and its result: an unreadable text gives Fallback, and the result
// is clamped to Lowest..Highest.
struct TIntegerCase {
    const char* Text;
    int Fallback, Lowest, Highest;
    int Expected;
};

TEST(SequenceParameters, IntegerFieldsFallBackAndClampWithoutFailing) {
    // "300" is clamped to 249 and "-4" to 0, while an empty text with fallback 0 and range 1..100
    // gives 1, so the fallback is clamped as well.
    const TIntegerCase cases[] = {
        {"12", 1, 1, 32, 12}, {"", 1, 1, 32, 1},  {"x", 0, 0, 249, 0}, {"300", 0, 0, 249, 249},
        {"-4", 0, 0, 100, 0}, {"0", 1, 1, 32, 1}, {"", 0, 1, 100, 1}, // a grid fallback of 0 still
                                                                      // lands in 1..100
    };
    for (const TIntegerCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ReadIntegerField(c.Text, c.Fallback, c.Lowest, c.Highest), c.Expected);
    }
}

TEST(SequenceParameters, LengthListsOfferTheMultiplesTheCommandLineAccepts) {
    // Length 1 offers the multiples 2 to 6 of a, length 2 the multiples 3 to 9.
    EXPECT_EQ(LengthListLines(1),
              (std::vector<std::string>{"2 x a", "3 x a", "4 x a", "5 x a", "6 x a"}));
    EXPECT_EQ(LengthListLines(2), (std::vector<std::string>{"3 x a", "4 x a", "5 x a", "6 x a",
                                                            "7 x a", "8 x a", "9 x a"}));
    // Read with a = 1, each offered line gives its multiple, which OtherLengthMultiples must
    // accept for that length.
    for (int length : {1, 2})
        for (const std::string& line : LengthListLines(length)) {
            SCOPED_TRACE(line);
            const int multiple = int(LengthOfListLine(line, 1));
            EXPECT_TRUE(OtherLengthMultiples(length).Holds(multiple));
        }
}

TEST(SequenceParameters, AListLineIsItsDigitTimesA) {
    EXPECT_FLOAT_EQ(LengthOfListLine("3 x a", 5), 15);
    EXPECT_FLOAT_EQ(LengthOfListLine("3 x a", 10), 30);
    // An empty line reads as length 0 rather than failing.
    EXPECT_FLOAT_EQ(LengthOfListLine("", 5), 0);
}

// A list line, the spacing a and the stored length, with the length ChosenLength must return.
struct TChosenLengthCase {
    const char* Name;
    const char* Line;
    float A, Stored, Expected;
};

// Choosing a line again keeps a length already of that multiple bit for bit;
// a new multiple is made as every length is made.
TEST(SequenceParameters, AChosenLineKeepsALengthOfItsMultiple) {
    // As a float, 3 * 0.9f rounds to 2.6999998f rather than 2.7f, so the first case shows that the
    // stored product is kept bit for bit, while the second and third show a new multiple coming
    // out as 2.7f and 3.6f.
    const TChosenLengthCase cases[] = {
        {"the same multiple, as a float product", "3 x a", 0.9f, 3 * 0.9f, 3 * 0.9f},
        {"no length yet", "3 x a", 0.9f, 0, 2.7f},
        {"another multiple", "4 x a", 0.9f, 3 * 0.9f, 3.6f},
        {"a fractional a", "5 x a", 0.3f, 1.5f, 1.5f},
    };
    for (const TChosenLengthCase& c : cases)
        EXPECT_EQ(ChosenLength(c.Line, c.A, c.Stored), c.Expected) << c.Name;
}

// Only pole-pole and Wenner take no second or third length.
TEST(SequenceParameters, SingleLengthArraysArePolePoleAndWenner) {
    for (int type : {atDipoleDipole, atPoleDipole, atWennerSchlumberger})
        EXPECT_TRUE(TakesOtherLengths(type)) << type;
    for (int type : {atPolePole, atWenner})
        EXPECT_FALSE(TakesOtherLengths(type)) << type;
}

// The level masks of the shorter length and of the length itself, and the mask SeededLevelMask
// must return.
struct TSeedCase {
    const char* Name;
    uint32_t Shorter, Own;
    uint32_t Expected;
};

TEST(SequenceParameters, ALongerLengthsLevelsStartAtTheHighestLevelOfTheShorter) {
    // Bit i is level i + 1: with levels 1 to 4 set (0b1111) the longer length starts at level 4
    // alone (0b1000). A nonzero own mask comes back unchanged, and an empty shorter mask gives 0.
    const TSeedCase cases[] = {
        {"levels 1-4", 0b1111, 0, 0b1000},
        {"levels 1, 2 and 6", 0b100011, 0, 0b100000},
        {"its own levels stay", 0b1111, 0b0110, 0b0110},
        {"nothing to start from", 0, 0, 0},
    };
    for (int length : {1, 2})
        for (const TSeedCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + " length " + std::to_string(length));
            auto s = std::make_unique<TSequence>();
            // Index length - 1 holds the shorter length's mask and index length its own, so both
            // lengths 1 and 2 are exercised.
            s->LevelMask[length - 1] = c.Shorter;
            s->LevelMask[length] = c.Own;
            EXPECT_EQ(SeededLevelMask(*s, length), c.Expected);
        }
}

TEST(SequenceParameters, CableHintNamesTheUsedSegmentsInOrder) {
    TCable cable("Line");
    // With no segments, the hint is the brackets alone.
    EXPECT_EQ(CableHint(cable), "[  ]");
    cable.Append(MakeSegment("A", 1, 24, 5));
    cable.Append(MakeSegment("B", 25, 48, 5));
    // Each appended segment's name is followed by a separator, in the order the segments were
    // appended.
    EXPECT_EQ(CableHint(cable), "[ A -- B --  ]");
}

TEST(SequenceParameters, AHeaderLineGivesWayToTheArrayUnderIt) {
    EXPECT_EQ(kArrayListLines[SettledArrayLine(0)], "Dipole dipole");
    EXPECT_EQ(kArrayListLines[SettledArrayLine(kGridArrayLines)], "3D Dipole dipole");
    for (int line = 1; line < int(kArrayListLines.size()); ++line) {
        if (line != kGridArrayLines) {
            EXPECT_EQ(SettledArrayLine(line), line);
        }
    }
    EXPECT_EQ(SettledArrayLine(-1), -1);
    // Lines from kGridArrayLines on are the 3D grid arrays.
    for (int line = 0; line < int(kArrayListLines.size()); ++line)
        EXPECT_EQ(IsGridArrayLine(kArrayListLines[line]), line >= kGridArrayLines)
            << kArrayListLines[line];
}

TEST(SequenceParameters, CableSetNamesAreTheCblFilesWithoutExtension) {
    TTempFolder folder;
    // Only .cbl files count: the folder named Folder.cbl, Segments.org and notes.txt are left out,
    // and the names come back sorted.
    for (const char* file : {"West.cbl", "East.cbl", "Line.2.cbl", "Segments.org", "notes.txt"})
        std::ofstream(folder / file) << "x";
    std::filesystem::create_directory(folder / "Folder.cbl");
    EXPECT_EQ(CableSetNames(folder.Path()), (std::vector<std::string>{"East", "Line.2", "West"}));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(CableSetNames(folder / "missing").empty());
}

} // namespace
