/*
 * Builds the fixed sample survey and the sequences on it. The cable set has two 24-node segments
 * with nodes 5 m apart; the dipole-dipole and Wenner-Schlumberger sequences are generated on it.
 * The grid lies on a single 96-node segment of its own. When generation fails, a runtime_error is
 * thrown instead of a partial sequence being returned.
 */
#include "sample_set.h"

#include "model/generation.h"
#include "model/grid_generation.h"
#include "model/levels.h"

#include <stdexcept>

namespace {

constexpr float kSpacing = 5.0f;
constexpr int kNodesPerSegment = 24;

TSegment Segment(const char* name, int first) {
    TSegment segment;
    segment.SetName(name);
    segment.FirstNode = static_cast<int16_t>(first);
    // LastNode is inclusive: first 1 gives nodes 1 to 24, first 25 gives 25 to 48.
    segment.LastNode = static_cast<int16_t>(first + kNodesPerSegment - 1);
    segment.NodeSpacing = kSpacing;
    return segment;
}

// Each call builds a new sequence on its own copy of SampleCable, so callers never share one.
std::unique_ptr<TSequence> Generated(const char* title, int arrayType, int lastLevel) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(SampleCable());
    s->ArrayType = arrayType;
    s->Spacing[0] = kSpacing;
    s->LevelMask[0] = LevelRange(1, lastLevel);
    s->SetTitle(title);
    if (!GenerateQuadripoles(*s, false))
        throw std::runtime_error(std::string("the sample ") + title + " was not generated");
    return s;
}

} // namespace

TCable SampleCable() {
    TCable cable("Line48");
    cable.Append(Segment("North", 1));
    // The second segment starts right after the first: 1 + 24 = 25, so the set numbers 48 nodes
    // without a gap.
    cable.Append(Segment("South", 1 + kNodesPerSegment));
    return cable;
}

std::unique_ptr<TSequence> SampleDipoleDipole() {
    return Generated("DipDip a5 n1-6", atDipoleDipole, 6);
}

std::unique_ptr<TSequence> SampleWennerSchlumberger() {
    return Generated("WenSch a5 n1-8", atWennerSchlumberger, 8);
}

std::unique_ptr<TSequence> SampleGrid() {
    constexpr TGridShape kShape{4, 24, 2.0f, TGridLayout::Parallel};
    TSegment segment;
    segment.SetName("S1");
    segment.FirstNode = 1;
    // 4 lines of 24 nodes give nodes 1 to 96 on one segment, which holds the whole grid.
    segment.LastNode = kShape.Lines * kShape.NodesPerLine;
    segment.NodeSpacing = 1.0f;
    TCable cable("S1");
    cable.Append(segment);
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->ArrayType = atDipoleDipole;
    s->Spacing[0] = 1.0f;
    s->LevelMask[0] = LevelRange(1, 6);
    s->SetTitle("grid");
    const TGridOutcome made = GenerateGrid(*s, kShape, DefaultGridReadings(kShape.Lines));
    // GenerateGrid reports failure through a non-empty Problem text, not through its return value
    // alone.
    if (!made.Problem.empty()) throw std::runtime_error("the sample grid: " + made.Problem);
    return s;
}
