/*
 * Keeps the chart's series, points, seen colours, bounds and title, and maps colour codes and
 * series numbers to marker looks. Both AddPoint and AddMark first reject non-finite coordinates
 * and bad series numbers in SeriesFor, which creates missing series. Add then records the colour
 * and widens the bounds before storing the point. Only AddPoint recolours stacked points, counts
 * the point, retitles the chart and sets the depth axis direction. Clear drops points, colours and
 * bounds but keeps the key.
 */
#include "chart_model.h"

#include <algorithm>
#include <bit>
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
    // The shape cycles on the number modulo 5: series 1 gets the circle and series 5 the triangle.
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

// Where a point stacks on the earlier ones: its abscissa, or its place on
// the ground. -0 and +0 are the same.
uint64_t TChartModel::PlaceOf(float x, float y) const {
    // Adding 0.0f turns -0 into +0, so both share one bit pattern. Off the plane the low half is
    // 0, so points at x=1, y=5 and x=1, y=7 share a place on a section but not on the ground.
    const uint64_t across = key_.Plane ? std::bit_cast<uint32_t>(y + 0.0f) : 0;
    return (uint64_t{std::bit_cast<uint32_t>(x + 0.0f)} << 32) | across;
}

// A point on a place its series already holds is red, or white when the
// series' last point is red, so that stacked points stay distinguishable.
TChartColour TChartModel::OverlapColour(const TChartSeries& series, uint64_t place,
                                        TChartColour colour) const {
    if (!series.Places.contains(place)) return colour;
    // Points is not empty here, because a place enters Places only after a point is added. Three
    // points on one place come out as the given colour, then red, then white.
    return series.Points.back().Colour == kOverlapRed ? kOverlapWhite : kOverlapRed;
}

// Checks the point before anything changes.
TChartSeries& TChartModel::SeriesFor(int seriesNo, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        throw std::invalid_argument("chart point off every axis");
    return SeriesNumbered(seriesNo);
}

TChartSeries& TChartModel::SeriesNumbered(int seriesNo) {
    if (seriesNo < 1) throw std::out_of_range("no chart series " + std::to_string(seriesNo));
    // Series are created up to the requested number, so asking for series 3 first also makes
    // series 1 and 2. Each is empty and has the pointer of its own number.
    while (static_cast<int>(series_.size()) < seriesNo)
        series_.push_back({PointerOfSeries(static_cast<int>(series_.size()) + 1), {}, {}});
    return series_[seriesNo - 1];
}

void TChartModel::Add(TChartSeries& series, TChartPoint point) {
    if (std::find(colours_.begin(), colours_.end(), point.Colour) == colours_.end())
        colours_.push_back(point.Colour);
    // Starting from EmptyBounds (max and -max), the first point sets all four limits to its own
    // coordinates.
    bounds_ = {std::min(bounds_.MinX, point.X), std::max(bounds_.MaxX, point.X),
               std::min(bounds_.MinY, point.Y), std::max(bounds_.MaxY, point.Y)};
    series.Points.push_back(std::move(point));
}

void TChartModel::AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                           bool invertDepthAxis) {
    AddPoint(seriesNo, ColourOfCode(colourCode), x, y, label, invertDepthAxis);
}

void TChartModel::AddPoint(int seriesNo, TChartColour colour, float x, float y,
                           const std::string& label, bool invertDepthAxis) {
    TChartSeries& series = SeriesFor(seriesNo, x, y);
    const uint64_t place = PlaceOf(x, y);
    if (key_.MarkOverlaps) colour = OverlapColour(series, place, colour);
    Add(series, {x, y, colour, label});
    // The place is recorded after the colour is chosen, so a point never counts as overlapping
    // itself.
    if (key_.MarkOverlaps) series.Places.insert(place);
    // The last added point decides the depth axis direction for the whole chart.
    depthAxisInverted_ = invertDepthAxis;
    ++pointCount_;
    title_ = "#" + std::to_string(pointCount_);
}

void TChartModel::AddMark(int seriesNo, TChartColour colour, float x, float y,
                          const std::string& label) {
    Add(SeriesFor(seriesNo, x, y), {x, y, colour, label});
}

void TChartModel::SetPointer(int seriesNo, TPointer pointer) {
    SeriesNumbered(seriesNo).Pointer = pointer;
}

std::vector<TLegendEntry> TChartModel::Legend() const {
    std::vector<TLegendEntry> shown;
    for (const TLegendEntry& entry : key_.Legend)
        if (std::find(colours_.begin(), colours_.end(), entry.Colour) != colours_.end())
            shown.push_back(entry);
    for (const std::string& note : key_.Notes)
        shown.push_back({{0, 0, 0}, note, false});
    return shown;
}

TChartBounds TChartModel::Bounds() const {
    TChartBounds bounds = bounds_;
    // Without points the levels are ignored, so the bounds stay Empty().
    if (pointCount_ == 0) return bounds;
    for (const TChartLevel& level : key_.Levels) {
        bounds.MinY = std::min(bounds.MinY, level.Y);
        bounds.MaxY = std::max(bounds.MaxY, level.Y);
    }
    return bounds;
}

void TChartModel::Clear() {
    series_.clear();
    colours_.clear();
    pointCount_ = 0;
    title_.clear();
    // The depth axis direction is not reset here; the next AddPoint sets it again.
    bounds_ = EmptyBounds();
}
