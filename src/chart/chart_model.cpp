#include "chart_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

TChartColour ColourOfCode(int colourCode) {
    switch (colourCode) {
    case 0:
        return kLime;
    case 1:
        return kYellow;
    case 2:
        return kBlue;
    case 3:
        return kFuchsia;
    default:
        return kGray;
    }
}

TPointer PointerOfSeries(int seriesNo) {
    switch (seriesNo % 5) {
    case 0:
        return {TPointerStyle::Triangle, 3};
    case 1:
        return {TPointerStyle::Circle, 3};
    case 2:
        return {TPointerStyle::Rectangle, 2};
    case 3:
        return {TPointerStyle::DownTriangle, 3};
    default:
        return {TPointerStyle::Diamond, 3};
    }
}

TChartBounds TChartModel::EmptyBounds() {
    constexpr float big = std::numeric_limits<float>::max();
    return {big, -big, big, -big};
}

// A point on an abscissa its series already holds is red, or white when the
// series' last point is red, so that stacked points stay distinguishable.
TChartColour TChartModel::OverlapColour(const TChartSeries& series, float x,
                                        TChartColour colour) const {
    if (!series.Abscissas.contains(x)) return colour;
    return series.Points.back().Colour == kOverlapRed ? kOverlapWhite : kOverlapRed;
}

void TChartModel::AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                           bool invertDepthAxis) {
    if (seriesNo < 1) throw std::out_of_range("no chart series " + std::to_string(seriesNo));
    if (!std::isfinite(x) || !std::isfinite(y))
        throw std::invalid_argument("chart point off every axis");
    while (static_cast<int>(series_.size()) < seriesNo)
        series_.push_back({PointerOfSeries(static_cast<int>(series_.size()) + 1), {}, {}});
    TChartSeries& series = series_[seriesNo - 1];
    depthAxisInverted_ = invertDepthAxis;
    ++pointCount_;
    const float key = x + 0.0f; // -0 and +0 are the same abscissa
    const TChartColour colour = OverlapColour(series, key, ColourOfCode(colourCode));
    if (std::find(colours_.begin(), colours_.end(), colour) == colours_.end())
        colours_.push_back(colour);
    series.Points.push_back({x, y, colour, label});
    series.Abscissas.insert(key);
    bounds_ = {std::min(bounds_.MinX, x), std::max(bounds_.MaxX, x), std::min(bounds_.MinY, y),
               std::max(bounds_.MaxY, y)};
    title_ = "#" + std::to_string(pointCount_);
}

std::vector<TLegendEntry> TChartModel::Legend() const {
    std::vector<TLegendEntry> shown;
    for (const TLegendEntry& entry : key_.Legend)
        if (std::find(colours_.begin(), colours_.end(), entry.Colour) != colours_.end())
            shown.push_back(entry);
    return shown;
}

void TChartModel::Clear() {
    series_.clear();
    colours_.clear();
    pointCount_ = 0;
    title_.clear();
    bounds_ = EmptyBounds();
}
