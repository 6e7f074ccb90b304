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
