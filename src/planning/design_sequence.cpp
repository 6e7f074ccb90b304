/*
 * Turns a design, whose electrodes are numbered from 0 along a line or a grid, into cable
 * electrode numbers and a sequence record. Each entry point first checks the line with
 * LineProblem. It then lays a copy of the record anew from the line's first node at spacing a, and
 * takes the active electrodes in order along X for a line, or each line's node at each column for
 * a grid. LayDesignOnCable replaces the copy's quadripoles with the design's, gives each one a
 * level from its pseudo-depth, and copies the result back only when nothing failed.
 */
#include "design_sequence.h"

#include "common/numbers.h"
#include "model/generation.h"
#include "model/geometry.h"
#include "model/grid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

std::vector<int16_t> ActiveElectrodes(const TSequence& s) {
    std::vector<int16_t> numbers;
    // Scans every electrode number from 1 to kMaxElectrodeNumber; the stable sort keeps electrodes
    // of equal X in number order.
    for (int number = 1; number <= kMaxElectrodeNumber; ++number)
        if (s.Electrodes[number].Kind == ekActive) numbers.push_back(static_cast<int16_t>(number));
    // The walk runs round to the cable's first node: order them along the line.
    std::ranges::stable_sort(
        numbers, [&s](int16_t p, int16_t q) { return s.Electrodes[p].X < s.Electrodes[q].X; });
    return numbers;
}

int8_t LevelOf(const TSequence& s, const TQuadripole& q) {
    // The level is the pseudo-depth in units of a, rounded: 2.6 a gives level 3, a depth under 0.5
    // a is still level 1, and anything deeper is held at kMaxLevels.
    const double depth = PseudoDepth(s, q, dvLevel) / s.Spacing[0];
    return static_cast<int8_t>(std::clamp<long>(std::lround(depth), 1, kMaxLevels));
}

// The record with the line laid out from its first node, a apart.
std::unique_ptr<TSequence> LaidLine(const TDesignLine& line, const TSequence& s) {
    auto laid = std::make_unique<TSequence>(s);
    laid->ChooseCableSet(s.Cable);
    laid->FirstElectrode = line.FirstElectrode;
    laid->NbElectrode = line.Electrodes;
    laid->GridLineX = laid->GridLineY = 0; // a grid's record laid anew as a line is a line
    // The record keeps a single spacing length, a, for the layout; its other lengths are cleared.
    laid->Spacing[0] = line.A;
    for (int i = 1; i < kLengths; ++i)
        laid->Spacing[i] = 0;
    LayOutElectrodes(*laid);
    return laid;
}

TGridShape ShapeOf(const TDesignLine& line) {
    return {line.Lines, line.Electrodes, line.LineSpacing,
            line.Snake ? TGridLayout::Snake : TGridLayout::Parallel};
}

// The record with the grid laid out from its first node, a apart, and its
// electrodes in the design's order; empty numbers and the reason when the
// grid does not fit or a node of it is left out at this spacing.
struct TLaidGrid {
    std::unique_ptr<TSequence> Record;
    std::vector<int16_t> Numbers;
    std::string Problem;
};

TLaidGrid LaidGrid(const TDesignLine& line, const TSequence& s) {
    // The grid starts as the line laid out, then LayOutGrid places its lines; a non-empty problem
    // returns with no numbers.
    TLaidGrid grid{LaidLine(line, s), {}, {}};
    const TGridShape shape = ShapeOf(line);
    grid.Problem = LayOutGrid(*grid.Record, shape);
    if (!grid.Problem.empty()) return grid;
    for (int iy = 0; iy < line.Lines; ++iy)
        for (int ix = 0; ix < line.Electrodes; ++ix) {
            const int node = GridNode(*grid.Record, shape, iy, ix);
            if (grid.Record->Electrodes[node].Kind != ekActive) {
                grid.Problem = "node " + std::to_string(node) + " of line " +
                               std::to_string(iy + 1) +
                               " is left out at a = " + ShortestDecimal(line.A) +
                               " m: a grid design needs every node of its lines a apart";
                // One missing node empties the whole list, so a grid yields all of its electrodes
                // or none.
                grid.Numbers.clear();
                return grid;
            }
            grid.Numbers.push_back(static_cast<int16_t>(node));
        }
    return grid;
}

std::string LineProblem(const TDesignLine& line, const TSequence& s) {
    // Written as a negation so that a NaN spacing is refused as well.
    if (!(line.A > 0.001f)) return "the electrode spacing must be above 0.001";
    if (!s.Cable.SegmentOf(line.FirstElectrode))
        return "electrode " + std::to_string(line.FirstElectrode) +
               " is not a node of the cable set";
    return {};
}

} // namespace

TQuadripole OnCable(const TDesignQuadripole& d, const std::vector<int16_t>& numbers) {
    TQuadripole q = TQuadripole::Cleared();
    // Each design index picks a cable number by position, so it must be below the size of numbers.
    q.A = numbers[d.A];
    q.B = numbers[d.B];
    q.M = numbers[d.M];
    q.N = numbers[d.N];
    return q;
}

std::vector<int16_t> DesignElectrodeNumbers(const TDesignLine& line, const TSequence& s) {
    if (!LineProblem(line, s).empty()) return {};
    if (line.IsGrid()) return LaidGrid(line, s).Numbers;
    std::vector<int16_t> numbers = ActiveElectrodes(*LaidLine(line, s));
    // Too few active electrodes gives an empty list; any beyond the line's count are cut off, so a
    // line needing 24 on a set of 48 keeps the first 24 along X.
    if (static_cast<int>(numbers.size()) < line.Electrodes) return {};
    numbers.resize(line.Electrodes);
    return numbers;
}

int DesignElectrodesAvailable(const TDesignLine& line, const TSequence& s) {
    if (!LineProblem(line, s).empty()) return 0;
    if (line.IsGrid()) return static_cast<int>(LaidGrid(line, s).Numbers.size());
    // For a line this is the count of active electrodes laid from the first node.
    return static_cast<int>(ActiveElectrodes(*LaidLine(line, s)).size());
}

std::string LayDesignOnCable(const TDesignLine& line,
                             const std::vector<TDesignQuadripole>& quadripoles, TSequence& s) {
    if (std::string problem = LineProblem(line, s); !problem.empty()) return problem;
    // Checked before laying, so the design never holds more readings than the sequence's
    // quadripole table.
    if (quadripoles.size() > static_cast<std::size_t>(kMaxQuadripoles))
        return "the design holds " + std::to_string(quadripoles.size()) +
               " quadripoles, more than a sequence's " + std::to_string(kMaxQuadripoles);
    // All the work goes into this copy; the caller's record is only touched by the final
    // assignment, so any problem returned leaves it as it was.
    std::unique_ptr<TSequence> laid;
    std::vector<int16_t> numbers;
    if (line.IsGrid()) {
        TLaidGrid grid = LaidGrid(line, s);
        if (!grid.Problem.empty()) return grid.Problem;
        laid = std::move(grid.Record);
        numbers = std::move(grid.Numbers);
    } else {
        laid = LaidLine(line, s);
        numbers = ActiveElectrodes(*laid);
        if (static_cast<int>(numbers.size()) < line.Electrodes)
            return "the cable set holds " + std::to_string(numbers.size()) + " electrodes " +
                   "a apart from node " + std::to_string(line.FirstElectrode) +
                   ", fewer than the " + std::to_string(line.Electrodes) + " of the design";
    }
    laid->ArrayType = atOptimised;
    laid->ClearQuadripoles();
    uint32_t levels = 0;
    for (const TDesignQuadripole& d : quadripoles) {
        TQuadripole q = OnCable(d, numbers);
        q.Level = LevelOf(*laid, q);
        // Each level sets its own bit, bit 0 for level 1: readings at levels 1 and 3 give the mask
        // 0b101 = 5.
        levels |= 1u << (q.Level - 1);
        laid->Quadripoles[laid->NbQuadripole++] = q;
    }
    // Only the first length's mask gets the levels; the other masks are cleared to match the
    // single spacing.
    laid->LevelMask[0] = levels;
    for (int i = 1; i < kLengths; ++i)
        laid->LevelMask[i] = 0;
    s = *laid;
    return {};
}
