/*
 * Estimates field time from an injection count and acquisition settings, and renders the estimate
 * and its basis as text. FieldTime multiplies the count by overhead plus stacks times
 * CycleSeconds, once with StackMin and once with StackMax. DurationText then picks one unit for
 * both figures from the larger. FieldTime and Stacks clamp stacks the same way, so the basis text
 * matches the figures.
 */
#include "field_time.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// One figure, or "low-high" when they differ once rounded.
std::string Range(const std::string& low, const std::string& high, const char* unit) {
    return (low == high ? high : low + "-" + high) + " " + unit;
}

std::string Whole(double value) {
    // Rounds half up: 89.5 gives "90".
    return std::to_string(static_cast<long long>(std::floor(value + 0.5)));
}

std::string Tenths(double value) {
    // Rounded to tenths before printing, so 1.26 shows as "1.3".
    return ShortestDecimal(static_cast<float>(std::floor(value * 10 + 0.5) / 10));
}

const char* ModeName(bool ip) {
    return ip ? "Rho and Ip" : "Rho";
}

std::string Stacks(const TAcquisition& acquisition) {
    const int low = std::max(acquisition.StackMin, 0);
    const int high = std::max(acquisition.StackMax, low);
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

} // namespace

std::string FieldTimeModelProblem(const TFieldTimeModel& model) {
    // Reports the first out-of-range value in this order. An empty text from RangeProblem counts
    // as in range.
    for (const std::string& problem :
         {RangeProblem("The overhead per injection (s)", model.OverheadSeconds, 0,
                       kMaxOverheadSeconds),
          RangeProblem("The resistivity cycle factor", model.ResistivityCycleFactor,
                       kMinCycleFactor, kMaxCycleFactor),
          RangeProblem("The IP cycle factor", model.IpCycleFactor, kMinCycleFactor,
                       kMaxCycleFactor)})
        if (!problem.empty()) return problem;
    return "";
}

double CycleSeconds(const TAcquisition& acquisition, const TFieldTimeModel& model) {
    const double factor = acquisition.Ip ? model.IpCycleFactor : model.ResistivityCycleFactor;
    // A negative Time counts as 0. Example: 1000 ms with the IP factor 4 gives 4 s per stack.
    return std::max(acquisition.TimeMs, 0) / 1000.0 * factor;
}

// Negative stacks in a damaged record count as none, and the worst case is
// never below StackMin, as the sequence dialog keeps it.
TFieldTime FieldTime(long long injections, const TAcquisition& acquisition,
                     const TFieldTimeModel& model) {
    // Example with the defaults and 600 injections: the cycle is 2 s, giving 600 x (0.5 + 3 x 2) =
    // 3900 s and 600 x (0.5 + 6 x 2) = 7500 s.
    const double cycle = CycleSeconds(acquisition, model);
    const int low = std::max(acquisition.StackMin, 0);
    const int high = std::max(acquisition.StackMax, low);
    const double count = static_cast<double>(std::max(injections, 0LL));
    return {count * (model.OverheadSeconds + low * cycle),
            count * (model.OverheadSeconds + high * cycle)};
}

std::string DurationText(const TFieldTime& time) {
    const double longer = std::max(time.WithStackMin, time.WithStackMax);
    // The unit is chosen on the rounded larger value, so 119.6 s already goes to minutes. For
    // 3900-7500 s, 7500 / 60 rounds to 125, not below 120, so the result is "1.1-2.1 h".
    if (std::floor(longer + 0.5) < 120)
        return Range(Whole(time.WithStackMin), Whole(time.WithStackMax), "s");
    if (std::floor(longer / 60 + 0.5) < 120)
        return Range(Whole(time.WithStackMin / 60), Whole(time.WithStackMax / 60), "min");
    return Range(Tenths(time.WithStackMin / 3600), Tenths(time.WithStackMax / 3600), "h");
}

std::string FieldTimeBasisText(const TAcquisition& acquisition, const TFieldTimeModel& model) {
    // Taken as float so ShortestDecimal prints the same factor that CycleSeconds used.
    const float factor = acquisition.Ip ? model.IpCycleFactor : model.ResistivityCycleFactor;
    return ShortestDecimal(model.OverheadSeconds) + " s per injection + " + Stacks(acquisition) +
           " stacks x " + ShortestDecimal(static_cast<float>(CycleSeconds(acquisition, model))) +
           " s (" + std::to_string(acquisition.TimeMs) + " ms x " + ShortestDecimal(factor) + ", " +
           ModeName(acquisition.Ip) + ")";
}

std::string FieldTimeModelText(const TFieldTimeModel& model) {
    return ShortestDecimal(model.OverheadSeconds) + " s per injection, cycle Time x " +
           ShortestDecimal(model.ResistivityCycleFactor) + " (" + ModeName(false) + "), Time x " +
           ShortestDecimal(model.IpCycleFactor) + " (" + ModeName(true) + ")";
}
