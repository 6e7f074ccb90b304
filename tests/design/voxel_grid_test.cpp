/*
 * Checks MakeVoxelGrid, which builds a box of voxels under a survey of parallel lines: its column,
 * row and layer counts, the depths of its layers, how Cell numbers and places the voxels, and the
 * messages it throws for impossible sizes. The parameterized test works out the required depth
 * from each case's own numbers, so a case only lists the counts it expects. The tiling test
 * reaches every voxel through its index, so Cells, Cell and LayerBottoms must agree on the layer,
 * row, column order.
 */
#include "design/voxel_grid.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// One grid to build from Lines lines of Electrodes electrodes with lines LineSpacing apart, and
// the counts it must get.
struct TVoxelGridCase {
    int Lines;
    int Electrodes;
    double LineSpacing;
    // Two per gap between neighbouring electrodes: 8 electrodes give 7 gaps and 14 columns.
    int Columns;
    // Two per gap between lines: 8 lines give 7 gaps and 14 rows, whatever the spacing.
    int Rows;
    int Layers;
};

class VoxelGridSizes : public testing::TestWithParam<TVoxelGridCase> {};

TEST_P(VoxelGridSizes, HasTwoCellsASpacingAndTheFewestThickeningLayersDeepEnough) {
    const TVoxelGridCase& expected = GetParam();
    const TVoxelGrid grid =
        MakeVoxelGrid(expected.Lines, expected.Electrodes, expected.LineSpacing);
    EXPECT_EQ(grid.Columns, expected.Columns);
    EXPECT_EQ(grid.Rows, expected.Rows);
    EXPECT_EQ(grid.Layers, expected.Layers);
    EXPECT_EQ(grid.Cells(), expected.Columns * expected.Rows * expected.Layers);
    ASSERT_EQ(grid.LayerBottoms.size(), static_cast<size_t>(expected.Layers));
    // The grid must reach a fifth of its longer side. For 4 lines of 24 electrodes 1 apart that is
    // 0.2 x max(23, 3) = 4.6; the bottoms 0.5, 1.05, 1.655, 2.32, 3.05, 3.86, 4.74 first pass it
    // at the seventh layer.
    const double depth =
        0.2 * std::max(expected.Electrodes - 1.0, (expected.Lines - 1) * expected.LineSpacing);
    EXPECT_GE(grid.LayerBottoms.back(), depth);
    // A single layer has no shallower bottom to compare; otherwise the layer above must stop short
    // of the depth, so no layer is spare.
    if (expected.Layers > 1) {
        EXPECT_LT(grid.LayerBottoms[expected.Layers - 2], depth);
    }
    double thickness = 0.5; // each layer a tenth thicker than the one above
    for (int k = 0; k < grid.Layers; ++k) {
        const double top = k == 0 ? 0 : grid.LayerBottoms[k - 1];
        // Each layer is compared with its own top, so one wrong bottom fails only its own layer
        // and the one under it.
        EXPECT_NEAR(grid.LayerBottoms[k] - top, thickness, 1e-12) << "layer " << k;
        thickness *= 1.1;
    }
}

// 4 x 4 is 72 cells and 6 lines of 8 are 420; lines far apart or long make
// the grid deeper whichever side is the longer.
INSTANTIATE_TEST_SUITE_P(
    Grids, VoxelGridSizes,
    testing::Values(TVoxelGridCase{4, 4, 1, 6, 6, 2}, TVoxelGridCase{5, 5, 1, 8, 8, 2},
                    TVoxelGridCase{6, 8, 1, 14, 10, 3}, TVoxelGridCase{2, 2, 1, 2, 2, 1},
                    TVoxelGridCase{4, 24, 1, 46, 6, 7}, TVoxelGridCase{8, 4, 3, 6, 14, 7},
                    TVoxelGridCase{4, 4, 0.5, 6, 6, 2}));

// Cell j = (k x Rows + iy) x Columns + ix; the cells tile the box under the
// grid with neither gap nor overlap: neighbours share their faces exactly
// and the volumes add up to the box.
TEST(VoxelGrid, CellsTileTheGroundInLayerRowColumnOrder) {
    const TVoxelGrid grid = MakeVoxelGrid(5, 4, 1.5);
    const int perLayer = grid.Columns * grid.Rows;
    double volume = 0;
    for (int j = 0; j < grid.Cells(); ++j) {
        // The index is split into column, row and layer here, so the index formula is checked
        // rather than assumed.
        const int ix = j % grid.Columns;
        const int iy = j / grid.Columns % grid.Rows;
        const int k = j / perLayer;
        ASSERT_EQ(j, (k * grid.Rows + iy) * grid.Columns + ix);
        const TVoxel cell = grid.Cell(j);
        EXPECT_DOUBLE_EQ(cell.XMin, 0.5 * ix) << j;
        EXPECT_DOUBLE_EQ(cell.YMin, 0.75 * iy) << j;
        EXPECT_EQ(cell.Bottom, grid.LayerBottoms[k]) << j;
        if (ix > 0) {
            EXPECT_EQ(cell.XMin, grid.Cell(j - 1).XMax) << j;
        }
        if (iy > 0) {
            EXPECT_EQ(cell.YMin, grid.Cell(j - grid.Columns).YMax) << j;
        }
        // The first layer starts at the surface at depth 0, and each deeper top is the bottom of
        // the cell directly above.
        EXPECT_EQ(cell.Top, k == 0 ? 0.0 : grid.Cell(j - perLayer).Bottom) << j;
        volume += (cell.XMax - cell.XMin) * (cell.YMax - cell.YMin) * (cell.Bottom - cell.Top);
    }
    const TVoxel last = grid.Cell(grid.Cells() - 1);
    EXPECT_EQ(last.XMax, 3.0);
    EXPECT_EQ(last.YMax, 6.0);
    // The box spans 3 along the lines (the electrode gaps) and 6 across (4 gaps of 1.5), so with
    // no gap or overlap the cell volumes add up to its volume.
    EXPECT_NEAR(volume, 3.0 * 6.0 * grid.LayerBottoms.back(), 1e-12);
}

// The message names what is wrong and the value given, as a person wrote it.
TEST(VoxelGrid, RefusalSaysWhatIsWrong) {
    // Returns "no error" when nothing is thrown, so a missing refusal fails the comparison instead
    // of going unnoticed.
    const auto message = [](int lines, int electrodes, double spacing) {
        try {
            MakeVoxelGrid(lines, electrodes, spacing);
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(1, 4, 1), "A design grid needs at least 2 lines, not 1.");
    EXPECT_EQ(message(3, 0, 1), "A design grid needs at least 2 electrodes a line, not 0.");
    EXPECT_EQ(message(3, 4, -0.5), "A design grid needs a positive finite line spacing, not -0.5.");
}

TEST(VoxelGrid, RefusesAGridWithoutTwoLinesOfTwoOrAPositiveFiniteSpacing) {
    // The spacing argument is left to its default here: one line, then one electrode a line.
    EXPECT_THROW(MakeVoxelGrid(1, 4), std::invalid_argument);
    EXPECT_THROW(MakeVoxelGrid(4, 1), std::invalid_argument);
    // Zero, negative, infinite and NaN spacings are each refused.
    EXPECT_THROW(MakeVoxelGrid(4, 4, 0), std::invalid_argument);
    EXPECT_THROW(MakeVoxelGrid(4, 4, -1), std::invalid_argument);
    EXPECT_THROW(MakeVoxelGrid(4, 4, std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
    EXPECT_THROW(MakeVoxelGrid(4, 4, std::nan("")), std::invalid_argument);
}

} // namespace
