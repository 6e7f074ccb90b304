/*
 * Grows a design from a base by asking TGreedyState for the best candidate and adding it. This
 * repeats until the target size is reached, the progress callback asks to stop, or no allowed
 * candidate is left.
 */
#include "design/greedy.h"

#include "design/greedy_state.h"

#include <algorithm>

TGreedyOutcome GreedyAdditions(const TGreedyProblem& problem,
                               const std::vector<TDesignQuadripole>& base,
                               const TGreedyOptions& options, const TDesignProgress& progress) {
    const int total = std::max(0, options.Target - static_cast<int>(base.size()));
    TGreedyOutcome outcome;
    std::vector<TGreedyStep>& steps = outcome.Steps;
    const auto stop = [&] {
        outcome.Stopped = progress && !progress(static_cast<int>(steps.size()), total);
        return outcome.Stopped;
    };
    // This is checked before the state is built, so a stop at once skips the costly first rebuild.
    if (stop()) return outcome;
    TGreedyState state(problem, options);
    state.AddBase(base);
    while (static_cast<int>(steps.size()) < total) {
        if (stop()) return outcome;
        bool swapped = false;
        const int best = state.Best(swapped);
        if (best < 0) {
            outcome.Limit = state.Limit();
            break;
        }
        // The gain is read before Add, because Add updates every candidate's forms.
        steps.push_back({best, state.GainOf(best), swapped});
        state.Add(best, swapped);
    }
    if (progress) progress(static_cast<int>(steps.size()), total); // done: too late to stop
    return outcome;
}
