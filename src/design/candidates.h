#pragma once

#include "design/quadripole_row.h"

#include <cmath>
#include <vector>

// |K| of dipole-dipole a = 1, n = 8: the noisiest reading a design may add.
inline const double kDefaultKMax = 720 * M_PI;

// Every partition of every four electrodes into a current and a potential
// pair, the current pair holding the lowest electrode, with |K| <= kmax, in
// (A, B, M, N) order.
std::vector<TDesignQuadripole> Candidates(int electrodes, double kmax = kDefaultKMax);

// Dipole-dipole a = 1 for n = 1..maxN, n-major: (i, i+1, i+1+n, i+2+n).
std::vector<TDesignQuadripole> DipoleDipole(int electrodes, int maxN);
