#pragma once

#include "chart_model.h"

#include <string>
#include <vector>

// The plan view colours each reading by the band its median depth falls in:
// bands of one readable width (1, 2 or 5 times a power of ten), from a
// multiple of it at or above the surface to the deepest reading, shallow in
// yellow to deep in purple.
struct TDepthBand {
    double From; // metres, within the band
    double To;   // metres, the next band's From
    TChartColour Colour;
};

inline constexpr int kMaxDepthBands = 8;

// At most kMaxDepthBands bands, the narrowest that cover the depths; none
// when there is no depth.
std::vector<TDepthBand> DepthBandsOf(const std::vector<double>& depths);

// The index of the band the depth falls in, clamped to the bands.
int BandOf(const std::vector<TDepthBand>& bands, double depth);

// "0.5 to 1 m".
std::string DepthBandText(const TDepthBand& band);
