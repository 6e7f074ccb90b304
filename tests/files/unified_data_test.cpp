/*
 * Checks writing and reading of the unified data layout: an electrode count, one position per
 * listed electrode, a data count, one line of four indices per quadripole, and a closing 0.
 * UnifiedDataLines numbers the listed electrodes 1, 2, ... and writes each quadripole as indices
 * into that list, keeping 0 for the remote electrode. WriteUnifiedData saves those lines with \n
 * ends, and ReadUnifiedData fills a sequence with listed electrode n in slot n. The helpers
 * compare positions as well as numbers, because a round trip renumbers a line that does not start
 * at 1.
 */
#include "export_test_support.h"
#include "files/unified_data.h"
#include "support/temp_folder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace export_test;
using Lines = std::vector<std::string>;

struct TPoint {
    float X, Y, Z;
    bool operator==(const TPoint&) const = default;
};

struct TQuad {
    int A, B, M, N;
    bool operator==(const TQuad&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPoint& p) {
    return out << "(" << p.X << " " << p.Y << " " << p.Z << ")";
}

std::ostream& operator<<(std::ostream& out, const TQuad& q) {
    return out << "(" << q.A << " " << q.B << " " << q.M << " " << q.N << ")";
}

// Positions of the listed electrodes in number order, with slot 0 left out.
std::vector<TPoint> Coordinates(const TSequence& s) {
    std::vector<TPoint> points;
    for (int n = 1; n <= kMaxElectrodeNumber; ++n)
        if (s.Electrodes[n].IsListed())
            points.push_back({s.Electrodes[n].X, s.Electrodes[n].Y, s.Electrodes[n].Z});
    return points;
}

// The A, B, M and N of the quadripoles in use, in table order.
std::vector<TQuad> Quads(const TSequence& s) {
    std::vector<TQuad> quads;
    for (int i = 0; i < s.NbQuadripole; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        quads.push_back({q.A, q.B, q.M, q.N});
    }
    return quads;
}

// Where each electrode of each quadripole lies, so that two sequences whose
// electrodes are numbered differently still compare.
std::vector<TPoint> QuadripolePositions(const TSequence& s) {
    std::vector<TPoint> points;
    // Index 0 contributes the remote electrode's position.
    for (const TQuad& q : Quads(s))
        for (int n : {q.A, q.B, q.M, q.N})
            points.push_back({s.Electrodes[n].X, s.Electrodes[n].Y, s.Electrodes[n].Z});
    return points;
}

// Electrodes 1..4 active, 5 a bare cable node, 6 skipped: the list skips 5,
// so electrode 6 is the fifth of the list.
std::unique_ptr<TSequence> MixedLine() {
    // The expected lines below show positions 2.5 apart from 0 for electrodes 1 to 6.
    auto s = MakeLine("Mixed", 1, 6, 2.5f);
    s->Electrodes[1].Z = 0.1f;
    s->Electrodes[2].Y = -3.0f;
    s->Electrodes[5].Kind = ekOnCable;
    s->Electrodes[6].Kind = ekSkipped;
    AddQuadripole(*s, 1, 2, 3, 4);
    // Electrode 6 is written as index 5 while 0 stays 0, as the expected "0 5 4 3" shows.
    AddQuadripole(*s, 0, 6, 4, 3);
    return s;
}

TEST(UnifiedDataLinesTest, ElectrodeListThenIndicesIntoIt) {
    auto s = MixedLine();
    Lines lines;

    ASSERT_TRUE(UnifiedDataLines(*s, lines));

    // The closing "0" follows the data lines.
    EXPECT_EQ(lines, (Lines{
                         "5",
                         "# x y z",
                         "0 0 0.1",
                         "2.5 -3 0",
                         "5 0 0",
                         "7.5 0 0",
                         "12.5 0 0",
                         "2",
                         "# a b m n",
                         "1 2 3 4",
                         "0 5 4 3",
                         "0",
                     }));
}

// Positions laid out by float arithmetic (3 x 0.9f is 2.6999998) are
// written as the line was meant, not with the arithmetic's last bit.
TEST(UnifiedDataLinesTest, LaidOutPositionsInTheDigitsOfAFloat) {
    auto s = MakeLine("Fractional", 1, 48, 0.9f);
    AddQuadripole(*s, 1, 2, 3, 4);
    Lines lines;

    ASSERT_TRUE(UnifiedDataLines(*s, lines));

    // lines[0] is the count and lines[1] the header, so lines[2 + 3] is electrode 4 at 3 × 0.9,
    // and lines[2 + 47] is electrode 48 at 47 × 0.9 = 42.3.
    EXPECT_EQ(lines[2 + 3], "2.7 0 0");
    EXPECT_EQ(lines[2 + 47], "42.3 0 0");
}

TEST(UnifiedDataLinesTest, ElectrodeOutsideTheListIsRefused) {
    // The bare node, a number past the table and a negative one: none has an
    // index, and writing any other index would name the wrong electrode.
    for (int electrode : {5, 2000, -3}) {
        auto s = MixedLine();
        AddQuadripole(*s, 1, 2, 3, electrode);
        Lines lines;

        const TFileStatus status = UnifiedDataLines(*s, lines);

        EXPECT_FALSE(status) << electrode;
        // The quadripole added here is the third one, and it is named by its 1-based place.
        EXPECT_NE(status.Error().find("quadripole 3"), std::string::npos) << status.Error();
    }
}

class UnifiedDataFileTest : public ::testing::Test {
protected:
    // The title is set before reading, and the sequence is returned even on failure so callers can
    // check that nothing was kept.
    std::unique_ptr<TSequence> Read(std::string_view text, TFileStatus& status) {
        WriteText(path_, text);
        auto s = std::make_unique<TSequence>();
        s->SetTitle("data");
        status = ReadUnifiedData(path_, *s);
        return s;
    }

    TTempFolder temp_;
    const fs::path path_ = temp_ / "data.ohm";
};

TEST_F(UnifiedDataFileTest, WrittenWithLineFeedsOnly) {
    auto s = MixedLine();

    ASSERT_TRUE(WriteUnifiedData(*s, path_));

    // Unlike JoinLines, which uses \r\n, this file uses \n alone.
    EXPECT_EQ(ReadText(path_), "5\n# x y z\n0 0 0.1\n2.5 -3 0\n5 0 0\n7.5 0 0\n12.5 0 0\n"
                               "2\n# a b m n\n1 2 3 4\n0 5 4 3\n0\n");
}

TEST_F(UnifiedDataFileTest, RefusedSequenceLeavesNoFile) {
    auto s = MixedLine();
    AddQuadripole(*s, 1, 2, 3, 5);

    const TFileStatus status = WriteUnifiedData(*s, path_);

    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find("data.ohm"), std::string::npos) << status.Error();
    // The folder stays empty, so a refused sequence writes no file at all.
    EXPECT_EQ(Entries(path_.parent_path()), Lines{});
}

// Columns are matched by header name in either case, and extra ones are ignored: under "# rhoa M N
// A B k", the row "10.5 3 4 1 2 -6.28" gives A 1, B 2, M 3, N 4. Without headers, x y z and a b m
// n order is expected, and a missing y reads as 0. Blank lines, comments, text after a count and a
// block after the data are all passed over.
TEST_F(UnifiedDataFileTest, ReadsTheWaysTheFormatIsWritten) {
    const std::vector<TPoint> line = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}};
    const struct {
        const char* name;
        const char* text;
        std::vector<TPoint> points;
        std::vector<TQuad> quads;
    } cases[] = {
        {"canonical with CR LF and comments",
         "# survey\r\n4\r\n# x y z\r\n0 0 1\r\n1 0 2\r\n2 0 3\r\n3 0 4\r\n"
         "2 # data\r\n# a b m n\r\n1 2 3 4\r\n0 1 4 3\r\n0\r\n",
         line,
         {{1, 2, 3, 4}, {0, 1, 4, 3}}},
        {"columns in another order, extra columns and units",
         "4\n# z/m x/m y/m\n1 0 0\n2 1 0\n3 2 0\n4 3 0\n"
         "2\n# rhoa M N A B k\n10.5 3 4 1 2 -6.28\n11 4 3 0 1 3\n",
         line,
         {{1, 2, 3, 4}, {0, 1, 4, 3}}},
        {"2D: x and z only, no topography count",
         "4\n#\tX\tZ\n0\t1\n1\t2\n2\t3\n3\t4\n1\n#\ta\tb\tm\tn\n1\t2\t3\t4",
         line,
         {{1, 2, 3, 4}}},
        {"no column headers, blank lines and a topography block",
         "4\n\n0 0 1\n1 0 2\n2 0 3\n3 0 4\n1\n\n1 2 3 4\n2\n0 0 0\n1 0 0\n",
         line,
         {{1, 2, 3, 4}}},
        {"a comment before the header",
         "4\n# positions in metres\n# x y z\n0 0 1\n1 0 2\n2 0 3\n3 0 4\n"
         "1\n# quadripoles\n# a b m n err\n1 2 3 4 0.03\n",
         line,
         {{1, 2, 3, 4}}},
        {"no data", "4\n# x y z\n0 0 1\n1 0 2\n2 0 3\n3 0 4\n0\n", line, {}},
    };
    for (const auto& c : cases) {
        TFileStatus status;
        auto s = Read(c.text, status);
        ASSERT_TRUE(status) << c.name << ": " << status.Error();
        EXPECT_EQ(s->ArrayType, atNone) << c.name;
        EXPECT_EQ(Coordinates(*s), c.points) << c.name;
        EXPECT_EQ(Quads(*s), c.quads) << c.name;
    }
}

TEST_F(UnifiedDataFileTest, ErrorsNameTheFileAndLine) {
    const struct {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"", 0, "count"},
        {"# only a comment\n", 1, "count"},
        {"four\n", 1, "count"},
        {"-1\n", 1, "count"},
        {"2 3\n0 0 0\n", 1, "count"},
        {"3\n# x y z\n0 0 0\n1 0 0\n", 1, "3 electrodes announced"},
        {"2\n0 0 0\n1 0 0\n", 3, "data count"},
        {"2\n0 0 0\n1 0 0\n3\n1 2 1 2\n", 4, "3 data announced"},
        {"2\n# x y z\n0 0 0\n1 zero 0\n0\n", 4, "\"zero\""},
        {"2\n# x y z\n0 0 0\n1 0 nan\n0\n", 4, "\"nan\""},
        {"2\n# x y z\n0 0 0\n1e300 0 0\n0\n", 4, "\"1e300\""},
        {"2\n# x y z\n0 0 0\n1 0\n0\n", 4, "column 3"},
        {"2\n0 0 0\n1 0 0\n1\n# a b m n\n1 2 3 0\n", 6, "index 3"},
        {"2\n0 0 0\n1 0 0\n1\n1 -2 1 0\n", 5, "\"-2\""},
        {"2\n0 0 0\n1 0 0\n1\n1 2.0 1 0\n", 5, "\"2.0\""},
        {"2\n0 0 0\n1 0 0\n1\n1 \xFF\x07 1 0\n", 5, "\"\\xFF\\x07\""}, // shown escaped
        {"2\n0 0 0\n1 0 0\n1\n# a b m n\n1 2 1\n", 6, "column 4"},
    };
    for (const auto& c : cases) {
        TFileStatus status;
        auto s = Read(c.text, status);
        EXPECT_FALSE(status) << c.text;
        EXPECT_EQ(status.Line(), c.line) << c.text << status.Error();
        EXPECT_NE(status.Error().find("data.ohm"), std::string::npos) << status.Error();
        EXPECT_NE(status.Error().find(c.says), std::string::npos) << status.Error();
        // No failure leaves a quadripole behind.
        EXPECT_EQ(s->NbQuadripole, 0) << c.text;
    }
}

// Electrode i is placed at x = i, so the entry read into slot 1999 has X 1998; every quadripole is
// "1 2 3 4".
std::string FileOfSize(int electrodes, int data) {
    std::string text = std::to_string(electrodes) + "\n";
    for (int i = 0; i < electrodes; ++i)
        text += std::to_string(i) + " 0 0\n";
    text += std::to_string(data) + "\n";
    for (int i = 0; i < data; ++i)
        text += "1 2 3 4\n";
    return text;
}

TEST_F(UnifiedDataFileTest, WhatDoesNotFitTheTablesIsRefusedWhole) {
    const struct {
        int electrodes;
        int data;
        int failingLine; // 0: it fits
    } cases[] = {
        {1999, 16000, 0},
        {2000, 1, 1},
        {4, 16001, 6},
    };
    for (const auto& c : cases) {
        TFileStatus status;
        auto s = Read(FileOfSize(c.electrodes, c.data), status);
        EXPECT_EQ(status.Line(), c.failingLine) << c.electrodes << " " << c.data;
        if (c.failingLine != 0) continue;
        EXPECT_TRUE(status) << status.Error();
        EXPECT_EQ(s->Electrodes[1999].X, 1998.0f);
        EXPECT_EQ(s->NbQuadripole, 16000);
    }
}

// A line as generation leaves it, with coordinates that float arithmetic
// left off their short decimal form, and a pole-dipole quadripole on the
// remote electrode.
std::unique_ptr<TSequence> GeneratedLine(int first, int last) {
    auto s = MakeLine("Line", first, last, 2.5f);
    // Slot 0 is made the remote electrode so the third quadripole has a position to compare.
    s->Electrodes[0] = {ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};
    for (int n = first; n <= last; ++n) {
        // Offsets such as 1000.1 and steps such as -0.3 × n leave the floats without a short
        // decimal form.
        s->Electrodes[n].X += 1000.1f;
        s->Electrodes[n].Y = -0.3f * static_cast<float>(n);
        s->Electrodes[n].Z = 101.7f + 1e-3f * static_cast<float>(n);
    }
    const int f = first;
    AddQuadripole(*s, f, f + 1, f + 2, f + 3);
    AddQuadripole(*s, f + 1, f + 2, f + 4, f + 5);
    AddQuadripole(*s, 0, f + 2, f + 3, f + 4);
    // This quadripole runs backwards and reaches f + 7, the last electrode of the 1 to 8 line.
    AddQuadripole(*s, f + 7, f + 6, f + 5, f + 4);
    return s;
}

// Coordinates are written to the 7 significant digits of a float: they read
// back within half a unit of the seventh digit.
void ExpectSamePlaces(const std::vector<TPoint>& read, const std::vector<TPoint>& written) {
    ASSERT_EQ(read.size(), written.size());
    // The relative tolerance of 6e-7 is a little over half a unit of the seventh digit, so a
    // written 0 must read back as exactly 0. For X near 1000, it allows about 6e-4.
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 6e-7 * std::fabs(b); };
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_TRUE(near(read[i].X, written[i].X) && near(read[i].Y, written[i].Y) &&
                    near(read[i].Z, written[i].Z))
            << i << ": " << read[i] << " for " << written[i];
}

TEST_F(UnifiedDataFileTest, RoundTripKeepsQuadripolesAndCoordinates) {
    // Reading numbers electrodes by their place in the list, so the 5 to 16 line comes back as 1
    // to 12 and only first == 1 keeps the same numbers.
    for (auto [first, last] : {std::pair{1, 8}, {5, 16}}) {
        auto s = GeneratedLine(first, last);
        ASSERT_TRUE(WriteUnifiedData(*s, path_));

        auto back = std::make_unique<TSequence>();
        back->SetTitle("Line");
        const TFileStatus status = ReadUnifiedData(path_, *back);

        ASSERT_TRUE(status) << status.Error();
        ExpectSamePlaces(Coordinates(*back), Coordinates(*s));
        ExpectSamePlaces(QuadripolePositions(*back), QuadripolePositions(*s));
        // The remote electrode keeps 0 in both lines.
        EXPECT_EQ(Quads(*back)[2].A, 0) << first;
        if (first == 1) {
            EXPECT_EQ(Quads(*back), Quads(*s)); // the numbers are the same too
        }
    }
}

} // namespace
