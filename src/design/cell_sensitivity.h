#pragma once

// A rectangle of the section: x from Left to Right, depth from Top to Bottom.
struct TCell {
    double Left = 0;
    double Right = 0;
    double Top = 0;
    double Bottom = 0;
};

// How finely a cell is integrated. The default keeps every cell within about
// 1e-13 of the largest value of its row; a finer rule serves as a reference.
struct TCellRule {
    double Tolerance = 1e-14; // relative error each Gauss rule is sized for
    int Split = 1;            // cut each cell into Split x Split parts first
};

// S_CP of one cell: 1/(4 pi^2) x the integral of the strike kernel over it,
// for electrodes at x = c and x = p on the surface (c != p). An electrode on
// the top edge of a cell is an integrable singularity: the cell is cut there
// and the part it touches integrated by a rule graded towards that corner.
double CellSensitivity(const TCell& cell, double c, double p, const TCellRule& rule = {});
