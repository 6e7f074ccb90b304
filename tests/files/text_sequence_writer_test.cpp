/*
 * Checks the text sequence writer. QuadripoleLines gives a title line plus one numbered line for
 * each quadripole in use, ElectrodeLines gives a title plus one line for each listed electrode,
 * and JoinLines ends every line with \r\n. The tests fill a fresh sequence's tables directly
 * through the fixture helpers and compare whole line lists. They cover each separator, the remote
 * electrode, counts outside the table and rounding to two decimals.
 */
#include "files/text_sequence_writer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class TextSequenceWriterTest : public ::testing::Test {
protected:
    // Stores at the current count and advances it; the last three fields are the same in every
    // quadripole these tests add.
    void AddQuadripole(int a, int b, int m, int n) {
        s_->Quadripoles[s_->NbQuadripole++] = {static_cast<int16_t>(a),
                                               static_cast<int16_t>(b),
                                               static_cast<int16_t>(m),
                                               static_cast<int16_t>(n),
                                               0,
                                               1,
                                               -1};
    }
    void SetElectrode(int slot, int16_t kind, float x, float y, float z) {
        // The electrode's number field is set to its slot.
        s_->Electrodes[slot] = {kind, static_cast<int16_t>(slot), x, y, z};
    }

    std::unique_ptr<TSequence> s_ = std::make_unique<TSequence>();
};

TEST_F(TextSequenceWriterTest, QuadripoleSectionNumbersEachLabelFromOne) {
    AddQuadripole(1, 2, 3, 4);
    AddQuadripole(0, 5, 6, 7);
    AddQuadripole(10, 11, 0, 12);

    // Labels start at 1 whatever the electrodes are, and electrode 0 is written as Rem. A space
    // follows the first separator, and each line ends with two spaces.
    EXPECT_EQ(QuadripoleLines(*s_, ","), (Lines{
                                             "#,A,B,M,N",
                                             "1, 1,2,3,4  ",
                                             "2, Rem,5,6,7  ",
                                             "3, 10,11,Rem,12  ",
                                         }));
}

// With a space separator, the label is followed by two spaces: the separator plus the fixed space.
TEST_F(TextSequenceWriterTest, QuadripoleSectionWithEachSeparator) {
    AddQuadripole(1, 2, 3, 4);
    struct Case {
        const char* separator;
        Lines expected;
    } cases[] = {
        {",", {"#,A,B,M,N", "1, 1,2,3,4  "}},
        {" ", {"# A B M N", "1  1 2 3 4  "}},
        {"\t", {"#\tA\tB\tM\tN", "1\t 1\t2\t3\t4  "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuadripoleLines(*s_, c.separator), c.expected) << '"' << c.separator << '"';
}

TEST_F(TextSequenceWriterTest, SeventhQuadripoleCarriesNumberSeven) {
    for (int i = 0; i < 6; ++i)
        AddQuadripole(5, 6, 7, 8);
    AddQuadripole(1, 2, 3, 4);
    const Lines lines = QuadripoleLines(*s_, ",");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], "7, 1,2,3,4  ");
}

TEST_F(TextSequenceWriterTest, OnlyTheEntriesInUseAreListed) {
    AddQuadripole(1, 2, 3, 4);
    // a leftover entry past the count
    s_->Quadripoles[1] = {5, 6, 7, 8, 0, 1, -1};

    // Only entries below NbQuadripole are written, so the leftover at index 1 never appears.
    EXPECT_EQ(QuadripoleLines(*s_, ","), (Lines{"#,A,B,M,N", "1, 1,2,3,4  "}));

    s_->NbQuadripole = 0;
    EXPECT_EQ(QuadripoleLines(*s_, ","), (Lines{"#,A,B,M,N"}));
}

TEST_F(TextSequenceWriterTest, FullTableGives16000Lines) {
    for (int i = 0; i < kMaxQuadripoles; ++i)
        AddQuadripole(1, 2, 3, 4);
    // The last entry uses large electrode numbers and a 0, so the final line shows both the 16000
    // label and Rem.
    s_->Quadripoles[kMaxQuadripoles - 1] = {1997, 1998, 1999, 0, 0, 1, -1};

    const Lines lines = QuadripoleLines(*s_, ",");

    ASSERT_EQ(lines.size(), 16001u);
    EXPECT_EQ(lines.back(), "16000, 1997,1998,1999,Rem  ");
}

TEST_F(TextSequenceWriterTest, DamagedQuadripoleCountStaysInsideTheTable) {
    // Counts read from a file outside 0..16000: never beyond the table, and
    // a negative count lists nothing.
    AddQuadripole(1, 2, 3, 4);
    // A count of 20000 is cut to the table's 16000 lines plus the title.
    s_->NbQuadripole = 20000;
    EXPECT_EQ(QuadripoleLines(*s_, ",").size(), 16001u);

    for (int count : {-1, -2, -100000}) {
        s_->NbQuadripole = count;
        Lines lines;
        EXPECT_NO_THROW(lines = QuadripoleLines(*s_, ",")) << count;
        EXPECT_EQ(lines, (Lines{"#,A,B,M,N"})) << count;
    }
}

TEST_F(TextSequenceWriterTest, ElectrodeSectionListsActiveAndSkippedInNumberOrder) {
    SetElectrode(0, ekRemote, 999999.0f, 999999.0f, 0);
    SetElectrode(1, ekOnCable, 0, 0, 0);
    SetElectrode(2, ekActive, 0, 0, 0);
    SetElectrode(3, ekSkipped, 2.5f, 0, 0);
    SetElectrode(4, ekActive, 12.5f, -3, 101.25f);
    SetElectrode(5, ekAbsent, 7, 7, 7);
    SetElectrode(40, ekActive, 195, 0.125f, -0.625f);
    SetElectrode(1999, ekSkipped, 9994.999f, 1, 2);

    // Only active and skipped electrodes are listed, slot 0 never. Coordinates have two decimals,
    // with 0.125 shown as 0.13, -0.625 as -0.63 and 9994.999 as 9995.00.
    EXPECT_EQ(ElectrodeLines(*s_, ","), (Lines{
                                            "#,X,Y,Z",
                                            "2,0.00,0.00,0.00",
                                            "3,2.50,0.00,0.00",
                                            "4,12.50,-3.00,101.25",
                                            "40,195.00,0.13,-0.63",
                                            "1999,9995.00,1.00,2.00",
                                        }));
}

// Electrode lines use the separator alone, without the extra space that quadripole lines carry.
TEST_F(TextSequenceWriterTest, ElectrodeSectionWithEachSeparator) {
    SetElectrode(7, ekActive, 30, 0, 1.5f);
    struct Case {
        const char* separator;
        Lines expected;
    } cases[] = {
        {",", {"#,X,Y,Z", "7,30.00,0.00,1.50"}},
        {" ", {"# X Y Z", "7 30.00 0.00 1.50"}},
        {"\t", {"#\tX\tY\tZ", "7\t30.00\t0.00\t1.50"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElectrodeLines(*s_, c.separator), c.expected) << '"' << c.separator << '"';
}

TEST_F(TextSequenceWriterTest, SlotZeroIsNeverListedWhateverItsKind) {
    for (int16_t kind : {ekActive, ekSkipped}) {
        SetElectrode(0, kind, 1, 1, 1);
        EXPECT_EQ(ElectrodeLines(*s_, ","), (Lines{"#,X,Y,Z"})) << "kind " << kind;
    }
}

TEST_F(TextSequenceWriterTest, FreshSequenceGivesTitleLinesOnly) {
    EXPECT_EQ(QuadripoleLines(*s_, ","), (Lines{"#,A,B,M,N"}));
    EXPECT_EQ(ElectrodeLines(*s_, ","), (Lines{"#,X,Y,Z"}));
}

// An empty list gives an empty string, while a single empty line still gives "\r\n".
TEST(JoinLinesTest, EveryLineEndsWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(JoinLines({"#,X,Y,Z", "1,0.00,0.00,0.00"}), "#,X,Y,Z\r\n1,0.00,0.00,0.00\r\n");
    EXPECT_EQ(JoinLines({""}), "\r\n");
    EXPECT_EQ(JoinLines({}), "");
}

} // namespace
