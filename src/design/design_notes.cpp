/*
 * Puts into words why a design cannot be made quite as asked: base readings beyond the
 * current-pair limit or the largest geometric factor, a base that alone overruns the injection
 * budget, and a design that stopped short of its target. Each function returns an empty string or
 * vector when there is nothing to say.
 */
#include "design/design_notes.h"

#include "common/display_text.h"
#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

std::string OnChannels(int count, int channels) {
    return CountOf(count, "injection") + " on " + CountOf(channels, "channel");
}

} // namespace

std::vector<std::string> BaseNotes(const TDesignSurvey& survey, const TDesignOptions& options) {
    const std::vector<TDesignQuadripole> base = BaseSet(survey, options);
    std::vector<std::string> notes;
    // Only when a pair limit is set and the base goes beyond it; a base exactly at the limit gets
    // no note.
    if (const int pairs = CurrentPairCount(base);
        options.MaxInjections > 0 && pairs > options.MaxInjections)
        notes.push_back("the base injects on " + std::to_string(pairs) +
                        " current pairs, more than the " + std::to_string(options.MaxInjections) +
                        " allowed: it is kept whole, and the design adds readings on those pairs "
                        "only");
    // The count uses the survey's own geometric factor, compared in absolute value with KMax.
    const auto beyond = std::ranges::count_if(base, [&](const TDesignQuadripole& q) {
        return std::abs(SurveyFactor(survey, q)) > options.KMax;
    });
    if (beyond > 0)
        notes.push_back("the base holds " + CountOf(static_cast<int>(beyond), "reading") +
                        " with a geometric factor |K| above the largest allowed (" +
                        ShortestDecimal(float(options.KMax)) +
                        "): " + (beyond == 1 ? "it is" : "they are") +
                        " kept, and the quality may then pass 1");
    return notes;
}

std::string BudgetProblem(const TDesignSurvey& survey, const TDesignOptions& options,
                          int channels) {
    // Without a counter or a positive budget there is no budget to overrun.
    if (!options.Counter || options.InjectionBudget <= 0) return {};
    // Counted with the same counter that KeepWithinBudget uses on the finished set, so this note
    // matches what the run will find.
    const int base = options.Counter->Count(BaseSet(survey, options));
    // A base using exactly the budget is no problem; it only leaves nothing to add.
    if (base <= options.InjectionBudget) return {};
    return "the base alone takes " + OnChannels(base, channels) + ", more than the " +
           std::to_string(options.InjectionBudget) + " of the budget";
}

std::string ShortfallNote(const TDesignResult& result, const TDesignOptions& options,
                          int channels) {
    const int made = static_cast<int>(result.Quadripoles.size());
    // No note for a cancelled run, a run no limit stopped, or a set that reached its target.
    if (result.Cancelled || result.Limit == TGreedyLimit::None || made >= options.Target) return {};
    std::string why;
    switch (result.Limit) {
    case TGreedyLimit::NoCandidate:
        why = "every reading within the largest geometric factor is in the design";
        break;
    case TGreedyLimit::CurrentPairs:
        why = "every other reading needs a current pair beyond the " +
              std::to_string(options.MaxInjections) + " allowed";
        break;
    // Every other limit, TGreedyLimit::InjectionBudget among them, is worded as the budget.
    default:
        why = "every other reading would take the design past the " +
              OnChannels(options.InjectionBudget, channels) + " of the budget";
    }
    return CountOf(made, "reading") + " made of the " + std::to_string(options.Target) +
           " asked: " + why;
}
