#pragma once

#include <vector>

// A box of ground: x from XMin to XMax along the lines, y from YMin to YMax
// across them, depth from Top to Bottom.
struct TVoxel {
    double XMin = 0;
    double XMax = 0;
    double YMin = 0;
    double YMax = 0;
    double Top = 0;
    double Bottom = 0;
};

// The ground an optimised design of parallel lines resolves, in units of the
// electrode spacing: electrode ix of line iy at (ix, iy x LineSpacing, 0).
// Columns half a spacing wide and rows half a line spacing wide cover the
// grid from its first electrode to its last; layers, each a tenth thicker
// than the one above, reach a fifth of the grid's longer side.
struct TVoxelGrid {
    int Lines = 0;
    int Electrodes = 0; // per line
    double LineSpacing = 1;
    int Columns = 0;
    int Rows = 0;
    int Layers = 0;
    std::vector<double> LayerBottoms; // depth of the bottom of layer k

    // Cell j = (k x Rows + iy) x Columns + ix: the top layer first, each
    // layer row by row, each row along x.
    int Cells() const { return Columns * Rows * Layers; }
    TVoxel Cell(int j) const;
};

// Throws std::invalid_argument for fewer than two lines or two electrodes a
// line, or a line spacing that is not a positive finite number.
TVoxelGrid MakeVoxelGrid(int lines, int electrodes, double lineSpacing = 1);
