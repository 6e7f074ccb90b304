#include "chart_hint.h"

#include "chart_texts.h"

namespace {

TChartHint HintFrom(const TChartSeries& series, std::size_t found) {
    TChartHint hint;
    const float xv = series.Points[found].X;
    for (std::size_t i = found; i < series.Points.size(); ++i) {
        const TChartPoint& point = series.Points[i];
        if (point.X != xv) continue;
        hint.Hint += point.Label + (point.Colour == kGray ? " (Not Used)" : " ");
        hint.Readout = "X = " + ReadoutNumberText(xv) + "  /  Y = " + ReadoutNumberText(point.Y);
    }
    return hint;
}

} // namespace

std::optional<TChartHint> HintUnderCursor(const TChartModel& model,
                                          const TPointUnderCursor& underCursor) {
    for (const TChartSeries& series : model.Series())
        for (std::size_t i = 0; i < series.Points.size(); ++i)
            if (underCursor(series.Points[i])) return HintFrom(series, i);
    return std::nullopt;
}
