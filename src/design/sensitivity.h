#pragma once

#include "design/design_grid.h"

#include <Eigen/Dense>

// Pole-pole sensitivities of a homogeneous half-space of resistivity 1 on a
// design grid: S_CP[j] = 1/(4 pi^2) x the integral over cell j, and over the
// strike y from -inf to inf, of ((r-C).(r-P)) / (|r-C|^3 |r-P|^3), C and P
// surface electrodes. In units of 1/spacing: divide by the spacing a for a
// real line. Over the whole half-space S_CP sums to 1/(2 pi |C-P|), the
// pole-pole transfer resistance, so K x (S_AM - S_AN - S_BM + S_BN) sums to 1.

// The row of the electrode pair {c, p}, c != p, in either order: the pairs
// in lexicographic order (0,1), (0,2) ... (0,n-1), (1,2) ... (n-2,n-1).
int PairIndex(int c, int p, int electrodes);

// One row per unordered pair (S_CP = S_PC), n(n-1)/2 rows, column j = cell j;
// each value within 1e-9 of its row's largest. Runs on all cores.
Eigen::MatrixXd PolePoleSensitivities(const TDesignGrid& grid);
