/*
 * Places one reading on the chart. ReadingPoint fills the series, colour, plot position and label
 * from the quadripole. It then sets Y from the view's pseudo-depth, or in the signal view from the
 * expected signal on the site. DrawReading passes the result to the chart's sink.
 */
#include "reading_point.h"

#include "geometry.h"
#include "texts.h"

#include <cmath>

std::optional<TReadingPoint> ReadingPoint(const TSequence& s, const TQuadripole& q, int view,
                                          const TSiteModel& site) {
    const int length = q.SpacingIndex;
    // Each length gets its own run of series numbers, Level * (length + 1). Y starts at 0 and is
    // set below for the view.
    TReadingPoint point{
        q.Level * (length + 1),  length, QuadripoleAbscissa(s, q, akPlotPosition), 0,
        QuadripoleLabel(q, "-"), true};
    if (view != kSignalView) {
        point.Y = PseudoDepth(s, q, view);
        return point;
    }
    const double signal = ExpectedSignalMv(s, q, site);
    // A zero, negative or NaN signal has no logarithm, so the reading is left off the chart.
    if (!(signal > 0)) return std::nullopt;
    point.Y = static_cast<float>(std::log10(signal));
    // Before the blanks that part the labels of stacked readings in a hint.
    point.Label.insert(point.Label.find_last_not_of(' ') + 1, " (" + SignalText(signal) + " mV)");
    point.DepthDown = false;
    return point;
}

void DrawReading(const TSequence& s, const TQuadripole& q, TQuadripoleSink& chart) {
    const std::optional<TReadingPoint> point =
        ReadingPoint(s, q, chart.CurrentView(), chart.Site());
    if (point)
        chart.AddPoint(point->SeriesNo, point->ColourCode, point->X, point->Y, point->Label,
                       point->DepthDown);
}
