/*
 * Builds Gauss-Legendre rules on [0, 1] and chooses their order. MakeRule finds mirrored pairs of
 * roots by Newton's method, and GaussLegendre builds every order once into a static table and
 * hands out references to it.
 */
#include "design/gauss_legendre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Newton's iteration on the Legendre polynomial from the asymptotic guess,
// mapped from [-1, 1] to [0, 1].
TGaussRule MakeRule(int order) {
    TGaussRule rule;
    rule.Nodes.resize(order);
    rule.Weights.resize(order);
    // Roots come in pairs ±x, so only the first half is solved, and for odd order the middle root
    // writes the same slot twice. For example, order 1 gives x = 0, derivative 1, node 0.5 and
    // weight 1.
    for (int i = 0; i < (order + 1) / 2; ++i) {
        double x = std::cos(std::numbers::pi * (i + 0.75) / (order + 0.5));
        double derivative = 0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1, p1 = x;
            for (int k = 2; k <= order; ++k) {
                const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = order * (x * p1 - p0) / (x * x - 1);
            const double step = p1 / derivative;
            x -= step;
            if (std::abs(step) < 1e-16) break;
        }
        // The weight on [-1, 1] is 2 / ((1 - x^2) P'^2), and mapping the rule to [0, 1] halves it.
        const double weight = 1 / ((1 - x * x) * derivative * derivative);
        rule.Nodes[i] = 0.5 * (1 - x);
        rule.Nodes[order - 1 - i] = 0.5 * (1 + x);
        rule.Weights[i] = rule.Weights[order - 1 - i] = weight;
    }
    return rule;
}

} // namespace

const TGaussRule& GaussLegendre(int order) {
    static const std::array<TGaussRule, kMaxGaussOrder> rules = [] {
        std::array<TGaussRule, kMaxGaussOrder> all;
        for (int order = 1; order <= kMaxGaussOrder; ++order)
            all[order - 1] = MakeRule(order);
        return all;
    }();
    return rules[order - 1];
}

int GaussOrderFor(double separation, double extent, double tolerance) {
    const double b = 2 * separation / extent;
    const double rho = b + std::sqrt(b * b + 1);
    const double order = std::log(1 / tolerance) / (2 * std::log(rho));
    // Example: a separation of half the extent gives b = 1 and rho ≈ 2.414, and a tolerance of
    // 1e-6 gives 13.8 / 1.76 ≈ 7.8, so the order is 9.
    return std::clamp(static_cast<int>(std::ceil(order)) + 1, 2, kMaxGaussOrder);
}
