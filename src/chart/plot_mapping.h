#pragma once

#include "chart_model.h"

#include <vector>

// A stretch of values along one axis.
struct TAxisRange {
    double Min;
    double Max;
    double Span() const { return Max - Min; }
};

// The part of the plane the chart shows.
struct TDataWindow {
    TAxisRange X;
    TAxisRange Y;
};

// The window that shows every point with a small margin, so that no pointer
// sits on an axis; a window of one unit around the origin when there is none.
TDataWindow FullWindow(const TChartBounds& bounds);

// The window widened about its middle along one axis so that a metre is as
// long across as along on a plot of this size: a map keeps its shapes.
TDataWindow EqualScaleWindow(const TDataWindow& window, double width, double height);

// Tick values at a readable step (1, 2 or 5 times a power of ten) inside
// the range, at most about maxTicks of them.
std::vector<double> AxisTicks(const TAxisRange& range, int maxTicks);

// Tick values of an axis of decimal logarithms, at readable values of what
// they are the logarithms of: whole decades (every second or fifth one when
// there are many); within a single decade 1, 2 and 5 times a decade; within
// less than that, AxisTicks' steps of the values.
std::vector<double> LogAxisTicks(const TAxisRange& range, int maxTicks);

// Places data values on the plot rectangle (pixels); the vertical axis grows
// downward when inverted, as depths do.
class TPlotMapping {
public:
    TPlotMapping(const TDataWindow& window, double left, double top, double width, double height,
                 bool inverted);

    double PixelX(double x) const;
    double PixelY(double y) const;
    double ValueX(double pixelX) const;
    double ValueY(double pixelY) const;

private:
    TDataWindow window_;
    double left_, top_, width_, height_;
    bool inverted_;
};
