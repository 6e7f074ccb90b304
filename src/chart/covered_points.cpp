/*
 * Marks the chart points hidden because a later point with the same pointer style and size lands
 * on exactly the same float coordinates. Series and points are walked from last to first, so the
 * first point to claim a spot is the one painted last, and any earlier point whose insert finds
 * the spot taken is marked covered.
 */
#include "covered_points.h"

#include <bit>
#include <cstdint>
#include <tuple>
#include <unordered_set>

namespace {

// A pointer's style and size and the exact place it is drawn at.
struct TSpot {
    TPointerStyle Style;
    int Size;
    uint32_t X;
    uint32_t Y;
    friend bool operator==(const TSpot&, const TSpot&) = default;
};

struct TSpotHash {
    std::size_t operator()(const TSpot& spot) const {
        const uint64_t place = uint64_t{spot.X} << 32 | spot.Y;
        return std::hash<uint64_t>{}(place) ^
               (static_cast<std::size_t>(spot.Style) * 31u + static_cast<std::size_t>(spot.Size));
    }
};

} // namespace

std::vector<std::vector<bool>> CoveredPoints(const TChartModel& model) {
    const std::vector<TChartSeries>& series = model.Series();
    std::vector<std::vector<bool>> covered(series.size());
    std::unordered_set<TSpot, TSpotHash> painted;
    for (std::size_t s = series.size(); s-- > 0;) {
        const TChartSeries& one = series[s];
        covered[s].assign(one.Points.size(), false);
        for (std::size_t p = one.Points.size(); p-- > 0;) {
            const TChartPoint& point = one.Points[p];
            // Adding 0.0f turns -0.0f into +0.0f, so the two zeros, which compare equal as floats,
            // give the same bits and so the same spot.
            const TSpot spot{one.Pointer.Style, one.Pointer.Size,
                             std::bit_cast<uint32_t>(point.X + 0.0f),
                             std::bit_cast<uint32_t>(point.Y + 0.0f)};
            covered[s][p] = !painted.insert(spot).second;
        }
    }
    return covered;
}
