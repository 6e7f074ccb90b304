/*
 * Checks what MakeDesignGrid builds for a line: how many columns and layers it gets, layer bottoms
 * that grow thicker with depth until they pass a fifth of the line's length, cell indices that go
 * column by column and then layer by layer and tile the section exactly, and a refusal of lines
 * with fewer than two electrodes. The electrode spacing is 1, so the section spans 0 to n-1. Every
 * case is compared against explicit arithmetic.
 */
#include "design/design_grid.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Columns is twice the number of electrode gaps, because cells are half a spacing wide: 16
// electrodes give 15 gaps and 30 columns.
struct TGridCase {
    int Electrodes;
    int Columns;
    int Layers;
};

class DesignGridSizes : public testing::TestWithParam<TGridCase> {};

TEST_P(DesignGridSizes, HasTheContractsColumnsAndLayers) {
    const TGridCase& expected = GetParam();
    const TDesignGrid grid = MakeDesignGrid(expected.Electrodes);
    EXPECT_EQ(grid.Electrodes, expected.Electrodes);
    EXPECT_EQ(grid.Columns, expected.Columns);
    EXPECT_EQ(grid.Layers, expected.Layers);
    EXPECT_EQ(grid.Cells(), expected.Columns * expected.Layers);
    ASSERT_EQ(grid.LayerBottoms.size(), static_cast<size_t>(expected.Layers));
    // The fewest layers: the last reaches a fifth of the line, the one above does not.
    const double depth = 0.2 * (expected.Electrodes - 1);
    EXPECT_GE(grid.LayerBottoms.back(), depth);
    // A single layer has no layer above to check; 2 electrodes give depth 0.2, which the first
    // bottom at 0.5 already passes.
    if (expected.Layers > 1) {
        EXPECT_LT(grid.LayerBottoms[expected.Layers - 2], depth);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, DesignGridSizes,
                         testing::Values(TGridCase{2, 2, 1}, TGridCase{16, 30, 5},
                                         TGridCase{24, 46, 7}, TGridCase{32, 62, 9},
                                         TGridCase{48, 94, 12}, TGridCase{96, 190, 17}));

TEST(DesignGrid, LayersThickenByATenth) {
    const TDesignGrid grid = MakeDesignGrid(48);
    double thickness = 0.5;
    for (int k = 0; k < grid.Layers; ++k) {
        const double top = k == 0 ? 0 : grid.LayerBottoms[k - 1];
        EXPECT_NEAR(grid.LayerBottoms[k] - top, thickness, 1e-12) << "layer " << k;
        thickness *= 1.1;
    }
}

// Cell j = k x Columns + i; the cells cover [0, n-1] x [0, last bottom] with
// neither gap nor overlap: each shares its edges with its neighbours and the
// areas add up to the rectangle.
TEST(DesignGrid, CellsTileTheSectionInLayerOrder) {
    const TDesignGrid grid = MakeDesignGrid(16);
    double area = 0;
    for (int j = 0; j < grid.Cells(); ++j) {
        const int i = j % grid.Columns;
        const int k = j / grid.Columns;
        EXPECT_DOUBLE_EQ(grid.CellLeft(j), 0.5 * i);
        EXPECT_DOUBLE_EQ(grid.CellRight(j) - grid.CellLeft(j), 0.5);
        EXPECT_EQ(grid.CellBottom(j), grid.LayerBottoms[k]);
        if (i > 0) {
            EXPECT_EQ(grid.CellLeft(j), grid.CellRight(j - 1));
        }
        EXPECT_EQ(grid.CellTop(j), k == 0 ? 0.0 : grid.CellBottom(j - grid.Columns));
        area += (grid.CellRight(j) - grid.CellLeft(j)) * (grid.CellBottom(j) - grid.CellTop(j));
    }
    // With 16 electrodes at spacing 1, the last column of the top layer ends at 15.
    EXPECT_EQ(grid.CellRight(grid.Columns - 1), 15.0);
    EXPECT_NEAR(area, 15.0 * grid.LayerBottoms.back(), 1e-12);
}

TEST(DesignGrid, RefusesALineWithoutTwoElectrodes) {
    EXPECT_THROW(MakeDesignGrid(1), std::invalid_argument);
    EXPECT_THROW(MakeDesignGrid(0), std::invalid_argument);
}

} // namespace
