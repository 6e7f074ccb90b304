/*
 * Lays out the cells of a line's design grid. Cell j lies in column j % Columns and layer j /
 * Columns; columns are kDesignColumnWidth wide from x = 0, and layer k runs from the bottom of
 * layer k - 1 (0 for the top layer) to LayerBottoms[k]. MakeDesignGrid sizes both to the electrode
 * count.
 */
#include "design/design_grid.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr double kTopThickness = 0.5;
constexpr double kThicknessGrowth = 1.1;

} // namespace

double TDesignGrid::CellLeft(int j) const {
    return kDesignColumnWidth * (j % Columns);
}

double TDesignGrid::CellRight(int j) const {
    return kDesignColumnWidth * (j % Columns + 1);
}

double TDesignGrid::CellTop(int j) const {
    const int k = j / Columns;
    return k == 0 ? 0.0 : LayerBottoms[k - 1];
}

double TDesignGrid::CellBottom(int j) const {
    return LayerBottoms[j / Columns];
}

std::vector<double> DesignLayerBottoms(double depth) {
    std::vector<double> bottoms;
    double bottom = 0;
    while (bottom < depth) {
        // Layer n is 0.5 x 1.1^n thick; for depth 1 the bottoms are 0.5 and 1.05, so the last
        // bottom may pass depth, and a depth of 0 or less gives no layer.
        bottom += kTopThickness * std::pow(kThicknessGrowth, static_cast<int>(bottoms.size()));
        bottoms.push_back(bottom);
    }
    return bottoms;
}

TDesignGrid MakeDesignGrid(int electrodes) {
    if (electrodes < 2)
        throw std::invalid_argument("A design grid needs at least 2 electrodes, not " +
                                    std::to_string(electrodes) + ".");
    TDesignGrid grid;
    grid.Electrodes = electrodes;
    // Two columns per spacing: 10 electrodes give 18 columns spanning x = 0 to 9.
    grid.Columns = 2 * (electrodes - 1);
    grid.LayerBottoms = DesignLayerBottoms(kDesignDepthPerLength * (electrodes - 1));
    grid.Layers = static_cast<int>(grid.LayerBottoms.size());
    return grid;
}
