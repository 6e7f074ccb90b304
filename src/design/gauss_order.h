#pragma once

#include "design/gauss_legendre.h"

#include <algorithm>
#include <cmath>

// The Gauss order that integrates a function analytic up to a singularity at
// `separation` from a segment of length `extent` to `tolerance`: the error
// falls as rho^-2n, rho the Bernstein ellipse through the singularity.
inline int GaussOrderFor(double separation, double extent, double tolerance) {
    const double b = 2 * separation / extent;
    const double rho = b + std::sqrt(b * b + 1);
    const double order = std::log(1 / tolerance) / (2 * std::log(rho));
    return std::clamp(static_cast<int>(std::ceil(order)) + 1, 2, kMaxGaussOrder);
}
