#pragma once

#include "sequence.h"

// Geometric factor K of quadripole index; 0 when index is not in use.
long double GeometricFactor(const TSequence& s, int index);
// K = 2 pi / (1/AM - 1/AN - 1/BM + 1/BN) over the real electrodes (active or
// skipped); the remote electrode drops out of the sum. 1 when nothing remains.
long double GeometricFactorOf(const TSequence& s, const TQuadripole& q);
// G = 1/AM - 1/AN - 1/BM + 1/BN itself, in 1/m: 0 when nothing remains or
// the terms cancel, a reading that sees no potential at all.
long double GeometricSum(const TSequence& s, const TQuadripole& q);

enum TAbscissaKind {
    akPlotPosition = 0,   // midway between the two dipole centres
    akCurrentHalf = 1,    // centre of A and B minus X of A
    akPotentialHalf = 2,  // centre of M and N minus X of M
    akDipoleDistance = 3, // distance between the dipole centres
};
float QuadripoleAbscissa(const TSequence& s, const TQuadripole& q, int kind);

enum TDepthView {
    dvLevel = 0,              // geometric pseudo-depth
    dvInvestigationDepth = 1, // empirical depth of investigation
    dvGeometricFactor = 2,    // |K|
};
float PseudoDepth(const TSequence& s, const TQuadripole& q, int view);
