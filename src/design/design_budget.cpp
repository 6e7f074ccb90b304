#include "design_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

TDesignBudget BudgetFor(double minutes, int channels, const TAcquisition& acquisition,
                        const TFieldTimeModel& model) {
    const double perInjection = FieldTime(1, acquisition, model).WithStackMax;
    if (!(perInjection > 0.0) || !(minutes > 0.0)) return {};
    // A whole injection more than the budget would be the first to overrun:
    // a hair below a whole count (from the decimal minutes) still counts it.
    const double injections = std::floor(minutes * 60.0 / perInjection + 1e-9);
    const double most = std::numeric_limits<int>::max() / std::max(channels, 1);
    const int counted = static_cast<int>(std::min(injections, most));
    return {counted, counted * channels};
}

void SpendBudget(const TDesignBudget& budget, int channels,
                 std::shared_ptr<const TInjectionCounter> counter, TDesignOptions& options) {
    options.Target = budget.Readings;
    if (channels <= 1) return;
    options.InjectionBudget = budget.Injections;
    options.Counter = std::move(counter);
}
