#include "design/plane_candidates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Geometric factors are 2 pi over a sum of inverse distances: two that differ
// only by rounding are equal, and the default limit is such a value.
constexpr double kSameFactor = 1e-12;

double InverseDistance(const TPlanePoint& a, const TPlanePoint& b) {
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return 1.0 / std::sqrt(dx * dx + dy * dy);
}

// From the inverse distances AM, AN, BM, BN.
TPlaneFactor PlaneFactorOf(const std::array<double, 4>& terms) {
    TPlaneFactor factor;
    // Grouped so that exchanging the pairs (which exchanges AN and BM) or
    // mirroring the grid gives the very same value: equal gains then tie.
    factor.G = (terms[0] + terms[3]) - (terms[1] + terms[2]);
    factor.Zero = std::abs(factor.G) <= kSameFactor * *std::ranges::max_element(terms);
    return factor;
}

} // namespace

std::vector<TPlanePoint> GridElectrodes(int lines, int perLine, double lineSpacing) {
    std::vector<TPlanePoint> electrodes;
    for (int iy = 0; iy < lines; ++iy)
        for (int ix = 0; ix < perLine; ++ix)
            electrodes.push_back({double(ix), iy * lineSpacing});
    return electrodes;
}

double TPlaneFactor::K() const {
    return 2 * std::numbers::pi / G;
}

TPlaneFactor PlaneFactor(const std::array<TPlanePoint, 4>& abmn) {
    const auto& [a, b, m, n] = abmn;
    return PlaneFactorOf({InverseDistance(a, m), InverseDistance(a, n), InverseDistance(b, m),
                          InverseDistance(b, n)});
}

TPlaneFactor PlaneFactor(const std::vector<TPlanePoint>& electrodes, const TDesignQuadripole& q) {
    return PlaneFactor({electrodes[q.A], electrodes[q.B], electrodes[q.M], electrodes[q.N]});
}

std::vector<TDesignQuadripole> PlaneCandidates(const std::vector<TPlanePoint>& electrodes,
                                               double kmax) {
    const int count = static_cast<int>(electrodes.size());
    std::vector<double> inverse(static_cast<size_t>(count) * count);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            inverse[static_cast<size_t>(i) * count + j] =
                i == j ? 0 : InverseDistance(electrodes[i], electrodes[j]);
    const auto at = [&](int i, int j) { return inverse[static_cast<size_t>(i) * count + j]; };
    std::vector<TDesignQuadripole> out;
    const double limit = kmax * (1 + kSameFactor);
    // A is the lowest of the four, so this runs in (A, B, M, N) order.
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            for (int m = a + 1; m < count; ++m) {
                if (m == b) continue;
                for (int n = m + 1; n < count; ++n) {
                    if (n == b) continue;
                    const TPlaneFactor factor =
                        PlaneFactorOf({at(a, m), at(a, n), at(b, m), at(b, n)});
                    if (!factor.Zero && std::abs(factor.K()) <= limit) out.push_back({a, b, m, n});
                }
            }
    return out;
}
