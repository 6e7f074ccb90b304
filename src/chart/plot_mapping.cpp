/*
 * Maps chart data onto a pixel rectangle and picks axis ticks. FullWindow pads the data bounds,
 * and EqualScaleWindow widens one axis so a unit covers the same number of pixels both ways.
 * TPlotMapping converts between data and pixels in both directions, with Y growing upward unless
 * inverted. AxisTicks picks a step of 1, 2 or 5 times a power of ten; LogAxisTicks works on
 * exponents, trying whole decades, then 1, 2 and 5 mantissas, then linear ticks of the real
 * values.
 */
#include "plot_mapping.h"

#include <cmath>

namespace {

constexpr double kTickSlack = 1e-9;

bool UsableRange(const TAxisRange& range) {
    return range.Span() > 0 && std::isfinite(range.Span());
}

TAxisRange Padded(double min, double max) {
    const double span = max - min;
    // A flat range gets a margin of a tenth of its value, at least 1: min = max = 50 gives 45 to
    // 55, while a range of 0 to 10 gives -0.5 to 10.5.
    const double margin = span > 0 ? span * 0.05 : std::max(1.0, std::fabs(min) * 0.1);
    return {min - margin, max + margin};
}

double ReadableStep(double span, int maxTicks) {
    const double raw = span / std::max(1, maxTicks);
    // Returns the smallest 1, 2 or 5 times a power of ten not below the raw step: a span of 7 with
    // 5 ticks gives raw 1.4, power 1, step 2.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw) return factor * power;
    return 10.0 * power;
}

} // namespace

TDataWindow FullWindow(const TChartBounds& bounds) {
    if (bounds.Empty()) return {{0, 1}, {0, 1}};
    return {Padded(bounds.MinX, bounds.MaxX), Padded(bounds.MinY, bounds.MaxY)};
}

namespace {

TAxisRange Widened(const TAxisRange& range, double span) {
    const double middle = (range.Min + range.Max) / 2;
    return {middle - span / 2, middle + span / 2};
}

} // namespace

TDataWindow EqualScaleWindow(const TDataWindow& window, double width, double height) {
    if (!(width > 0) || !(height > 0)) return window;
    const double perPixelX = window.X.Span() / width;
    const double perPixelY = window.Y.Span() / height;
    // Here X needs more data per pixel, so Y is widened about its middle to match: a window 100 by
    // 10 in 200 by 200 pixels becomes 100 by 100.
    if (perPixelX > perPixelY) return {window.X, Widened(window.Y, perPixelX * height)};
    return {Widened(window.X, perPixelY * width), window.Y};
}

std::vector<double> AxisTicks(const TAxisRange& range, int maxTicks) {
    std::vector<double> ticks;
    if (!UsableRange(range)) return ticks;
    const double step = ReadableStep(range.Span(), maxTicks);
    for (double n = std::ceil(range.Min / step - 1e-9); n * step <= range.Max + step * 1e-9; n += 1)
        ticks.push_back(n * step == 0 ? 0.0 : n * step);
    return ticks;
}

namespace {

void AddDecadeTicks(std::vector<double>& ticks, const TAxisRange& range, int maxTicks) {
    const double first = std::ceil(range.Min - kTickSlack);
    const double last = std::floor(range.Max + kTickSlack);
    const auto count = [&](double step) {
        return std::floor(last / step) - std::ceil(first / step) + 1;
    };
    double step = 1;
    for (double wider : {2.0, 5.0, 10.0})
        if (count(step) > maxTicks && count(wider) >= 2) step = wider;
    for (double decade = std::ceil(first / step) * step; decade <= last; decade += step)
        ticks.push_back(decade + 0.0);
}

void AddMantissaTicks(std::vector<double>& ticks, const TAxisRange& range) {
    for (double decade = std::floor(range.Min); decade <= range.Max; ++decade)
        for (double mantissa : {1.0, 2.0, 5.0})
            if (const double tick = decade + std::log10(mantissa);
                tick >= range.Min - kTickSlack && tick <= range.Max + kTickSlack)
                ticks.push_back(tick + 0.0);
}

} // namespace

std::vector<double> LogAxisTicks(const TAxisRange& range, int maxTicks) {
    std::vector<double> ticks;
    if (!UsableRange(range)) return ticks;
    AddDecadeTicks(ticks, range, maxTicks);
    // With fewer than two decades in range, falls back to 1, 2 and 5 within the decades, then to
    // linear ticks; linear values that are not positive have no logarithm and are dropped.
    if (ticks.size() >= 2) return ticks;
    ticks.clear();
    AddMantissaTicks(ticks, range);
    if (ticks.size() >= 2) return ticks;
    ticks.clear();
    for (double value : AxisTicks({std::pow(10.0, range.Min), std::pow(10.0, range.Max)}, maxTicks))
        if (value > 0) ticks.push_back(std::log10(value));
    return ticks;
}

TPlotMapping::TPlotMapping(const TDataWindow& window, double left, double top, double width,
                           double height, bool inverted)
    : window_(window), left_(left), top_(top), width_(width), height_(height), inverted_(inverted) {
}

double TPlotMapping::PixelX(double x) const {
    return left_ + (x - window_.X.Min) / window_.X.Span() * width_;
}

double TPlotMapping::PixelY(double y) const {
    const double fraction = (y - window_.Y.Min) / window_.Y.Span();
    return inverted_ ? top_ + fraction * height_ : top_ + (1 - fraction) * height_;
}

double TPlotMapping::ValueX(double pixelX) const {
    return window_.X.Min + (pixelX - left_) / width_ * window_.X.Span();
}

double TPlotMapping::ValueY(double pixelY) const {
    const double fraction = (pixelY - top_) / height_;
    return window_.Y.Min + (inverted_ ? fraction : 1 - fraction) * window_.Y.Span();
}
