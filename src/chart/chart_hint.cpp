#include "chart_hint.h"

#include "chart_texts.h"
#include "model/expected_signal.h"

#include <cmath>

namespace {

std::string YText(const TChartKey& key, float y) {
    if (key.SignalScale) return SignalText(std::pow(10.0, y)) + " mV";
    return ReadoutNumberText(y);
}

void AddToHint(TChartHint& hint, const TChartKey& key, const TChartPoint& point) {
    hint.Hint += point.Label + (point.Colour == kGray ? " (Not Used)" : " ");
    hint.Readout = "X = " + ReadoutNumberText(point.X) + "  /  Y = " + YText(key, point.Y);
}

// On a section: the points of the series from the found one on that share
// its abscissa, whatever their depth.
TChartHint SectionHint(const TChartKey& key, const TChartSeries& series, std::size_t found) {
    TChartHint hint;
    const float xv = series.Points[found].X;
    for (std::size_t i = found; i < series.Points.size(); ++i)
        if (series.Points[i].X == xv) AddToHint(hint, key, series.Points[i]);
    return hint;
}

// On the ground: every point on the found one's spot, of any series, in the
// order they are drawn.
TChartHint PlaneHint(const TChartModel& model, const TChartPoint& found) {
    TChartHint hint;
    for (const TChartSeries& series : model.Series())
        for (const TChartPoint& point : series.Points)
            if (point.X == found.X && point.Y == found.Y) AddToHint(hint, model.Key(), point);
    return hint;
}

} // namespace

std::optional<TChartHint> HintUnderCursor(const TChartModel& model,
                                          const TPointUnderCursor& underCursor) {
    for (const TChartSeries& series : model.Series())
        for (std::size_t i = 0; i < series.Points.size(); ++i)
            if (underCursor(series.Points[i]))
                return model.Key().Plane ? PlaneHint(model, series.Points[i])
                                         : SectionHint(model.Key(), series, i);
    return std::nullopt;
}
