#pragma once

#include "sequence.h"

#include <optional>
#include <string>
#include <vector>

// A 3D survey is a cable set laid as L parallel lines of P nodes each: line 1
// takes the first P nodes from the first electrode on, line 2 the next P, and
// so on. The record keeps L in GridLineX and P in GridLineY; every node's X
// and Y stand in the electrode table, from which the line spacing and the
// layout are read back, so nothing else needs storing.

inline constexpr int kMinGridLines = 2;
inline constexpr int kMaxGridLines = 100;

enum class TGridLayout {
    Parallel, // every line runs in +X
    Snake,    // one cable laid to and fro: odd lines (0-based) run back in -X
};

struct TGridShape {
    int Lines = 4;
    int NodesPerLine = 24;
    float LineSpacing = 2.0f; // metres between neighbouring lines, > 0
    TGridLayout Layout = TGridLayout::Parallel;
};

bool IsGrid(const TSequence& s);

// Empty when the shape can be laid on the sequence's cable set from its first
// electrode on; otherwise a sentence saying what is wrong. Does not look at
// node positions: LayOutGrid checks those.
std::string GridShapeProblem(const TSequence& s, const TGridShape& shape);

// Node number of the node of line `line` (0-based) that lies at column
// `column` (0-based, counted in +X): on a snake's odd lines the column runs
// against cable order.
int GridNode(const TSequence& s, const TGridShape& shape, int line, int column);

// The node numbers of every line in column order ([line][column]); empty
// when the cable set has too few nodes from the first electrode on.
std::vector<std::vector<int>> GridNodesByLine(const TSequence& s, const TGridShape& shape);

// Lays the grid out: X of each line's nodes follows the line layout (a, node
// spacings, joints) restarted at 0, Y = line x spacing, Z = 0. Sets
// GridLineX/Y, NbElectrode, LastElectrode, MaxX and LineY. Empty on success;
// otherwise a sentence (bad shape, or the first line whose node positions
// differ from line 1's by more than 1 mm) and the sequence is unchanged.
std::string LayOutGrid(TSequence& s, const TGridShape& shape);

// The shape of a laid-out grid, read back from GridLineX/Y and the electrode
// table; none for a sequence that is not a grid or whose table does not
// describe one.
std::optional<TGridShape> GridShapeOf(const TSequence& s);

// "4 lines x 24, 2 m apart"; empty for a sequence that is not a grid.
std::string GridText(const TSequence& s);
