#pragma once

#include "design/quadripole_row.h"

#include <array>
#include <vector>

// An electrode of a design on the surface, in units of the electrode spacing.
struct TPlanePoint {
    double X = 0;
    double Y = 0;
};

// A grid of `lines` lines of `perLine` electrodes: electrode e = iy x perLine
// + ix (0-based) at (ix, iy x lineSpacing), line 1 first, x increasing
// within a line.
std::vector<TPlanePoint> GridElectrodes(int lines, int perLine, double lineSpacing);

// G = 1/AM - 1/AN - 1/BM + 1/BN over distances in the plane, the same to the
// bit for the reading with its pairs exchanged, and whether it is a zero of
// symmetry: |G| within 1e-12 of its largest term, which a
// symmetric square of electrodes gives exactly but for rounding.
struct TPlaneFactor {
    double G = 0;
    bool Zero = false;
    double K() const; // 2 pi / G
};
TPlaneFactor PlaneFactor(const std::array<TPlanePoint, 4>& abmn);

TPlaneFactor PlaneFactor(const std::vector<TPlanePoint>& electrodes, const TDesignQuadripole& q);

// Every partition of every four electrodes into a current and a potential
// pair, the current pair holding the lowest electrode, in (A, B, M, N) order,
// without zeros of G and with |K| <= kmax.
std::vector<TDesignQuadripole> PlaneCandidates(const std::vector<TPlanePoint>& electrodes,
                                               double kmax);
