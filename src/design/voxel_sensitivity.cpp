#include "design/voxel_sensitivity.h"

#include "design/gauss_legendre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

struct TPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// ((r-C).(r-P)) / (|r-C|^3 |r-P|^3), written alike in C and P so that
// swapping them gives the very same bits.
double Density(const TPoint& r, TSurfacePoint c, TSurfacePoint p) {
    const double cx = r.X - c.X, cy = r.Y - c.Y;
    const double px = r.X - p.X, py = r.Y - p.Y;
    const double z2 = r.Z * r.Z;
    const double c2 = cx * cx + cy * cy + z2;
    const double p2 = px * px + py * py + z2;
    const double product = c2 * p2;
    return (cx * px + cy * py + z2) / (product * std::sqrt(product));
}

double Distance(const TVoxel& voxel, TSurfacePoint e) {
    const double dx = std::max({voxel.XMin - e.X, 0.0, e.X - voxel.XMax});
    const double dy = std::max({voxel.YMin - e.Y, 0.0, e.Y - voxel.YMax});
    return std::sqrt(dx * dx + dy * dy + voxel.Top * voxel.Top);
}

bool IsCorner(const TVoxel& voxel, TSurfacePoint e) {
    return voxel.Top == 0 && (e.X == voxel.XMin || e.X == voxel.XMax) &&
           (e.Y == voxel.YMin || e.Y == voxel.YMax);
}

bool OnTop(const TVoxel& voxel, TSurfacePoint e) {
    return voxel.Top == 0 && voxel.XMin <= e.X && e.X <= voxel.XMax && voxel.YMin <= e.Y &&
           e.Y <= voxel.YMax;
}

enum class EAxis { X, Y, Z };

double& Low(TVoxel& voxel, EAxis axis) {
    return axis == EAxis::X ? voxel.XMin : axis == EAxis::Y ? voxel.YMin : voxel.Top;
}

double& High(TVoxel& voxel, EAxis axis) {
    return axis == EAxis::X ? voxel.XMax : axis == EAxis::Y ? voxel.YMax : voxel.Bottom;
}

std::array<TVoxel, 2> Cut(TVoxel voxel, EAxis axis, double at) {
    TVoxel upper = voxel;
    High(voxel, axis) = at;
    Low(upper, axis) = at;
    return {voxel, upper};
}

std::array<double, 3> Sides(const TVoxel& voxel) {
    return {voxel.XMax - voxel.XMin, voxel.YMax - voxel.YMin, voxel.Bottom - voxel.Top};
}

EAxis LongestAxis(const TVoxel& voxel) {
    const std::array<double, 3> sides = Sides(voxel);
    const auto longest = std::max_element(sides.begin(), sides.end()) - sides.begin();
    return static_cast<EAxis>(longest);
}

class TVoxelIntegrator {
public:
    TVoxelIntegrator(TSurfacePoint c, TSurfacePoint p, double tolerance)
        : C(c), P(p), Tolerance(tolerance) {}

    // The integral of the density over the voxel.
    double Integral(const TVoxel& voxel) const {
        for (const TSurfacePoint e : {C, P})
            if (OnTop(voxel, e)) {
                if (voxel.XMin < e.X && e.X < voxel.XMax) return Halves(voxel, EAxis::X, e.X);
                if (voxel.YMin < e.Y && e.Y < voxel.YMax) return Halves(voxel, EAxis::Y, e.Y);
            }
        const bool atC = IsCorner(voxel, C);
        const bool atP = IsCorner(voxel, P);
        if (atC && atP) return Halves(voxel, C.X != P.X ? EAxis::X : EAxis::Y);
        if (atC || atP) return Corner(voxel, atC ? C : P, atC ? P : C);
        return Regular(voxel);
    }

private:
    TSurfacePoint C;
    TSurfacePoint P;
    double Tolerance;

    double Halves(const TVoxel& voxel, EAxis axis, double at) const {
        const std::array<TVoxel, 2> halves = Cut(voxel, axis, at);
        return Integral(halves[0]) + Integral(halves[1]);
    }

    double Halves(TVoxel voxel, EAxis axis) const {
        return Halves(voxel, axis, 0.5 * (Low(voxel, axis) + High(voxel, axis)));
    }

    // Tensor Gauss rule, its orders sized by the distance to the nearer
    // electrode; voxels closer than half their size are cut first.
    double Regular(const TVoxel& voxel) const {
        const double distance = std::min(Distance(voxel, C), Distance(voxel, P));
        const std::array<double, 3> sides = Sides(voxel);
        if (2 * distance < *std::max_element(sides.begin(), sides.end()))
            return Halves(voxel, LongestAxis(voxel));
        const TGaussRule& xRule = GaussLegendre(GaussOrderFor(distance, sides[0], Tolerance));
        const TGaussRule& yRule = GaussLegendre(GaussOrderFor(distance, sides[1], Tolerance));
        const TGaussRule& zRule = GaussLegendre(GaussOrderFor(distance, sides[2], Tolerance));
        double sum = 0;
        for (size_t a = 0; a < zRule.Nodes.size(); ++a)
            for (size_t b = 0; b < yRule.Nodes.size(); ++b) {
                TPoint r{0, voxel.YMin + sides[1] * yRule.Nodes[b],
                         voxel.Top + sides[2] * zRule.Nodes[a]};
                double line = 0;
                for (size_t i = 0; i < xRule.Nodes.size(); ++i) {
                    r.X = voxel.XMin + sides[0] * xRule.Nodes[i];
                    line += xRule.Weights[i] * Density(r, C, P);
                }
                sum += zRule.Weights[a] * yRule.Weights[b] * line;
            }
        return sum * sides[0] * sides[1] * sides[2];
    }

    // The electrode `e` is at a top corner of the voxel. The cube of side s
    // at that corner, small enough to stay clear of the other electrode, is
    // integrated by CornerCube; the rest of the voxel, three boxes that no
    // longer touch e, by the rules above.
    double Corner(const TVoxel& voxel, TSurfacePoint e, TSurfacePoint other) const {
        const std::array<double, 3> sides = Sides(voxel);
        const double apart = std::hypot(other.X - e.X, other.Y - e.Y);
        const double s = std::min({sides[0], sides[1], sides[2], kCubePerDistance * apart});
        double sum =
            CornerCube(e, other, s, voxel.XMin == e.X ? 1 : -1, voxel.YMin == e.Y ? 1 : -1);
        const std::array<double, 3> corner{e.X, e.Y, 0};
        TVoxel rest = voxel;
        for (const EAxis axis : {EAxis::X, EAxis::Y, EAxis::Z}) {
            const int index = static_cast<int>(axis);
            if (s == sides[index]) continue;
            // The slab beyond the cube along this axis; what is left is a
            // column over the cube, cut next along the following axis.
            const bool fromLow = Low(rest, axis) == corner[index];
            const double at = fromLow ? Low(rest, axis) + s : High(rest, axis) - s;
            const std::array<TVoxel, 2> parts = Cut(rest, axis, at);
            sum += Integral(parts[fromLow ? 1 : 0]);
            rest = parts[fromLow ? 0 : 1];
        }
        return sum;
    }

    // The cube [0, s]^3 at the electrode, x and y pointing into the voxel by
    // the signs given, is three pyramids with apex at the electrode, one on
    // each far face (Duffy): a point is t s (1, u, v) and its volume element
    // s^3 t^2 dt du dv cancels the density's 1/distance^2. What is left is
    // analytic in t, u and v: plain Gauss rules.
    double CornerCube(TSurfacePoint e, TSurfacePoint other, double s, int xSign, int ySign) const {
        const double clearance = std::hypot(other.X - e.X, other.Y - e.Y) - std::sqrt(2.0) * s;
        const TGaussRule& tRule =
            GaussLegendre(GaussOrderFor(clearance, std::sqrt(3.0) * s, Tolerance));
        const TGaussRule& faceRule =
            GaussLegendre(std::max(GaussOrderFor(1, 1, Tolerance),
                                   GaussOrderFor(clearance, std::sqrt(2.0) * s, Tolerance)));
        double sum = 0;
        for (size_t i = 0; i < tRule.Nodes.size(); ++i) {
            const double ts = tRule.Nodes[i] * s;
            double face = 0;
            for (size_t a = 0; a < faceRule.Nodes.size(); ++a)
                for (size_t b = 0; b < faceRule.Nodes.size(); ++b) {
                    const double u = ts * faceRule.Nodes[a];
                    const double v = ts * faceRule.Nodes[b];
                    const double w = faceRule.Weights[a] * faceRule.Weights[b];
                    face += w * (Density({e.X + xSign * ts, e.Y + ySign * u, v}, C, P) +
                                 Density({e.X + xSign * u, e.Y + ySign * ts, v}, C, P) +
                                 Density({e.X + xSign * u, e.Y + ySign * v, ts}, C, P));
                }
            sum += tRule.Weights[i] * tRule.Nodes[i] * tRule.Nodes[i] * face;
        }
        return sum * s * s * s;
    }

    // The corner cube's side, as a share of the distance between the
    // electrodes: the other one then stays 2.5 sides from it.
    static constexpr double kCubePerDistance = 0.25;
};

} // namespace

double VoxelSensitivity(const TVoxel& voxel, TSurfacePoint c, TSurfacePoint p,
                        const TVoxelRule& rule) {
    const TVoxelIntegrator integrator(c, p, rule.Tolerance);
    const std::array<double, 3> sides = Sides(voxel);
    const int n = rule.Split;
    double sum = 0;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int i = 0; i < n; ++i) {
                // Neighbours compute their shared face alike and the outer
                // faces are the voxel's own: the parts tile it exactly.
                const auto at = [n](double low, double high, double side, int k) {
                    return k == n ? high : k == 0 ? low : low + k * side / n;
                };
                const TVoxel part{at(voxel.XMin, voxel.XMax, sides[0], i),
                                  at(voxel.XMin, voxel.XMax, sides[0], i + 1),
                                  at(voxel.YMin, voxel.YMax, sides[1], b),
                                  at(voxel.YMin, voxel.YMax, sides[1], b + 1),
                                  at(voxel.Top, voxel.Bottom, sides[2], a),
                                  at(voxel.Top, voxel.Bottom, sides[2], a + 1)};
                sum += integrator.Integral(part);
            }
    return sum / (4 * std::numbers::pi * std::numbers::pi);
}
