#include "design/design_budget.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// One injection at the worst case: overhead + StackMax x Time x factor.
TEST(DesignBudget, CountsTheInjectionsThatFitAtTheWorstCase) {
    const struct {
        double minutes;
        int channels;
        TAcquisition acquisition;
        TFieldTimeModel model;
        TDesignBudget budget;
    } cases[] = {
        // 0.5 + 6 x 1 s x 2 = 12.5 s: 600 s hold 48 injections.
        {10, 4, {1000, 3, 6, false}, {}, {48, 192}},
        {10, 1, {1000, 3, 6, false}, {}, {48, 48}},
        // With IP: 0.5 + 6 x 1 s x 4 = 24.5 s: 24 injections (588 s).
        {10, 10, {1000, 3, 6, true}, {}, {24, 240}},
        // Exactly a whole number: 1 s overhead + 2 x 0.25 s x 2 = 2 s, 60 s hold 30.
        {1, 2, {250, 1, 2, false}, {1.0f, 2.0f, 4.0f}, {30, 60}},
        // Less than one injection.
        {0.1, 4, {2000, 3, 6, true}, {}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        const TDesignBudget budget = BudgetFor(c.minutes, c.channels, c.acquisition, c.model);
        EXPECT_EQ(budget.Injections, c.budget.Injections);
        EXPECT_EQ(budget.Readings, c.budget.Readings);
    }
}

// The injections bound the receiver's count only where one injection reads
// several channels, and leave a bound on current pairs the user asked for.
TEST(DesignBudget, SpendsItsReadingsAndInjectionsOnTheDesign) {
    struct TEveryReading : TInjectionCounter {
        int Count(const std::vector<TDesignQuadripole>& r) const override { return int(r.size()); }
    };
    const auto counter = std::make_shared<TEveryReading>();
    const struct {
        int channels;
        int askedMaxInjections;
        int injectionBudget;
    } cases[] = {
        {1, 0, 0},   // one reading per injection: the target says it all
        {4, 0, 48},  // the budget's injections
        {4, 30, 48}, // a bound on current pairs asked: kept beside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels * 100 + c.askedMaxInjections);
        TDesignOptions options;
        options.MaxInjections = c.askedMaxInjections;
        SpendBudget({48, 48 * c.channels}, c.channels, counter, options);
        EXPECT_EQ(options.Target, 48 * c.channels);
        EXPECT_EQ(options.MaxInjections, c.askedMaxInjections);
        EXPECT_EQ(options.InjectionBudget, c.injectionBudget);
        EXPECT_EQ(options.Counter != nullptr, c.channels > 1);
    }
}

} // namespace
