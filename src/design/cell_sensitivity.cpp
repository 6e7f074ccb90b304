#include "design/cell_sensitivity.h"

#include "design/gauss_legendre.h"
#include "design/strike_kernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct TPoint {
    double X = 0;
    double Z = 0;
};

double DistanceToElectrode(const TCell& cell, double e) {
    return std::hypot(std::max({cell.Left - e, 0.0, e - cell.Right}), cell.Top);
}

bool HasCorner(const TCell& cell, double e) {
    return cell.Top == 0 && (cell.Left == e || cell.Right == e);
}

TCell LeftHalf(TCell cell, double x) {
    cell.Right = x;
    return cell;
}

TCell RightHalf(TCell cell, double x) {
    cell.Left = x;
    return cell;
}

TCell UpperHalf(TCell cell, double z) {
    cell.Bottom = z;
    return cell;
}

TCell LowerHalf(TCell cell, double z) {
    cell.Top = z;
    return cell;
}

// Ratio of the two sides of a cell in which a corner rule is still accurate.
constexpr double kMaxCornerAspect = 2;
// Towards a singular corner the radial pieces shrink by this factor; the
// Bernstein ellipse of a piece then reaches t = 0 at rho = 3.
constexpr double kGrading = 0.25;
constexpr double kPieceRho = 3;

// The Gauss order of the radial piece [kGrading x outer, outer]. Its t log t
// part is about `outer` small and its error weighs `outer` again, so each
// piece nearer the corner needs fewer orders; 0 once even that product is
// below the tolerance: the last piece, down to t = 0, where the integrand is
// a constant in t to that tolerance.
int PieceOrder(double outer, double tolerance) {
    const double digits = std::log(1 / tolerance) + 2 * std::log(outer);
    return digits <= 0 ? 0 : static_cast<int>(std::ceil(digits / (2 * std::log(kPieceRho)))) + 1;
}

class TCellIntegrator {
public:
    TCellIntegrator(double c, double p, double tolerance) : C(c), P(p), Tolerance(tolerance) {}

    // The integral of the strike kernel over the cell.
    double Integral(const TCell& cell) const {
        for (const double e : {C, P})
            if (cell.Top == 0 && cell.Left < e && e < cell.Right)
                return Integral(LeftHalf(cell, e)) + Integral(RightHalf(cell, e));
        const bool atC = HasCorner(cell, C);
        const bool atP = HasCorner(cell, P);
        if (atC && atP) return SplitWidth(cell);
        if (atC || atP) return Corner(cell, atC ? C : P, atC ? P : C);
        return Regular(cell);
    }

private:
    double C;
    double P;
    double Tolerance;

    double SplitWidth(const TCell& cell) const {
        const double middle = 0.5 * (cell.Left + cell.Right);
        return Integral(LeftHalf(cell, middle)) + Integral(RightHalf(cell, middle));
    }

    double SplitDepth(const TCell& cell) const {
        const double middle = 0.5 * (cell.Top + cell.Bottom);
        return Integral(UpperHalf(cell, middle)) + Integral(LowerHalf(cell, middle));
    }

    double SplitLonger(const TCell& cell) const {
        return cell.Right - cell.Left >= cell.Bottom - cell.Top ? SplitWidth(cell)
                                                                : SplitDepth(cell);
    }

    // Tensor Gauss rule, its orders sized by the distance to the nearer
    // electrode; cells closer than half their size are cut first.
    double Regular(const TCell& cell) const {
        const double distance =
            std::min(DistanceToElectrode(cell, C), DistanceToElectrode(cell, P));
        const double width = cell.Right - cell.Left;
        const double height = cell.Bottom - cell.Top;
        if (2 * distance < std::max(width, height)) return SplitLonger(cell);
        const TGaussRule& xRule = GaussLegendre(GaussOrderFor(distance, width, Tolerance));
        const TGaussRule& zRule = GaussLegendre(GaussOrderFor(distance, height, Tolerance));
        double sum = 0;
        for (size_t a = 0; a < zRule.Nodes.size(); ++a) {
            const double z = cell.Top + height * zRule.Nodes[a];
            double row = 0;
            for (size_t b = 0; b < xRule.Nodes.size(); ++b)
                row += xRule.Weights[b] * StrikeKernel(cell.Left + width * xRule.Nodes[b], z, C, P);
            sum += zRule.Weights[a] * row;
        }
        return sum * width * height;
    }

    // The cell has the electrode `e` at a top corner. It is cut into two
    // triangles from that corner, each collapsed onto it (Duffy): a point
    // is O + t (Q(s) - O), Q(s) running along the far edge, and the area
    // element t ds dt cancels the kernel's 1/distance. What is left is smooth
    // in s and, in t, a constant plus t log t terms, which Gauss rules on
    // pieces shrinking geometrically towards t = 0 integrate exactly enough.
    double Corner(const TCell& cell, double e, double other) const {
        const double width = cell.Right - cell.Left;
        const double height = cell.Bottom - cell.Top;
        const double size = std::max(width, height);
        if (2 * DistanceToElectrode(cell, other) < size ||
            size > kMaxCornerAspect * std::min(width, height))
            return SplitLonger(cell);
        const double far = cell.Left == e ? cell.Right : cell.Left;
        const TPoint corner{e, 0};
        const TPoint across{far, 0};
        const TPoint diagonal{far, cell.Bottom};
        const TPoint below{e, cell.Bottom};
        const int otherOrder = GaussOrderFor(DistanceToElectrode(cell, other), size, Tolerance);
        // Along the far edge the distance to the corner vanishes at complex s
        // a side ratio away from the edge.
        const int firstOrder = std::max(otherOrder, GaussOrderFor(width, height, Tolerance));
        const int secondOrder = std::max(otherOrder, GaussOrderFor(height, width, Tolerance));
        return Triangle(corner, across, diagonal, firstOrder) +
               Triangle(corner, diagonal, below, secondOrder);
    }

    double Triangle(TPoint o, TPoint a, TPoint b, int edgeOrder) const {
        const TGaussRule& sRule = GaussLegendre(edgeOrder);
        double sum = 0;
        for (double outer = 1; outer > 0;) {
            const int order = PieceOrder(outer, Tolerance);
            const double inner = order == 0 ? 0 : outer * kGrading;
            const TGaussRule& tRule = GaussLegendre(std::max(order, 2));
            for (size_t i = 0; i < tRule.Nodes.size(); ++i) {
                const double t = inner + (outer - inner) * tRule.Nodes[i];
                double edge = 0;
                for (size_t k = 0; k < sRule.Nodes.size(); ++k) {
                    const double s = sRule.Nodes[k];
                    const double x = o.X + t * (a.X - o.X + s * (b.X - a.X));
                    const double z = o.Z + t * (a.Z - o.Z + s * (b.Z - a.Z));
                    edge += sRule.Weights[k] * StrikeKernel(x, z, C, P);
                }
                sum += tRule.Weights[i] * (outer - inner) * t * edge;
            }
            outer = inner;
        }
        return sum * std::abs((a.X - o.X) * (b.Z - o.Z) - (a.Z - o.Z) * (b.X - o.X));
    }
};

} // namespace

double CellSensitivity(const TCell& cell, double c, double p, const TCellRule& rule) {
    const TCellIntegrator integrator(c, p, rule.Tolerance);
    const double width = (cell.Right - cell.Left) / rule.Split;
    const double height = (cell.Bottom - cell.Top) / rule.Split;
    double sum = 0;
    for (int a = 0; a < rule.Split; ++a)
        for (int b = 0; b < rule.Split; ++b) {
            // Neighbours compute their shared edge alike and the outer edges
            // are the cell's own: the parts tile it exactly.
            const TCell part{cell.Left + b * width,
                             b + 1 == rule.Split ? cell.Right : cell.Left + (b + 1) * width,
                             cell.Top + a * height,
                             a + 1 == rule.Split ? cell.Bottom : cell.Top + (a + 1) * height};
            sum += integrator.Integral(part);
        }
    return sum / (4 * std::numbers::pi * std::numbers::pi);
}
