#include "depth_bands.h"

#include "common/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A scale that stays readable in grey and to the colour-blind, from the
// shallow end.
constexpr std::array<TChartColour, kMaxDepthBands> kDepthColours{{
    {253, 231, 37},
    {160, 218, 57},
    {74, 193, 109},
    {31, 161, 135},
    {39, 127, 142},
    {54, 92, 141},
    {70, 50, 126},
    {68, 1, 84},
}};

// Within a hair of a band's edge counts as on it: depths are floats.
constexpr double kEdgeSlack = 1e-9;
// No band is narrower than a centimetre, even for depths all alike.
constexpr double kNarrowestBand = 0.01;

int BandsNeeded(double from, double deepest, double width) {
    return static_cast<int>(std::floor((deepest - from) / width + kEdgeSlack)) + 1;
}

double BandStart(double shallowest, double width) {
    return std::floor(shallowest / width + kEdgeSlack) * width;
}

// The narrowest readable width that covers the depths in at most the
// bands there are colours for.
double BandWidth(double shallowest, double deepest) {
    const double span = std::max(deepest - shallowest, kNarrowestBand);
    double power =
        std::max(kNarrowestBand, std::pow(10.0, std::floor(std::log10(span / kMaxDepthBands))));
    for (;; power *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (BandsNeeded(BandStart(shallowest, factor * power), deepest, factor * power) <=
                kMaxDepthBands)
                return factor * power;
}

// Spread over the whole scale whatever the number of bands.
TChartColour BandColour(int band, int bands) {
    if (bands < 2) return kDepthColours[0];
    return kDepthColours[static_cast<std::size_t>(
        std::lround(band * double(kMaxDepthBands - 1) / (bands - 1)))];
}

} // namespace

std::vector<TDepthBand> DepthBandsOf(const std::vector<double>& depths) {
    if (depths.empty()) return {};
    const auto [shallowest, deepest] = std::minmax_element(depths.begin(), depths.end());
    const double width = BandWidth(*shallowest, *deepest);
    const double start = BandStart(*shallowest, width);
    const int count = BandsNeeded(start, *deepest, width);
    std::vector<TDepthBand> bands;
    for (int band = 0; band < count; ++band)
        bands.push_back(
            {start + band * width, start + (band + 1) * width, BandColour(band, count)});
    return bands;
}

int BandOf(const std::vector<TDepthBand>& bands, double depth) {
    int band = 0;
    while (band + 1 < static_cast<int>(bands.size()) && depth >= bands[band + 1].From - kEdgeSlack)
        ++band;
    return band;
}

std::string DepthBandText(const TDepthBand& band) {
    return ComputedDecimal(band.From) + " to " + ComputedDecimal(band.To) + " m";
}
