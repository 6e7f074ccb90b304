#include "design/gauss_legendre.h"
#include "design/strike_kernel.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct TStrikeSum {
    double Value = 0;
    double Magnitude = 0; // the integral of the integrand's absolute value
};

// The strike integral done by brute force: y = e^u turns the two length
// scales sqrt(A) and sqrt(B) into features one unit wide, and Gauss rules
// on unit pieces far past both sum them to the double's resolution.
TStrikeSum StrikeSumByQuadrature(double x, double z, double c, double p) {
    const double A = (x - c) * (x - c) + z * z;
    const double B = (x - p) * (x - p) + z * z;
    const double d = (x - c) * (x - p) + z * z;
    const double from = 0.5 * std::log(std::min(A, B)) - 40;
    const double to = 0.5 * std::log(std::max(A, B)) + 15;
    const TGaussRule& rule = GaussLegendre(30);
    TStrikeSum sum;
    for (double u0 = from; u0 < to; u0 += 1)
        for (size_t i = 0; i < rule.Nodes.size(); ++i) {
            const double y = std::exp(u0 + rule.Nodes[i]);
            const double y2 = y * y;
            const double f = (d + y2) / (std::pow(A + y2, 1.5) * std::pow(B + y2, 1.5)) * y;
            // both halves of the line, y and -y
            sum.Value += 2 * rule.Weights[i] * f;
            sum.Magnitude += 2 * rule.Weights[i] * std::abs(f);
        }
    return sum;
}

struct TKernelCase {
    const char* Where;
    double X, Z, C, P;
};

class StrikeKernelPoints : public testing::TestWithParam<TKernelCase> {};

// The closed form against the brute-force sum, in each of its regimes.
TEST_P(StrikeKernelPoints, MatchesTheStrikeIntegralDoneByQuadrature) {
    const TKernelCase& point = GetParam();
    const TStrikeSum expected = StrikeSumByQuadrature(point.X, point.Z, point.C, point.P);
    const double value = StrikeKernel(point.X, point.Z, point.C, point.P);
    EXPECT_NEAR(value, expected.Value, 1e-12 * expected.Magnitude) << point.Where;
    // C and P play the same part.
    EXPECT_NEAR(StrikeKernel(point.X, point.Z, point.P, point.C), value, 1e-14 * expected.Magnitude)
        << point.Where;
}

INSTANTIATE_TEST_SUITE_P(Regimes, StrikeKernelPoints,
                         testing::Values(TKernelCase{"between the electrodes", 0.3, 0.2, 0, 1},
                                         TKernelCase{"beyond P", 2.7, 1.1, 0, 3},
                                         TKernelCase{"left of both, C right of P", -1, 0.5, 5, 2},
                                         TKernelCase{"next to C", 1e-3, 1e-4, 0, 1},
                                         TKernelCase{"a billionth from C", 1e-9, 1e-9, 0, 1},
                                         TKernelCase{"on the surface", 0.25, 0, 0, 1},
                                         TKernelCase{"on the bisector", 0.5, 0.7, 0, 1},
                                         TKernelCase{"a millionth off the bisector", 0.5 + 1e-6,
                                                     0.7, 0, 1},
                                         TKernelCase{"just inside the series", 0.59, 1.3, 0, 1},
                                         TKernelCase{"just outside the series", 0.61, 1.3, 0, 1},
                                         TKernelCase{"deep below a long pair", 20, 9, 0, 47},
                                         TKernelCase{"far away", 300, 200, 0, 1}),
                         [](const testing::TestParamInfo<TKernelCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

} // namespace
