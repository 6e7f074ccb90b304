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

// Dipole-dipole of spacing a for n = 1..maxN, n-major:
// (i, i+a, i+a+na, i+2a+na).
std::vector<TDesignQuadripole> DipoleDipole(int electrodes, int maxN, int spacing = 1);

// What a design is weighed against: dipole-dipole n = 1..6 of spacing
// 1, 2, ... in turn, cut at count (fewer on a line too short for count).
std::vector<TDesignQuadripole> DipoleDipoleOfCount(int electrodes, size_t count);
