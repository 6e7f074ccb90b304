#include "design/candidates.h"

namespace {
// Geometric factors are 2 pi over a sum of unit fractions: two that differ
// only by rounding are equal, and the default limit is such a value.
constexpr double kSameFactor = 1e-12;
} // namespace

std::vector<TDesignQuadripole> Candidates(int electrodes, double kmax) {
    std::vector<TDesignQuadripole> out;
    const double limit = kmax * (1 + kSameFactor);
    for (int e1 = 0; e1 < electrodes; ++e1)
        for (int e2 = e1 + 1; e2 < electrodes; ++e2)
            for (int e3 = e2 + 1; e3 < electrodes; ++e3)
                for (int e4 = e3 + 1; e4 < electrodes; ++e4) {
                    const TDesignQuadripole partitions[3] = {
                        {e1, e2, e3, e4}, {e1, e3, e2, e4}, {e1, e4, e2, e3}};
                    for (const TDesignQuadripole& q : partitions)
                        if (std::abs(GeometricFactor(q)) <= limit) out.push_back(q);
                }
    // The partitions of one four are emitted by current pair, which is the
    // (A, B, M, N) order only within a first electrode: sort to be sure.
    std::sort(out.begin(), out.end(), [](const TDesignQuadripole& l, const TDesignQuadripole& r) {
        return std::tie(l.A, l.B, l.M, l.N) < std::tie(r.A, r.B, r.M, r.N);
    });
    return out;
}

std::vector<TDesignQuadripole> DipoleDipole(int electrodes, int maxN) {
    std::vector<TDesignQuadripole> out;
    for (int n = 1; n <= maxN; ++n)
        for (int i = 0; i + 2 + n < electrodes; ++i)
            out.push_back({i, i + 1, i + 1 + n, i + 2 + n});
    return out;
}
