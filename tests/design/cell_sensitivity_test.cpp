#include "design/cell_sensitivity.h"
#include "design/gauss_legendre.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// S_CP beyond the rectangle [m-W, m+W] x [0, D], m the pair's middle, from
// the far field of the strike kernel. With h = |C-P|/2 and rho, x measured
// from m, the kernel expands as
//   pi/(2 rho^3) - 3 pi h^2/(2 rho^5) + 15 pi h^2 x^2/(8 rho^7) + O(h^4/rho^7),
// whose integral from the rectangle's edge rho_b(theta) outwards is
//   pi/(2 rho_b) - pi h^2/(2 rho_b^3) + 5 pi h^2 cos^2(theta)/(8 rho_b^3),
// left to sum over the angle, in three smooth pieces split at the corners.
double FarField(double halfWidth, double depth, double halfLength) {
    const double corner = std::atan2(depth, halfWidth);
    const double pieces[] = {0, corner, kPi - corner, kPi};
    const TGaussRule& rule = GaussLegendre(40);
    const double h2 = halfLength * halfLength;
    double sum = 0;
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < rule.Nodes.size(); ++i) {
            const double theta = pieces[k] + (pieces[k + 1] - pieces[k]) * rule.Nodes[i];
            const double cosine = std::cos(theta);
            const double inverse = std::max(std::abs(cosine) / halfWidth, std::sin(theta) / depth);
            const double cubed = inverse * inverse * inverse;
            const double tail = kPi / 2 * inverse - kPi * h2 / 2 * cubed +
                                5 * kPi * h2 * cosine * cosine / 8 * cubed;
            sum += rule.Weights[i] * (pieces[k + 1] - pieces[k]) * tail;
        }
    return sum / (4 * kPi * kPi);
}

// Over the whole half-space S_CP sums to 1/(2 pi |C-P|). One rectangle 64
// pair lengths wide and deep, both electrodes on its top edge, leaves the
// far field to the expansion, whose neglected terms fall as (h/R)^4.
TEST(CellSensitivity, SumsToThePolePoleResistanceOverTheHalfSpace) {
    struct TPair {
        double C, P;
    };
    for (const TPair pair : {TPair{0, 1}, TPair{3, 5}, TPair{7, 2}}) {
        const double length = std::abs(pair.P - pair.C);
        const double middle = 0.5 * (pair.C + pair.P);
        const double reach = 64 * length;
        const double inside =
            CellSensitivity({middle - reach, middle + reach, 0, reach}, pair.C, pair.P);
        const double whole = 1 / (2 * kPi * length);
        EXPECT_NEAR(inside + FarField(reach, reach, length / 2), whole, 1e-9 * whole)
            << pair.C << "-" << pair.P;
        EXPECT_LT(inside, whole);
    }
}

struct TCellCase {
    const char* What;
    TCell Cell;
    double C, P;
};

const TCellCase kCells[] = {
    {"touching C", {0, 0.5, 0, 0.5}, 0, 1},
    {"touching P from beyond", {1, 1.5, 0, 0.5}, 0, 1},
    {"between neighbours", {0.5, 1, 0, 0.5}, 0, 1},
    {"touching C of a long pair", {-0.5, 0, 0, 0.5}, 0, 9},
    {"below C", {0, 0.5, 0.5, 1.05}, 0, 1},
    {"deep and wide", {3, 7, 2, 5}, 0, 4},
    {"C inside the top edge", {-0.25, 0.75, 0, 0.6}, 0, 3},
};

class CellSensitivityCells : public testing::TestWithParam<TCellCase> {};

// The pair is unordered, and mirroring the section about the pair's middle
// (which swaps C and P) leaves every cell's share unchanged; shifting
// everything along the line changes nothing either.
TEST_P(CellSensitivityCells, IsSymmetricAndDependsOnlyOnRelativePlaces) {
    const TCellCase& test = GetParam();
    const TCell& cell = test.Cell;
    const double value = CellSensitivity(cell, test.C, test.P);
    const double tolerance = 1e-13 * std::abs(value);
    EXPECT_NEAR(CellSensitivity(cell, test.P, test.C), value, tolerance) << test.What;
    const double sum = test.C + test.P;
    const TCell mirrored{sum - cell.Right, sum - cell.Left, cell.Top, cell.Bottom};
    EXPECT_NEAR(CellSensitivity(mirrored, test.C, test.P), value, tolerance) << test.What;
    const TCell shifted{cell.Left + 17, cell.Right + 17, cell.Top, cell.Bottom};
    EXPECT_NEAR(CellSensitivity(shifted, test.C + 17, test.P + 17), value, tolerance) << test.What;
}

// The value does not depend on how the cell is cut: a 4 x 4 cut, integrated
// with rules sized for a hundred times smaller errors, agrees.
TEST_P(CellSensitivityCells, AgreesWithAFinerCutOfTheCell) {
    const TCellCase& test = GetParam();
    const double value = CellSensitivity(test.Cell, test.C, test.P);
    const double reference = CellSensitivity(test.Cell, test.C, test.P, {1e-16, 4});
    EXPECT_NEAR(value, reference, 1e-12 * std::abs(reference)) << test.What;
}

INSTANTIATE_TEST_SUITE_P(Places, CellSensitivityCells, testing::ValuesIn(kCells),
                         [](const testing::TestParamInfo<TCellCase>& info) {
                             return "Cell" + std::to_string(info.index);
                         });

// Cells that tile a rectangle add up to the rectangle's value, whether or not
// they touch an electrode.
TEST(CellSensitivity, AddsUpOverCellsThatTileARectangle) {
    const double whole = CellSensitivity({-1, 2, 0, 1.5}, 0, 1);
    double parts = 0;
    for (double left = -1; left < 2; left += 0.5)
        for (double top = 0; top < 1.5; top += 0.5)
            parts += CellSensitivity({left, left + 0.5, top, top + 0.5}, 0, 1);
    EXPECT_NEAR(parts, whole, 1e-13 * std::abs(whole));
}

// Inside the sphere on CP as diameter the current and potential fields
// oppose: a cell there lowers the resistance, a cell beyond P raises it.
TEST(CellSensitivity, IsNegativeBetweenTheElectrodesAndPositiveBeyond) {
    EXPECT_LT(CellSensitivity({1, 2, 0, 0.5}, 0, 3), 0);
    EXPECT_GT(CellSensitivity({3, 3.5, 0, 0.5}, 0, 3), 0);
}

} // namespace
