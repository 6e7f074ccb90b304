/*
 * Builds the voxel grid that a design of parallel lines resolves, and maps a flat cell index back
 * to its box. MakeVoxelGrid checks its inputs and sets the column, row and layer counts. Cell
 * decodes an index against those counts, so it relies on a grid that MakeVoxelGrid has built.
 */
#include "design/voxel_grid.h"

#include "common/numbers.h"
#include "design/design_grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr double kCellsPerSpacing = 2;

void CheckAtLeastTwo(int count, const char* what) {
    if (count < 2)
        throw std::invalid_argument(std::string("A design grid needs at least 2 ") + what +
                                    ", not " + std::to_string(count) + ".");
}

} // namespace

TVoxel TVoxelGrid::Cell(int j) const {
    // Decodes j = (k x Rows + iy) x Columns + ix. For example, with 6 columns and 4 rows, j 31
    // gives ix 1, iy 1 and k 1.
    const int ix = j % Columns;
    const int iy = j / Columns % Rows;
    const int k = j / (Columns * Rows);
    // A row is half a line spacing wide and a column half an electrode spacing, so x runs from 0
    // to Electrodes - 1. Layer 0 starts at the surface.
    const double rowWidth = LineSpacing / kCellsPerSpacing;
    return {ix / kCellsPerSpacing, (ix + 1) / kCellsPerSpacing,        iy * rowWidth,
            (iy + 1) * rowWidth,   k == 0 ? 0.0 : LayerBottoms[k - 1], LayerBottoms[k]};
}

TVoxelGrid MakeVoxelGrid(int lines, int electrodes, double lineSpacing) {
    CheckAtLeastTwo(lines, "lines");
    CheckAtLeastTwo(electrodes, "electrodes a line");
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!(lineSpacing > 0) || !std::isfinite(lineSpacing))
        throw std::invalid_argument("A design grid needs a positive finite line spacing, not " +
                                    ComputedDecimal(lineSpacing) + ".");
    TVoxelGrid grid;
    grid.Lines = lines;
    grid.Electrodes = electrodes;
    grid.LineSpacing = lineSpacing;
    // Two cells per spacing between the first and last electrode: 5 electrodes give 8 columns.
    grid.Columns = static_cast<int>(kCellsPerSpacing) * (electrodes - 1);
    grid.Rows = static_cast<int>(kCellsPerSpacing) * (lines - 1);
    // Depth scales with the longer side of the grid.
    grid.LayerBottoms = DesignLayerBottoms(kDesignDepthPerLength *
                                           std::max(electrodes - 1.0, (lines - 1) * lineSpacing));
    grid.Layers = static_cast<int>(grid.LayerBottoms.size());
    return grid;
}
