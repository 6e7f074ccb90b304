#include "design/plane_candidates.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace {

// Geometric factors are 2 pi over a sum of inverse distances: two that differ
// only by rounding are equal, and the default limit is such a value.
constexpr double kSameFactor = 1e-12;

double InverseDistance(const TPlanePoint& a, const TPlanePoint& b) {
    return 1.0 / std::hypot(a.X - b.X, a.Y - b.Y);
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
    const double terms[] = {InverseDistance(a, m), InverseDistance(a, n), InverseDistance(b, m),
                            InverseDistance(b, n)};
    TPlaneFactor factor;
    // Grouped so that exchanging the pairs (which exchanges AN and BM) or
    // mirroring the grid gives the very same value: equal gains then tie.
    factor.G = (terms[0] + terms[3]) - (terms[1] + terms[2]);
    factor.Zero = std::abs(factor.G) <= kSameFactor * *std::max_element(terms, terms + 4);
    return factor;
}

TPlaneFactor PlaneFactor(const std::vector<TPlanePoint>& electrodes, const TDesignQuadripole& q) {
    return PlaneFactor({electrodes[q.A], electrodes[q.B], electrodes[q.M], electrodes[q.N]});
}

std::vector<TDesignQuadripole> PlaneCandidates(const std::vector<TPlanePoint>& electrodes,
                                               double kmax) {
    std::vector<TDesignQuadripole> out;
    const double limit = kmax * (1 + kSameFactor);
    const int count = static_cast<int>(electrodes.size());
    for (int e1 = 0; e1 < count; ++e1)
        for (int e2 = e1 + 1; e2 < count; ++e2)
            for (int e3 = e2 + 1; e3 < count; ++e3)
                for (int e4 = e3 + 1; e4 < count; ++e4) {
                    const TDesignQuadripole partitions[3] = {
                        {e1, e2, e3, e4}, {e1, e3, e2, e4}, {e1, e4, e2, e3}};
                    for (const TDesignQuadripole& q : partitions) {
                        const TPlaneFactor factor = PlaneFactor(electrodes, q);
                        if (!factor.Zero && std::abs(factor.K()) <= limit) out.push_back(q);
                    }
                }
    std::sort(out.begin(), out.end(), [](const TDesignQuadripole& l, const TDesignQuadripole& r) {
        return std::tie(l.A, l.B, l.M, l.N) < std::tie(r.A, r.B, r.M, r.N);
    });
    return out;
}
