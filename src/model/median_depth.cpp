#include "median_depth.h"

#include <cmath>

namespace {

// 1 / sqrt(4 z^2 + r^2) for a pair of real electrodes; a remote one is at
// infinite distance and adds nothing.
double InversePairDistance(const std::optional<double>& c, const std::optional<double>& p,
                           double z) {
    if (!c || !p) return 0.0;
    const double r = *c - *p;
    const double d = std::sqrt(4.0 * z * z + r * r);
    return d > 0.0 ? 1.0 / d : 0.0;
}

double PairSum(const TSurfaceQuadripole& q, double z) {
    return InversePairDistance(q.A, q.M, z) - InversePairDistance(q.A, q.N, z) -
           InversePairDistance(q.B, q.M, z) + InversePairDistance(q.B, q.N, z);
}

} // namespace

double SensitivityAbove(const TSurfaceQuadripole& q, double z) {
    const double g = PairSum(q, 0.0);
    return g == 0.0 ? 0.0 : 1.0 - PairSum(q, z) / g;
}

double MedianDepth(const TSurfaceQuadripole& q) {
    if (PairSum(q, 0.0) == 0.0) return 0.0;
    // The share may dip below zero near the surface before it rises, so the
    // first crossing of one half is bracketed on a geometric scan, then
    // bisected.
    double low = 0.0;
    double high = 1e-3;
    while (SensitivityAbove(q, high) < 0.5) {
        low = high;
        high *= 1.25;
        if (high > 1e9) return 0.0;
    }
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = 0.5 * (low + high);
        (SensitivityAbove(q, middle) < 0.5 ? low : high) = middle;
    }
    return 0.5 * (low + high);
}
