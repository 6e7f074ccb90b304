#pragma once

#include <vector>

// Gauss-Legendre rule on [0, 1]: exact for polynomials of degree 2 x order - 1.
struct TGaussRule {
    std::vector<double> Nodes;
    std::vector<double> Weights; // summing to 1
};

inline constexpr int kMaxGaussOrder = 64;

// 1 <= order <= kMaxGaussOrder; the rules are built once and shared by threads.
const TGaussRule& GaussLegendre(int order);

// The Gauss order that integrates a function analytic up to a singularity at
// `separation` from a segment of length `extent` to `tolerance`: the error
// falls as rho^-2n, rho the Bernstein ellipse through the singularity.
int GaussOrderFor(double separation, double extent, double tolerance);
