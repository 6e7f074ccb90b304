// A line's electrode sets do not depend on its spacing: search positions are
// float32 sums of the spacing, which for most decimal spacings land a hair
// off the electrodes, at the far end of the line too.

#include "common/numbers.h"
#include "model/electrodes_used.h"
#include "model/generation.h"
#include "model/line_fixture.h"
#include "support/segments.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using line_fixture::Quads;
using line_fixture::TQuad;

constexpr uint32_t kLevels1To6 = 0b111111;

struct TArrayShape {
    const char* Name;
    int ArrayType;
    int Lengths; // the lengths a, 2 a, 3 a in use
};

const TArrayShape kArrays[] = {
    {"dd", atDipoleDipole, 3},       {"pd", atPoleDipole, 3}, {"pp", atPolePole, 1},
    {"ws", atWennerSchlumberger, 3}, {"wenner", atWenner, 1},
};

// Digits of a that once lost the last quadripoles of a line, and some that
// never did.
const float kSpacings[] = {0.1f, 0.2f, 0.3f, 0.45f, 0.5f, 0.6f, 0.7f,
                           0.9f, 1.7f, 2.3f, 3.3f,  4.1f, 5.0f};

// Nodes 1-48 as two cables of 24, a apart.
TCable TwoCables(float a) {
    TCable cable("Line");
    cable.Append(MakeSegment("S1", 1, 24, a));
    cable.Append(MakeSegment("S2", 25, 48, a));
    return cable;
}

std::unique_ptr<TSequence> NewLine(const TArrayShape& shape, float a) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(TwoCables(a));
    s->ArrayType = shape.ArrayType;
    for (int i = 0; i < shape.Lengths; ++i) {
        s->Spacing[i] = float(i + 1) * a;
        s->LevelMask[i] = kLevels1To6;
    }
    return s;
}

std::unique_ptr<TSequence> Generated(const TArrayShape& shape, float a) {
    auto s = NewLine(shape, a);
    GenerateQuadripoles(*s, false);
    return s;
}

// The next sequence after previous, as the electrodes-used dialog makes it;
// a move-along lays the line again from the middle of the previous one.
std::unique_ptr<TSequence> Continued(const TSequence& previous, const TArrayShape& shape, float a,
                                     TElectrodesUsedMode mode) {
    auto s = NewLine(shape, a);
    TElectrodesUsed dialog(*s, mode);
    dialog.FormShow({previous.Title()});
    if (!dialog.SequenceListBoxChange(previous)) return s;
    if (mode == emMoveAlong) dialog.SetEdit1Text(ShortestDecimal(24 * a));
    if (!dialog.OkBtnClick().empty()) return s;
    GenerateQuadripoles(*s, true);
    return s;
}

struct TCase {
    TArrayShape Shape;
    float A;
};

std::vector<TCase> AllCases() {
    std::vector<TCase> cases;
    for (const TArrayShape& shape : kArrays)
        for (float a : kSpacings)
            cases.push_back({shape, a});
    return cases;
}

class FractionalSpacing : public ::testing::TestWithParam<TCase> {};

TEST_P(FractionalSpacing, MakesTheWholeMetreLinesQuadripoles) {
    const TCase& c = GetParam();
    const auto metre = Generated(c.Shape, 1.0f);
    const auto line = Generated(c.Shape, c.A);
    ASSERT_GT(metre->NbQuadripole, 0);
    EXPECT_EQ(Quads(*line), Quads(*metre));
}

TEST_P(FractionalSpacing, ContinuesAsTheWholeMetreLine) {
    const TCase& c = GetParam();
    const auto metre = Generated(c.Shape, 1.0f);
    const auto line = Generated(c.Shape, c.A);
    for (TElectrodesUsedMode mode : {emRollAlong, emMoveAlong}) {
        SCOPED_TRACE(mode == emRollAlong ? "roll-along" : "move-along");
        const auto metreNext = Continued(*metre, c.Shape, 1.0f, mode);
        const auto next = Continued(*line, c.Shape, c.A, mode);
        ASSERT_GT(metreNext->NbQuadripole, 0);
        EXPECT_EQ(Quads(*next), Quads(*metreNext));
    }
}

INSTANTIATE_TEST_SUITE_P(Arrays, FractionalSpacing, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             std::string a = ShortestDecimal(info.param.A);
                             for (char& ch : a)
                                 if (ch == '.') ch = '_';
                             return std::string(info.param.Shape.Name) + "_a" + a;
                         });

} // namespace
