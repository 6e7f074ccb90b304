/*
 * Checks that the reciprocal of a sequence swaps each reading's current and potential dipoles and
 * leaves every other byte of the record as it was, apart from a title ending in "_R". Lines of 48
 * nodes, 5 m apart at Y = 3, are generated for five array types, and each check runs over every
 * type. The checks cover a second reciprocal restoring the original, the geometric factor and
 * pseudo-section point of each reading, the unified data rows, how the name is shortened,
 * appending reciprocals up to the table size, and the note given for a pole-dipole reciprocal.
 */
#include "files/unified_data.h"
#include "model/generation.h"
#include "model/geometry.h"
#include "model/line_fixture.h"
#include "planning/reciprocal.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using line_fixture::MakeLine;
using line_fixture::TLineSpec;

struct TArrayCase {
    std::string name;
    int arrayType;
    std::array<float, kLengths> spacing;
    std::array<uint32_t, kLengths> levels;
};

// Prints only the case name, so a failing parameterised test shows the array type rather than raw
// bytes.
std::ostream& operator<<(std::ostream& out, const TArrayCase& c) {
    return out << c.name;
}

// Levels 1-6 on each length; pole-pole and Wenner take a single length.
const TArrayCase kArrays[] = {
    {"DipoleDipole", atDipoleDipole, {5, 10, 15}, {0x3F, 0x3F, 0x3F}},
    {"PoleDipole", atPoleDipole, {5, 10, 15}, {0x3F, 0x3F, 0x3F}},
    {"PolePole", atPolePole, {5, 0, 0}, {0x3F, 0, 0}},
    {"WennerSchlumberger", atWennerSchlumberger, {5, 10, 15}, {0x3F, 0x3F, 0x3F}},
    {"Wenner", atWenner, {5, 0, 0}, {0x3F, 0, 0}},
};

std::unique_ptr<TSequence> Generated(const TArrayCase& c, const std::string& title = "L1") {
    TLineSpec shape;
    shape.segments = {{1, 48, 5.0f}};
    shape.arrayType = c.arrayType;
    shape.spacing = c.spacing;
    shape.levels = c.levels;
    shape.y0 = 3.0f; // off zero, so that Y takes part in the distances
    auto s = MakeLine(shape);
    s->SetTitle(title);
    GenerateQuadripoles(*s, false);
    return s;
}

class ReciprocalOfArray : public ::testing::TestWithParam<TArrayCase> {};

TEST_P(ReciprocalOfArray, SwapsTheDipolesAndKeepsTheRestOfTheRecord) {
    auto s = Generated(GetParam());
    // Makes sure the line produced enough readings that the per-reading checks below actually test
    // something.
    ASSERT_GT(s->NbQuadripole, 40);
    auto r = MakeReciprocal(*s);

    EXPECT_EQ(r->Title(), "L1_R");
    ASSERT_EQ(r->NbQuadripole, s->NbQuadripole);
    for (int i = 0; i < s->NbQuadripole; ++i) {
        const TQuadripole& q = s->Quadripoles[i];
        const TQuadripole& p = r->Quadripoles[i];
        ASSERT_EQ((std::array{p.A, p.B, p.M, p.N}), (std::array{q.M, q.N, q.A, q.B})) << i;
        ASSERT_EQ(p.SpacingIndex, q.SpacingIndex);
        ASSERT_EQ(p.Level, q.Level);
    }
    // Everything but the name and the quadripoles in use is the original's.
    auto expected = std::make_unique<TSequence>(*s);
    // The whole table is copied from r, unused slots included, so the memcmp below compares only
    // the fields outside the table. The rows in use were already checked one by one above.
    std::memcpy(expected->Quadripoles, r->Quadripoles, sizeof r->Quadripoles);
    expected->SetTitle("L1_R");
    EXPECT_EQ(std::memcmp(expected.get(), r.get(), sizeof(TSequence)), 0);
}

TEST_P(ReciprocalOfArray, OfTheReciprocalIsTheOriginalByteForByte) {
    auto s = Generated(GetParam());
    auto twice = MakeReciprocal(*MakeReciprocal(*s));

    // This compares the full table, so even the slots past NbQuadripole must come back as they
    // were after two swaps.
    EXPECT_EQ(std::memcmp(twice->Quadripoles, s->Quadripoles, sizeof s->Quadripoles), 0);
    // Each reciprocal renames the record, so the title is put back before the rest of the record
    // is compared byte for byte.
    twice->SetTitle(s->Title());
    EXPECT_EQ(std::memcmp(twice.get(), s.get(), sizeof(TSequence)), 0);
}

// Reciprocity: same K (GeometricFactorOf sums the four terms in another
// order, so only float rounding may differ) and the same point on every view
// of the pseudo-section.
TEST_P(ReciprocalOfArray, HasTheSameFactorAndPseudoSectionPoint) {
    auto s = Generated(GetParam());
    auto r = MakeReciprocal(*s);
    for (int i = 0; i < s->NbQuadripole; ++i) {
        SCOPED_TRACE("quadripole " + std::to_string(i));
        const TQuadripole& q = s->Quadripoles[i];
        const TQuadripole& p = r->Quadripoles[i];
        const double k = double(GeometricFactorOf(*s, q));
        // Allows a relative difference of 1e-6 of |K|, which is enough for the float rounding of a
        // reordered sum.
        EXPECT_NEAR(double(GeometricFactorOf(*r, p)), k, std::fabs(k) * 1e-6);
        EXPECT_EQ(QuadripoleAbscissa(*r, p, akPlotPosition),
                  QuadripoleAbscissa(*s, q, akPlotPosition));
        EXPECT_EQ(PseudoDepth(*r, p, dvLevel), PseudoDepth(*s, q, dvLevel));
        EXPECT_EQ(PseudoDepth(*r, p, dvInvestigationDepth),
                  PseudoDepth(*s, q, dvInvestigationDepth));
        // This view is derived from K, so it inherits K's rounding and is compared with a float
        // tolerance instead of exact equality.
        EXPECT_FLOAT_EQ(PseudoDepth(*r, p, dvGeometricFactor),
                        PseudoDepth(*s, q, dvGeometricFactor));
    }
}

// A processing package pairs the two readings by their electrode indices:
// both files list the same electrodes, and each reciprocal row is the normal
// row's m n a b (the remote electrode, index 0, included).
TEST_P(ReciprocalOfArray, UnifiedDataRowsPairWithTheNormalRows) {
    auto s = Generated(GetParam());
    auto r = MakeReciprocal(*s);
    std::vector<std::string> normal;
    std::vector<std::string> reciprocal;
    ASSERT_TRUE(UnifiedDataLines(*s, normal).IsOk());
    ASSERT_TRUE(UnifiedDataLines(*r, reciprocal).IsOk());
    ASSERT_EQ(reciprocal.size(), normal.size());
    // The rows are indexed as count, header, count electrode rows, count, header. With N
    // electrodes, the reading header sits at N + 3 and the first reading row at N + 4.
    const std::size_t firstRow =
        std::stoul(normal[0]) + 4; // count, "# x y z", rows, count, "# a b m n"
    ASSERT_EQ(normal[firstRow - 1], "# a b m n");
    // Everything before the readings, the electrode list included, must be identical in both
    // files.
    EXPECT_EQ(std::vector(reciprocal.begin(), reciprocal.begin() + firstRow),
              std::vector(normal.begin(), normal.begin() + firstRow));
    for (int i = 0; i < s->NbQuadripole; ++i) {
        std::istringstream row(normal[firstRow + i]);
        int a, b, m, n;
        // Only the four electrode indices are read. The reciprocal row must then be exactly those
        // four values in the order m n a b.
        row >> a >> b >> m >> n;
        ASSERT_EQ(reciprocal[firstRow + i], std::to_string(m) + " " + std::to_string(n) + " " +
                                                std::to_string(a) + " " + std::to_string(b));
    }
}

// Each instance is named after its array type, for example
// Arrays/ReciprocalOfArray.SwapsTheDipolesAndKeepsTheRestOfTheRecord/PolePole.
INSTANTIATE_TEST_SUITE_P(Arrays, ReciprocalOfArray, ::testing::ValuesIn(kArrays),
                         [](const auto& info) { return info.param.name; });

TEST(ReciprocalName, KeepsTheSuffixWithinTheTitle) {
    // From these cases, titles longer than 29 characters are cut to 29 before "_R" is added. That
    // gives at most 31 characters, whether the title is 30 or 31 long.
    const std::string n29(29, 'x');
    const struct {
        std::string name;
        std::string reciprocal;
    } cases[] = {
        {"L1", "L1_R"},           {"", "_R"},
        {n29, n29 + "_R"},        {n29 + "y", n29 + "_R"},
        {n29 + "yz", n29 + "_R"}, {"Line.seq", "Line.seq_R"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReciprocalName(c.name), c.reciprocal) << c.name;
        auto s = std::make_unique<TSequence>();
        s->SetTitle(c.name);
        EXPECT_EQ(MakeReciprocal(*s)->Title(), c.reciprocal) << c.name;
    }
}

TEST(AppendReciprocals, FollowsTheNormalQuadripolesUpToTheTableSize) {
    // kMaxQuadripoles / 2 doubles to exactly the table size and is accepted. One more than that
    // doubles past the table size and must be refused.
    for (const int count : {1, 45, kMaxQuadripoles / 2, kMaxQuadripoles / 2 + 1, kMaxQuadripoles}) {
        SCOPED_TRACE(count);
        auto s = Generated(kArrays[0]);
        // Pads the table by repeating the generated rows cyclically: row i copies row i %
        // NbQuadripole.
        for (int i = s->NbQuadripole; i < count; ++i)
            s->Quadripoles[i] = s->Quadripoles[i % s->NbQuadripole];
        s->NbQuadripole = count;
        const auto before = std::make_unique<TSequence>(*s);

        const std::string refusal = AppendReciprocals(*s);

        // A refusal must name both the doubled count and the 16000 limit, and must leave the
        // record untouched.
        if (2 * count > kMaxQuadripoles) {
            EXPECT_NE(refusal.find(std::to_string(2 * count)), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("16000"), std::string::npos) << refusal;
            EXPECT_EQ(std::memcmp(s.get(), before.get(), sizeof(TSequence)), 0) << "unchanged";
            continue;
        }
        EXPECT_EQ(refusal, "");
        ASSERT_EQ(s->NbQuadripole, 2 * count);
        // The normal rows stay first and unchanged. The reciprocal of row i goes to row count + i.
        EXPECT_EQ(std::memcmp(s->Quadripoles, before->Quadripoles, count * sizeof(TQuadripole)), 0);
        for (int i = 0; i < count; ++i) {
            const TQuadripole expected = ReciprocalOf(before->Quadripoles[i]);
            ASSERT_EQ(std::memcmp(&s->Quadripoles[count + i], &expected, sizeof expected), 0) << i;
        }
        // Appending keeps the title, unlike MakeReciprocal, which renames the record.
        EXPECT_EQ(s->Title(), "L1");
    }
}

// Only a pole-dipole reciprocal puts the remote electrode where its array
// code does not say: pole-pole keeps a remote electrode on both sides.
TEST(ReciprocalNote, NamesAPoleDipoleReciprocalOnly) {
    for (const TArrayCase& c : kArrays) {
        SCOPED_TRACE(c.name);
        auto s = Generated(c, "PD1");
        // A generated record never gets a note. Only its reciprocal may get one, and then the note
        // begins with the reciprocal's title.
        EXPECT_EQ(ReciprocalNote(*s), "");
        const std::string note = ReciprocalNote(*MakeReciprocal(*s));
        if (c.arrayType == atPoleDipole) {
            EXPECT_TRUE(note.starts_with("PD1_R ")) << note;
            EXPECT_NE(note.find("multi-channel"), std::string::npos) << note;
        } else {
            EXPECT_EQ(note, "");
        }
    }
}

} // namespace
