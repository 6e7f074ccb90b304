#include "design/gauss_legendre.h"
#include "design/voxel_grid.h"
#include "design/voxel_sensitivity.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

double Apart(TSurfacePoint c, TSurfacePoint p) {
    return std::hypot(c.X - p.X, c.Y - p.Y);
}

struct TVoxelCase {
    const char* What;
    TVoxel Voxel;
    TSurfacePoint C, P;
};

const TVoxelCase kVoxels[] = {
    {"C at a corner", {0, 0.5, 0, 0.5, 0, 0.5}, {0, 0}, {1, 0}},
    {"P at a far corner", {1, 1.5, 0.5, 1, 0, 0.5}, {0, 0}, {1, 1}},
    {"corner of a wide row", {-0.5, 0, 0, 1.5, 0, 0.5}, {0, 0}, {2, 3}},
    {"between the electrodes", {0.5, 1, 0, 0.5, 0, 0.5}, {0, 0}, {1, 0}},
    {"under C", {0, 0.5, 0, 0.5, 0.5, 1.05}, {0, 0}, {1, 0}},
    {"deep and far", {3, 4.5, 1, 2, 2, 3.5}, {0, 0}, {4, 1}},
    {"C inside the top face", {-0.25, 0.75, -0.5, 0.5, 0, 0.6}, {0, 0}, {3, 1}},
    {"both at corners", {0, 1, 0, 0.5, 0, 0.5}, {0, 0}, {1, 0}},
};

class VoxelSensitivityVoxels : public testing::TestWithParam<TVoxelCase> {};

// The pair is unordered, and mirroring the ground in x or in y, or shifting
// it, changes nothing.
TEST_P(VoxelSensitivityVoxels, IsSymmetricAndDependsOnlyOnRelativePlaces) {
    const TVoxelCase& test = GetParam();
    const TVoxel& v = test.Voxel;
    const TSurfacePoint c = test.C, p = test.P;
    const double value = VoxelSensitivity(v, c, p);
    const double tolerance = 1e-13 * std::abs(value);
    EXPECT_NEAR(VoxelSensitivity(v, p, c), value, tolerance) << test.What;
    const TVoxel xMirror{-v.XMax, -v.XMin, v.YMin, v.YMax, v.Top, v.Bottom};
    EXPECT_NEAR(VoxelSensitivity(xMirror, {-c.X, c.Y}, {-p.X, p.Y}), value, tolerance) << test.What;
    const TVoxel yMirror{v.XMin, v.XMax, -v.YMax, -v.YMin, v.Top, v.Bottom};
    EXPECT_NEAR(VoxelSensitivity(yMirror, {c.X, -c.Y}, {p.X, -p.Y}), value, tolerance) << test.What;
    const TVoxel shifted{v.XMin + 7, v.XMax + 7, v.YMin - 3, v.YMax - 3, v.Top, v.Bottom};
    EXPECT_NEAR(VoxelSensitivity(shifted, {c.X + 7, c.Y - 3}, {p.X + 7, p.Y - 3}), value, tolerance)
        << test.What;
}

// The value does not depend on how the voxel is cut: a 2 x 2 x 2 cut,
// integrated with rules sized for a thousand times smaller errors, agrees.
TEST_P(VoxelSensitivityVoxels, AgreesWithAFinerCutOfTheVoxel) {
    const TVoxelCase& test = GetParam();
    const double value = VoxelSensitivity(test.Voxel, test.C, test.P);
    const double reference = VoxelSensitivity(test.Voxel, test.C, test.P, {1e-15, 2});
    EXPECT_NEAR(value, reference, 1e-11 * std::abs(reference)) << test.What;
}

INSTANTIATE_TEST_SUITE_P(Places, VoxelSensitivityVoxels, testing::ValuesIn(kVoxels),
                         [](const testing::TestParamInfo<TVoxelCase>& info) {
                             return "Voxel" + std::to_string(info.index);
                         });

// The integral of a smooth function of the plane over a rectangle, by a
// 40-point Gauss rule on each of 4 x 4 parts.
template <typename TFunction>
double RectangleIntegral(double u0, double u1, double v0, double v1, TFunction f) {
    const TGaussRule& rule = GaussLegendre(40);
    const double du = (u1 - u0) / 4, dv = (v1 - v0) / 4;
    double sum = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (size_t i = 0; i < rule.Nodes.size(); ++i)
                for (size_t k = 0; k < rule.Nodes.size(); ++k)
                    sum += rule.Weights[i] * rule.Weights[k] *
                           f(u0 + du * (a + rule.Nodes[i]), v0 + dv * (b + rule.Nodes[k]));
    return sum * du * dv;
}

// With f = 1/|r-C| and g = 1/|r-P|, grad f . grad g is the density. Green's
// identity on the voxel less a small ball around P, where g is harmonic,
// gives the closed-surface integral of f dg/dn plus the ball's share: the
// inward normal derivative of g on the sphere is 1/eps^2 over the octant of
// area (pi/2) eps^2 the voxel holds at a corner, so f(P) pi/2 as eps -> 0.
// The faces through P contribute nothing (r - P lies in them), nor does the
// top face; on the other three f and g are smooth, C lying off the voxel.
double DivergenceSide(const TVoxel& v, TSurfacePoint c, TSurfacePoint p) {
    const auto flux = [&](double x, double y, double z, double nx, double ny, double nz) {
        const double f = 1 / std::sqrt((x - c.X) * (x - c.X) + (y - c.Y) * (y - c.Y) + z * z);
        const double rx = x - p.X, ry = y - p.Y;
        const double r2 = rx * rx + ry * ry + z * z;
        return -f * (rx * nx + ry * ny + z * nz) / (r2 * std::sqrt(r2));
    };
    const double farX = p.X == v.XMin ? v.XMax : v.XMin;
    const double farY = p.Y == v.YMin ? v.YMax : v.YMin;
    const double nx = farX > p.X ? 1 : -1, ny = farY > p.Y ? 1 : -1;
    const double xFace =
        RectangleIntegral(v.YMin, v.YMax, v.Top, v.Bottom,
                          [&](double y, double z) { return flux(farX, y, z, nx, 0, 0); });
    const double yFace =
        RectangleIntegral(v.XMin, v.XMax, v.Top, v.Bottom,
                          [&](double x, double z) { return flux(x, farY, z, 0, ny, 0); });
    const double bottom =
        RectangleIntegral(v.XMin, v.XMax, v.YMin, v.YMax,
                          [&](double x, double y) { return flux(x, y, v.Bottom, 0, 0, 1); });
    return xFace + yFace + bottom + kPi / 2 / Apart(c, p);
}

TEST(VoxelSensitivity, MeetsTheDivergenceTheoremWithTheElectrodeAtACorner) {
    const TVoxelCase cases[] = {
        {"a neighbour's voxel", {0, 0.5, 0, 0.5, 0, 0.5}, {1, 0}, {0, 0}},
        {"a wide row", {-0.5, 0, 0, 1, 0, 0.5}, {0, 2}, {0, 0}},
        {"a thin layer", {1, 1.5, 0.5, 1, 0, 0.3}, {3, 0}, {1, 1}},
        {"a deep column", {0, 0.5, 0, 0.5, 0, 2}, {2, 1}, {0, 0}},
        {"a diagonal neighbour", {0, 0.5, 0, 0.5, 0, 0.5}, {1, 1}, {0, 0}},
    };
    for (const TVoxelCase& test : cases) {
        const double volume = 4 * kPi * kPi * VoxelSensitivity(test.Voxel, test.C, test.P);
        const double expected = DivergenceSide(test.Voxel, test.C, test.P);
        EXPECT_NEAR(volume, expected, 1e-12 * std::abs(expected)) << test.What;
    }
}

// Over the whole half-space S_CP sums to 1/(2 pi |C-P|). The density
// expands about the pair's middle in even powers of the half distance, term
// k homogeneous of degree -4 - 2k, so what a box scaled by R about the
// middle leaves out is a/R + b/R^3 + c/R^5 ...: the sums rise towards the
// limit, and eliminating the first three terms from R, 2R, 4R and 8R
// reaches it.
TEST(VoxelSensitivity, SumsOverGrowingBoxesRiseToThePolePoleResistance) {
    struct TPair {
        TSurfacePoint C, P;
    };
    for (const TPair pair : {TPair{{0, 0}, {1, 0}}, TPair{{0, 0}, {1, 2}}, TPair{{3, 1}, {1, 0}}}) {
        const double mx = 0.5 * (pair.C.X + pair.P.X), my = 0.5 * (pair.C.Y + pair.P.Y);
        const double apart = Apart(pair.C, pair.P);
        const double whole = 1 / (2 * kPi * apart);
        std::vector<double> sums;
        for (double r = 16 * apart; sums.size() < 4; r *= 2) {
            sums.push_back(
                VoxelSensitivity({mx - r, mx + r, my - r, my + r, 0, r}, pair.C, pair.P));
            EXPECT_LT(sums.back(), whole);
            if (sums.size() > 1) {
                EXPECT_GT(sums.back(), sums[sums.size() - 2]);
            }
        }
        for (const double factor : {2.0, 8.0, 32.0}) {
            for (size_t i = 0; i + 1 < sums.size(); ++i)
                sums[i] = (factor * sums[i + 1] - sums[i]) / (factor - 1);
            sums.pop_back();
        }
        EXPECT_NEAR(sums[0], whole, 1e-12 * whole);
    }
}

// Inside the sphere on CP as diameter the current and potential fields
// oppose: a voxel there lowers the resistance, one beyond P raises it.
TEST(VoxelSensitivity, IsNegativeBetweenTheElectrodesAndPositiveBeyond) {
    EXPECT_LT(VoxelSensitivity({1, 2, -0.25, 0.25, 0, 0.5}, {0, 0}, {3, 0}), 0);
    EXPECT_GT(VoxelSensitivity({3, 3.5, 0, 0.5, 0, 0.5}, {0, 0}, {3, 0}), 0);
}

// Voxels that tile a box add up to the box, whether or not they touch an
// electrode.
TEST(VoxelSensitivity, AddsUpOverVoxelsThatTileABox) {
    const TSurfacePoint c{0, 0}, p{1, 1};
    const double whole = VoxelSensitivity({-1, 2, -0.5, 1.5, 0, 1}, c, p);
    double parts = 0;
    for (double x = -1; x < 2; x += 0.5)
        for (double y = -0.5; y < 1.5; y += 0.5)
            for (double z = 0; z < 1; z += 0.5)
                parts += VoxelSensitivity({x, x + 0.5, y, y + 0.5, z, z + 0.5}, c, p);
    EXPECT_NEAR(parts, whole, 1e-12 * std::abs(whole));
}

// Every voxel of a grid, for pairs along a line, across lines, diagonal and
// far apart, stays within the design's 1e-9 of its row's largest value of a
// reference integrated with rules a thousand times finer on a 2 x 2 x 2 cut;
// in fact far closer.
TEST(VoxelSensitivity, EveryVoxelOfAGridAgreesWithAFinerRule) {
    struct TPairCase {
        int Lines, Electrodes;
        double LineSpacing;
        TSurfacePoint C, P;
    };
    const TPairCase cases[] = {
        {4, 4, 1, {0, 0}, {1, 0}},     {4, 4, 1, {1, 0}, {1, 1}},   {4, 4, 1, {0, 0}, {3, 3}},
        {3, 5, 1.5, {1, 0}, {2, 1.5}}, {3, 5, 1.5, {4, 3}, {0, 0}},
    };
    for (const TPairCase& test : cases) {
        const TVoxelGrid grid = MakeVoxelGrid(test.Lines, test.Electrodes, test.LineSpacing);
        std::vector<double> values, references;
        for (int j = 0; j < grid.Cells(); ++j) {
            values.push_back(VoxelSensitivity(grid.Cell(j), test.C, test.P));
            references.push_back(VoxelSensitivity(grid.Cell(j), test.C, test.P, {1e-15, 2}));
        }
        double largest = 0;
        for (const double value : references)
            largest = std::max(largest, std::abs(value));
        for (int j = 0; j < grid.Cells(); ++j)
            EXPECT_NEAR(values[j], references[j], 1e-12 * largest) << "cell " << j;
    }
}

} // namespace
