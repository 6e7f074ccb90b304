#include "grid.h"

#include "common/numbers.h"
#include "generation.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// How far two lines' nodes may lie apart and still share a column, in metres.
constexpr double kColumnTolerance = 0.001;

// The first `count` nodes of the cable set from the first electrode on, in
// cable order; fewer when the cable set ends first.
std::vector<int> NodesFromFirst(const TSequence& s, int count) {
    std::vector<int> nodes;
    // A first electrode below 1 gives no nodes, which every caller treats as too few.
    if (s.FirstElectrode < 1) return nodes;
    for (int w = s.FirstElectrode; w <= kMaxElectrodeNumber && int(nodes.size()) < count; ++w)
        if (s.Electrodes[w].Kind != ekAbsent && s.Cable.SegmentOf(w)) nodes.push_back(w);
    return nodes;
}

int NodeIndex(const TGridShape& shape, int line, int column) {
    const bool back = shape.Layout == TGridLayout::Snake && line % 2 == 1;
    return line * shape.NodesPerLine + (back ? shape.NodesPerLine - 1 - column : column);
}

// One line laid out alone, as the line layout places its nodes from X = 0.
void LayOutLine(const TSequence& s, const std::vector<int>& lineNodes, TSequence& scratch) {
    // Every node is cleared first so that the line layout sees only this line's nodes. Each node
    // starts at X = 0, and LayOutElectrodes takes the first node's X as the origin.
    scratch = s;
    for (TElectrode& e : scratch.Electrodes)
        e.Kind = ekAbsent;
    for (int w : lineNodes)
        scratch.Electrodes[w] = TElectrode{ekOnCable, static_cast<int16_t>(w), 0, 0, 0};
    scratch.FirstElectrode = lineNodes.front();
    scratch.NbElectrode = int(lineNodes.size());
    // LayOutElectrodes only raises MaxX, so it is reset here to measure this line alone.
    scratch.MaxX = kNotLaidOut;
    LayOutElectrodes(scratch);
}

std::string Metres(float value) {
    return ShortestDecimal(value) + " m";
}

std::string NodeText(const TElectrode& e) {
    return (e.Kind == ekActive ? "an electrode at " : "an unused node at ") + Metres(e.X);
}

// Places every node of the grid in `grid`; a sentence when a line's nodes do
// not lie where line 1's do.
std::string PlaceNodes(TSequence& grid, const TGridShape& shape, const std::vector<int>& nodes) {
    const int p = shape.NodesPerLine;
    auto scratch = std::make_unique<TSequence>();
    for (int line = 0; line < shape.Lines; ++line) {
        // Nodes come in cable order, so line L takes entries L*P up to L*P + P - 1.
        const std::vector<int> lineNodes(nodes.begin() + line * p, nodes.begin() + (line + 1) * p);
        LayOutLine(grid, lineNodes, *scratch);
        const float y = float(line) * shape.LineSpacing;
        // On a snake's odd lines the X values are mirrored about the last cable-order node. With
        // end = 46 m, a node laid at 0 moves to 46.
        const float end = scratch->Electrodes[lineNodes.back()].X;
        for (int w : lineNodes) {
            const TElectrode& laid = scratch->Electrodes[w];
            const bool back = shape.Layout == TGridLayout::Snake && line % 2 == 1;
            grid.Electrodes[w] =
                TElectrode{laid.Kind, laid.Number, back ? end - laid.X : laid.X, y, 0};
        }
        // The remote electrode's entry is copied from the scratch copy, where LayOutElectrodes
        // sets it.
        grid.Electrodes[0] = scratch->Electrodes[0];
    }
    for (int line = 1; line < shape.Lines; ++line)
        for (int column = 0; column < p; ++column) {
            const TElectrode& here = grid.Electrodes[nodes[NodeIndex(shape, line, column)]];
            const TElectrode& first = grid.Electrodes[nodes[NodeIndex(shape, 0, column)]];
            // Written as a negated comparison so that a NaN X also counts as a mismatch. The first
            // column that differs ends the check.
            if (here.Kind != first.Kind ||
                !(std::fabs(double(here.X) - first.X) <= kColumnTolerance))
                return "line " + std::to_string(line + 1) +
                       " of the grid does not have the node positions of line 1: it has " +
                       NodeText(here) + " (node " + std::to_string(here.Number) +
                       ") where line 1 has " + NodeText(first);
        }
    return {};
}

} // namespace

bool IsGrid(const TSequence& s) {
    // Any nonzero line count marks a grid; GridShapeOf is the one that checks the range.
    return s.GridLineX != 0;
}

std::string GridShapeProblem(const TSequence& s, const TGridShape& shape) {
    if (shape.Lines < kMinGridLines || shape.Lines > kMaxGridLines)
        return "a grid has 2 to 100 lines, not " + std::to_string(shape.Lines);
    // The node count per line shares the 2 to 100 bounds of the line count.
    if (shape.NodesPerLine < kMinGridLines || shape.NodesPerLine > kMaxGridLines)
        return "a grid line has 2 to 100 nodes, not " + std::to_string(shape.NodesPerLine);
    if (!(shape.LineSpacing > 0) || !std::isfinite(shape.LineSpacing))
        return "the line spacing of a grid must be above 0";
    if (!(s.Spacing[0] > 0.001f)) return "the electrode spacing must be above 0.001";
    const int needed = shape.Lines * shape.NodesPerLine;
    if (s.FirstElectrode < 1 || s.FirstElectrode > kMaxElectrodeNumber ||
        s.Electrodes[s.FirstElectrode].Kind == ekAbsent || !s.Cable.SegmentOf(s.FirstElectrode))
        return "the first electrode " + std::to_string(s.FirstElectrode) +
               " is not a node of the cable set";
    // Counting stops at needed, so found never exceeds it.
    const int found = int(NodesFromFirst(s, needed).size());
    if (found < needed)
        return "a grid of " + std::to_string(shape.Lines) + " lines x " +
               std::to_string(shape.NodesPerLine) + " needs " + std::to_string(needed) +
               " nodes from electrode " + std::to_string(s.FirstElectrode) +
               " on; the cable set has " + std::to_string(found);
    return {};
}

int GridNode(const TSequence& s, const TGridShape& shape, int line, int column) {
    const int index = NodeIndex(shape, line, column);
    const std::vector<int> nodes = NodesFromFirst(s, index + 1);
    // Gives 0 when the cable set runs out before reaching that node.
    return int(nodes.size()) == index + 1 ? nodes.back() : 0;
}

std::vector<std::vector<int>> GridNodesByLine(const TSequence& s, const TGridShape& shape) {
    const std::vector<int> nodes = NodesFromFirst(s, shape.Lines * shape.NodesPerLine);
    if (int(nodes.size()) != shape.Lines * shape.NodesPerLine) return {};
    std::vector<std::vector<int>> lines(shape.Lines);
    for (int line = 0; line < shape.Lines; ++line)
        for (int column = 0; column < shape.NodesPerLine; ++column)
            lines[line].push_back(nodes[NodeIndex(shape, line, column)]);
    return lines;
}

std::string LayOutGrid(TSequence& s, const TGridShape& shape) {
    if (std::string problem = GridShapeProblem(s, shape); !problem.empty()) return problem;
    const int count = shape.Lines * shape.NodesPerLine;
    const std::vector<int> nodes = NodesFromFirst(s, count);
    // All the work is done on a copy, so s stays unchanged when PlaceNodes refuses the grid.
    auto grid = std::make_unique<TSequence>(s);
    // Nodes outside the grid stay on the cable, unused and unplaced.
    for (int w = 1; w <= kMaxElectrodeNumber; ++w)
        if (grid->Electrodes[w].Kind != ekAbsent)
            grid->Electrodes[w] = TElectrode{ekOnCable, static_cast<int16_t>(w), 0, 0, 0};
    if (std::string problem = PlaceNodes(*grid, shape, nodes); !problem.empty()) return problem;
    grid->GridLineX = shape.Lines;
    grid->GridLineY = shape.NodesPerLine;
    grid->NbElectrode = 0;
    grid->MaxX = kNotLaidOut;
    // Only active grid nodes are counted; nodes outside the grid were reset to on-cable above.
    // MaxX starts at kNotLaidOut and is raised by each active X.
    for (int w : nodes) {
        const TElectrode& e = grid->Electrodes[w];
        if (e.Kind != ekActive) continue;
        ++grid->NbElectrode;
        if (e.X > grid->MaxX) grid->MaxX = e.X;
    }
    grid->LineY = float(shape.Lines - 1) * shape.LineSpacing;
    // The last grid node in cable order, whether it is used or not.
    grid->LastElectrode = nodes.back();
    s = *grid;
    return {};
}

std::optional<TGridShape> GridShapeOf(const TSequence& s) {
    if (s.GridLineX < kMinGridLines || s.GridLineX > kMaxGridLines || s.GridLineY < kMinGridLines ||
        s.GridLineY > kMaxGridLines)
        return std::nullopt;
    TGridShape shape{s.GridLineX, s.GridLineY, 0, TGridLayout::Parallel};
    const std::vector<int> nodes = NodesFromFirst(s, shape.Lines * shape.NodesPerLine);
    if (int(nodes.size()) != shape.Lines * shape.NodesPerLine) return std::nullopt;
    const int p = shape.NodesPerLine;
    const TElectrode& line1 = s.Electrodes[nodes[0]];
    const TElectrode& line2First = s.Electrodes[nodes[p]];
    const TElectrode& line2Last = s.Electrodes[nodes[2 * p - 1]];
    shape.LineSpacing = line2First.Y - line1.Y;
    if (!(shape.LineSpacing > 0)) return std::nullopt;
    if (line2First.X > line2Last.X) shape.Layout = TGridLayout::Snake;
    return shape;
}

std::string GridText(const TSequence& s) {
    const std::optional<TGridShape> shape = GridShapeOf(s);
    if (!shape) return {};
    // Example: 4 lines of 24 nodes, 2 m apart, laid as a snake, give "4 lines x 24, 2 m apart,
    // snake".
    return std::to_string(shape->Lines) + " lines x " + std::to_string(shape->NodesPerLine) + ", " +
           Metres(shape->LineSpacing) + " apart" +
           (shape->Layout == TGridLayout::Snake ? ", snake" : "");
}
