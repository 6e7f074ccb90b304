#include "median_depth.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The squared horizontal distance of each current-potential pair, in the
// order A M, A N, B M, B N; none where an electrode is remote, at infinite
// distance, so that its pair adds nothing.
struct TPairDistances {
    std::array<std::optional<double>, 4> Squared;
};

std::optional<double> SquaredDistance(const std::optional<TGroundPoint>& c,
                                      const std::optional<TGroundPoint>& p) {
    if (!c || !p) return std::nullopt;
    const double dx = c->X - p->X;
    const double dy = c->Y - p->Y;
    return dx * dx + dy * dy;
}

TPairDistances PairDistancesOf(const TGroundQuadripole& q) {
    return {{SquaredDistance(q.A, q.M), SquaredDistance(q.A, q.N), SquaredDistance(q.B, q.M),
             SquaredDistance(q.B, q.N)}};
}

// 1 / sqrt(4 z^2 + r^2); 0 for a remote pair and for two electrodes on one
// spot at the surface.
double InversePairDistance(const std::optional<double>& squared, double z) {
    if (!squared) return 0.0;
    const double d = std::sqrt(4.0 * z * z + *squared);
    return d > 0.0 ? 1.0 / d : 0.0;
}

double PairSum(const TPairDistances& pairs, double z) {
    return InversePairDistance(pairs.Squared[0], z) - InversePairDistance(pairs.Squared[1], z) -
           InversePairDistance(pairs.Squared[2], z) + InversePairDistance(pairs.Squared[3], z);
}

double ShareAbove(const TPairDistances& pairs, double g, double z) {
    return g == 0.0 ? 0.0 : 1.0 - PairSum(pairs, z) / g;
}

std::optional<TGroundPoint> OnTheXAxis(const std::optional<double>& x) {
    if (!x) return std::nullopt;
    return TGroundPoint{*x, 0.0};
}

TGroundQuadripole OnTheGround(const TSurfaceQuadripole& q) {
    return {OnTheXAxis(q.A), OnTheXAxis(q.B), OnTheXAxis(q.M), OnTheXAxis(q.N)};
}

double MedianDepthOf(const TPairDistances& pairs) {
    const double g = PairSum(pairs, 0.0);
    if (g == 0.0) return 0.0;
    // The share may dip below zero near the surface before it rises, so the
    // first crossing of one half is bracketed on a geometric scan, then
    // bisected.
    double low = 0.0;
    double high = 1e-3;
    while (ShareAbove(pairs, g, high) < 0.5) {
        low = high;
        high *= 1.25;
        if (high > 1e9) return 0.0;
    }
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = 0.5 * (low + high);
        (ShareAbove(pairs, g, middle) < 0.5 ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

} // namespace

double SensitivityAbove(const TGroundQuadripole& q, double z) {
    const TPairDistances pairs = PairDistancesOf(q);
    return ShareAbove(pairs, PairSum(pairs, 0.0), z);
}

double SensitivityAbove(const TSurfaceQuadripole& q, double z) {
    return SensitivityAbove(OnTheGround(q), z);
}

double MedianDepth(const TGroundQuadripole& q) {
    return MedianDepthOf(PairDistancesOf(q));
}

double MedianDepth(const TSurfaceQuadripole& q) {
    return MedianDepth(OnTheGround(q));
}

std::size_t TMedianDepths::THash::operator()(const TShape& shape) const {
    std::size_t hash = 0;
    for (double squared : shape)
        hash = hash * 1000003u ^ std::hash<uint64_t>{}(std::bit_cast<uint64_t>(squared));
    return hash;
}

double TMedianDepths::operator()(const TGroundQuadripole& q) {
    const TPairDistances pairs = PairDistancesOf(q);
    TShape shape;
    for (std::size_t i = 0; i < shape.size(); ++i)
        shape[i] = pairs.Squared[i].value_or(-1.0);
    const auto [at, added] = known_.try_emplace(shape, 0.0);
    if (added) at->second = MedianDepthOf(pairs);
    return at->second;
}
