#pragma once

#include <vector>

// Two columns to an electrode spacing.
inline constexpr double kDesignColumnWidth = 0.5;

// The ground an optimised design resolves, in units of the electrode
// spacing: electrode i at x = i on the surface z = 0 (z is depth). Columns
// half a spacing wide cover the line from the first electrode to the last;
// layers, each a tenth thicker than the one above, reach a fifth of the line
// length, about as deep as surface electrodes see.
struct TDesignGrid {
    int Electrodes = 0;
    int Columns = 0;
    int Layers = 0;
    std::vector<double> LayerBottoms; // depth of the bottom of layer k

    // Cell j = k x Columns + i: the top layer first, each layer left to right.
    int Cells() const { return Columns * Layers; }
    double CellLeft(int j) const;
    double CellRight(int j) const;
    double CellTop(int j) const;
    double CellBottom(int j) const;
};

// How deep the designed ground reaches: a fifth of the survey's longest side.
inline constexpr double kDesignDepthPerLength = 0.2;

// The bottoms of layers half a spacing thick at the top, each a tenth thicker
// than the one above: the fewest that reach `depth`.
std::vector<double> DesignLayerBottoms(double depth);

// Throws std::invalid_argument for fewer than two electrodes.
TDesignGrid MakeDesignGrid(int electrodes);
