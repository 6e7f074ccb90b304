/*
 * Checks the greedy choice of quadripoles on a small line against dense recomputation. The gain
 * formula and the incremental TGreedyState are each compared with explicit inverses.
 * GreedyAdditions is then tested for picking the largest gain, breaking ties, skipping the base,
 * stopping on progress, limiting current pairs with role swaps, and staying within a budget of
 * receiver injections. ResolutionChange, WithRow and Chosen rebuild by plain means what the greedy
 * keeps incrementally, and the dense loops in the tests repeat the greedy's choice step by step.
 */
#include "design/greedy.h"
#include "design/greedy_state.h"
#include "small_line.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>

namespace {

// dR_jj = z_j (g_j - y_j) / (1 + g.z), z = A^-1 g^T, y = J^T J z.
Eigen::VectorXd ResolutionChange(const TSmallLine& line, const Eigen::MatrixXd& j,
                                 const Eigen::VectorXd& g) {
    const Eigen::VectorXd z = line.System(j).inverse() * g;
    // The product j * z is formed first, so J^T J is never built as a matrix.
    const Eigen::VectorXd y = j.transpose() * (j * z);
    // The denominator 1 + g·z comes from the Sherman-Morrison update for adding the row g to the
    // system.
    return z.cwiseProduct(g - y) / (1 + g.dot(z));
}

// Appends g as a last row so that the resolution of the grown matrix gives the directly recomputed
// value after the addition.
Eigen::MatrixXd WithRow(const Eigen::MatrixXd& j, const Eigen::VectorXd& g) {
    Eigen::MatrixXd out(j.rows() + 1, j.cols());
    out << j, g.transpose();
    return out;
}

// Replays the steps onto the base, applying each role swap the step records, and so rebuilds the
// set the greedy ended with; the base is taken by value, so the caller's vector is left unchanged.
std::vector<TDesignQuadripole> Chosen(const TSmallLine& line, std::vector<TDesignQuadripole> base,
                                      const std::vector<TGreedyStep>& steps) {
    for (const TGreedyStep& step : steps) {
        const TDesignQuadripole& q = line.Problem.Candidates[step.Candidate];
        base.push_back(step.Swapped ? RolesSwapped(q) : q);
    }
    return base;
}

TEST(ResolutionChange, MatchesTheResolutionRecomputedWithTheRow) {
    const TSmallLine line(10);
    const Eigen::MatrixXd j = line.Rows(DipoleDipole(10, 3));
    const Eigen::VectorXd before = line.Resolution(j).diagonal();
    for (const TDesignQuadripole& q : {TDesignQuadripole{0, 9, 4, 5}, TDesignQuadripole{2, 3, 7, 8},
                                       TDesignQuadripole{1, 4, 2, 3}}) {
        const Eigen::VectorXd g = JacobianRow(line.S, q, 10);
        const Eigen::VectorXd after = line.Resolution(WithRow(j, g)).diagonal();
        // The formula must match the difference of the recomputed diagonals to 1e-10 for each of
        // the three quadripoles.
        EXPECT_LT((ResolutionChange(line, j, g) - (after - before)).cwiseAbs().maxCoeff(), 1e-10);
    }
}

// The state keeps A^-1 S^T through Sherman-Morrison updates and every
// candidate's gain through rank-one updates; both against a plain
// recomputation, with and without rebuilds from scratch between.
class GreedyStateUpdates : public testing::TestWithParam<int> {};

TEST_P(GreedyStateUpdates, MatchThePlainComputation) {
    const TSmallLine line(10);
    TGreedyOptions options;
    // RefreshEvery 1000 is never reached in 8 additions, while 3 forces several rebuilds from
    // scratch between them.
    options.RefreshEvery = GetParam();
    std::vector<TDesignQuadripole> set = DipoleDipole(10, 2);
    TGreedyState state(line.Problem, options);
    state.AddBase(set);
    for (int step = 0; step < 8; ++step) {
        bool swapped = false;
        // Best reports through swapped whether the chosen candidate is measured with its roles
        // swapped, and Add is given the same flag.
        const int best = state.Best(swapped);
        ASSERT_GE(best, 0);
        state.Add(best, swapped);
        set.push_back(line.Problem.Candidates[best]);
    }
    const Eigen::MatrixXd j = line.Rows(set);
    // The dense A^-1 S^T is the reference; the tolerance is taken relative to its largest entry.
    const Eigen::MatrixXd direct = line.System(j).inverse() * line.S.transpose();
    EXPECT_LT((state.InverseTimesRows() - direct).cwiseAbs().maxCoeff(),
              1e-9 * direct.cwiseAbs().maxCoeff());
    // Only every seventh candidate is checked, which keeps the dense recomputation short.
    for (size_t c = 0; c < line.Problem.Candidates.size(); c += 7) {
        const Eigen::VectorXd g = JacobianRow(line.S, line.Problem.Candidates[c], 10);
        const double gain =
            ResolutionChange(line, j, g).cwiseQuotient(line.Problem.Reference).mean();
        // The absolute 1e-15 term keeps gains near zero from failing on the relative tolerance
        // alone.
        EXPECT_NEAR(state.GainOf(static_cast<long>(c)), gain, 1e-9 * std::abs(gain) + 1e-15) << c;
    }
}

INSTANTIATE_TEST_SUITE_P(RefreshPeriods, GreedyStateUpdates, testing::Values(1000, 3));

TEST(GreedyAdditions, ChoosesTheLargestGainAndTheGainsAddUpToTheQuality) {
    const TSmallLine line(11);
    const std::vector<TDesignQuadripole> base = DipoleDipole(11, 6);
    TGreedyOptions options;
    // The target is the base size plus 12, so exactly 12 additions are expected.
    options.Target = static_cast<int>(base.size()) + 12;
    options.RefreshEvery = 5;
    const TGreedyOutcome outcome = GreedyAdditions(line.Problem, base, options, {});
    ASSERT_EQ(outcome.Steps.size(), 12u);
    std::vector<TDesignQuadripole> set = base;
    double sum = 0;
    for (const TGreedyStep& step : outcome.Steps) {
        const Eigen::MatrixXd j = line.Rows(set);
        const Eigen::MatrixXd inverse = line.System(j).inverse();
        double largest = 0;
        for (const TDesignQuadripole& q : line.Problem.Candidates) {
            // Readings already in the set are skipped, as the greedy skips them.
            if (std::find(set.begin(), set.end(), q) != set.end()) continue;
            const Eigen::VectorXd g = JacobianRow(line.S, q, 11);
            const Eigen::VectorXd z = inverse * g, y = j.transpose() * (j * z);
            const Eigen::VectorXd change = z.cwiseProduct(g - y) / (1 + g.dot(z));
            largest = std::max(largest, change.cwiseQuotient(line.Problem.Reference).mean());
        }
        EXPECT_NEAR(step.Gain, largest, 1e-9 * largest);
        sum += step.Gain;
        set.push_back(line.Problem.Candidates[step.Candidate]);
    }
    // Each gain is the exact change in the mean ratio for the set at that step, so the gains
    // telescope to the difference between the final quality and the base quality.
    EXPECT_NEAR(sum, line.Quality(line.Rows(set)) - line.Quality(line.Rows(base)), 1e-10);
}

TEST(GreedyAdditions, GivesTiesToTheLowerIndex) {
    TSmallLine line(10);
    // Duplicated candidates have equal gains. In {other, best, best} the first best, at index 1,
    // must win; in the other two lists it is index 0. Target 2 with a one-reading base allows
    // exactly one step.
    const TDesignQuadripole best = {0, 9, 4, 5}, other = {3, 4, 5, 6};
    TGreedyOptions options;
    options.Target = 2;
    for (const auto& [candidates, chosen] :
         std::vector<std::pair<std::vector<TDesignQuadripole>, int>>{
             {{other, best, best}, 1}, {{best, other, best}, 0}, {{best, best}, 0}}) {
        line.Problem.Candidates = candidates;
        const TGreedyOutcome outcome = GreedyAdditions(line.Problem, {{0, 1, 2, 3}}, options, {});
        ASSERT_EQ(outcome.Steps.size(), 1u);
        EXPECT_EQ(outcome.Steps[0].Candidate, chosen);
    }
}

TEST(GreedyAdditions, NeverChoosesTheBaseOrTwice) {
    const TSmallLine line(9);
    // {1,0,3,2} differs from {0,1,2,3} only in the order within each pair, and {5,6,3,4} is
    // {3,4,5,6} with current and potential swapped; both must still count as base readings.
    const std::vector<TDesignQuadripole> base = {{1, 0, 3, 2}, {5, 6, 3, 4}}; // any arrangement
    TGreedyOptions options;
    // Base plus additions reach the target exactly when every candidate except the two base ones
    // has been taken.
    options.Target = static_cast<int>(line.Problem.Candidates.size());
    const TGreedyOutcome outcome = GreedyAdditions(line.Problem, base, options, {});
    EXPECT_EQ(outcome.Steps.size(), line.Problem.Candidates.size() - 2);
    std::set<int> seen;
    for (const TGreedyStep& step : outcome.Steps) {
        EXPECT_TRUE(seen.insert(step.Candidate).second);
        const TDesignQuadripole& q = line.Problem.Candidates[step.Candidate];
        EXPECT_NE(q, (TDesignQuadripole{0, 1, 2, 3}));
        EXPECT_NE(q, (TDesignQuadripole{3, 4, 5, 6}));
    }
}

TEST(GreedyAdditions, StopsWhenTheProgressSaysSo) {
    const TSmallLine line(12);
    TGreedyOptions options;
    options.Target = 60;
    int calls = 0;
    const TGreedyOutcome outcome =
        GreedyAdditions(line.Problem, DipoleDipole(12, 1), options, [&](int done, int total) {
            // The total is the target minus the base size, so this base holds 9 readings.
            EXPECT_EQ(total, 60 - 9);
            EXPECT_EQ(done, std::max(0, calls - 1)); // once before the state is built
            // Calls go 0 (before the state, done 0), 1 (done 0), 2 (done 1), 3 (done 2, returns
            // false), so 4 calls and 2 steps.
            return ++calls < 4;
        });
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(outcome.Steps.size(), 2u);
}

// ---- a limited number of current pairs ----

std::set<std::pair<int, int>> CurrentPairs(const std::vector<TDesignQuadripole>& set) {
    std::set<std::pair<int, int>> pairs;
    for (const TDesignQuadripole& q : set)
        pairs.insert(std::minmax(q.A, q.B));
    return pairs;
}

// A greedy offered more candidates may end lower (n = 14, 12 pairs: 0.8196
// with swaps, 0.8280 without), so what holds is step-wise: until the two
// designs part, they are the same, and where they part the one allowed to
// swap takes the larger gain.
TEST(MultiChannel, NeverInjectsOnMorePairsThanAllowedAndSwapsOnlyForMore) {
    const TSmallLine line(14);
    const std::vector<TDesignQuadripole> base = DipoleDipole(14, 6); // 11 current pairs
    // The limits fall below, at, just above and well above the 11 pairs of the base; because the
    // base is kept whole, the bound checked is max(limit, 11).
    for (const int limit : {5, 11, 12, 15}) {
        std::vector<TGreedyStep> steps[2];
        for (const bool swap : {false, true}) {
            TGreedyOptions options;
            options.Target = static_cast<int>(base.size()) + 40;
            options.MaxInjections = limit;
            options.RoleSwap = swap;
            steps[swap] = GreedyAdditions(line.Problem, base, options, {}).Steps;
            const std::vector<TDesignQuadripole> set = Chosen(line, base, steps[swap]);
            EXPECT_EQ(set.size(), base.size() + 40);
            EXPECT_LE(CurrentPairs(set).size(), std::max<size_t>(limit, 11)) << limit << swap;
        }
        size_t same = 0;
        // Counts the leading steps on which both runs chose the same candidate; at the first step
        // where they differ, the run allowed to swap must have taken at least as large a gain.
        while (same < 40 && steps[0][same].Candidate == steps[1][same].Candidate)
            ++same;
        if (same < 40) {
            EXPECT_GE(steps[1][same].Gain, steps[0][same].Gain * (1 - 1e-9)) << limit;
        }
    }
}

TEST(MultiChannel, SwapsOnlyOntoAPairAlreadyInjected) {
    const TSmallLine line(14);
    const std::vector<TDesignQuadripole> base = DipoleDipole(14, 6);
    TGreedyOptions options;
    options.Target = static_cast<int>(base.size()) + 40;
    // A limit equal to the base's 11 pairs leaves no room for a new pair, so every step must
    // inject on a base pair.
    options.MaxInjections = 11;
    options.RoleSwap = true;
    const TGreedyOutcome outcome = GreedyAdditions(line.Problem, base, options, {});
    const auto pairs = CurrentPairs(base);
    int swapped = 0;
    for (const TGreedyStep& step : outcome.Steps) {
        const TDesignQuadripole& q = line.Problem.Candidates[step.Candidate];
        // A swapped step injects on the candidate's potential electrodes M and N.
        const auto current = step.Swapped ? std::minmax(q.M, q.N) : std::minmax(q.A, q.B);
        EXPECT_TRUE(pairs.count(current));
        swapped += step.Swapped;
    }
    // At least one swap must occur, so the check above does not pass vacuously.
    EXPECT_GT(swapped, 0);
}

// ---- a budget of receiver injections ----

// A receiver that reads up to Channels readings of a current pair at once,
// whatever their potential pairs.
struct TChannelCounter : TInjectionCounter {
    explicit TChannelCounter(int channels) : Channels(channels) {}
    // Each current pair costs ceil(n / Channels) injections: 7 readings on one pair with 3
    // channels cost 3.
    int Count(const std::vector<TDesignQuadripole>& readings) const override {
        ++Calls;
        std::map<std::pair<int, int>, int> perPair;
        for (const TDesignQuadripole& q : readings)
            ++perPair[std::minmax(q.A, q.B)];
        int count = 0;
        for (const auto& [pair, n] : perPair)
            count += (n + Channels - 1) / Channels;
        return count;
    }
    int Channels;
    // mutable lets the const Count record how often the greedy calls it.
    mutable int Calls = 0;
};

// The options keep only a pointer to the counter, so the counter must outlive the GreedyAdditions
// call.
TGreedyOptions BudgetOptions(int target, int budget, const TInjectionCounter& counter,
                             bool swap = false) {
    TGreedyOptions options;
    options.Target = target;
    options.InjectionBudget = budget;
    options.Counter = &counter;
    options.RoleSwap = swap;
    return options;
}

// Each step takes the largest gain among the candidates that keep the set
// within the budget, counted directly; the set ends within it and stops
// only when nothing more fits.
TEST(InjectionBudget, TakesTheLargestGainThatFitsAndEndsWithinIt) {
    const TSmallLine line(11);
    const std::vector<TDesignQuadripole> base = DipoleDipole(11, 3);
    const TChannelCounter counter(3);
    // The budget leaves room for exactly 4 injections beyond what the base needs.
    const int budget = counter.Count(base) + 4;
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        const TGreedyOutcome outcome =
            GreedyAdditions(line.Problem, base, BudgetOptions(200, budget, counter, swap), {});
        EXPECT_EQ(outcome.Limit, TGreedyLimit::InjectionBudget);
        std::vector<TDesignQuadripole> set = base;
        std::set<int> chosen;
        for (const TGreedyStep& step : outcome.Steps) {
            const Eigen::MatrixXd j = line.Rows(set);
            const Eigen::MatrixXd inverse = line.System(j).inverse();
            double largest = 0;
            for (size_t k = 0; k < line.Problem.Candidates.size(); ++k) {
                const TDesignQuadripole& q = line.Problem.Candidates[k];
                if (chosen.count(static_cast<int>(k)) ||
                    std::find(base.begin(), base.end(), q) != base.end())
                    continue;
                // measured swapped only onto a pair already injecting
                const auto pairs = CurrentPairs(set);
                // This repeats the greedy's rule: swap only when the candidate's own current pair
                // is not yet injected but its potential pair is.
                const bool turned = swap && !pairs.count(std::minmax(q.A, q.B)) &&
                                    pairs.count(std::minmax(q.M, q.N));
                std::vector<TDesignQuadripole> grown = set;
                grown.push_back(turned ? RolesSwapped(q) : q);
                // Candidates that would push the set's count past the budget are left out of the
                // maximum.
                if (counter.Count(grown) > budget) continue;
                const Eigen::VectorXd g = JacobianRow(line.S, q, 11);
                const Eigen::VectorXd z = inverse * g, y = j.transpose() * (j * z);
                const Eigen::VectorXd change = z.cwiseProduct(g - y) / (1 + g.dot(z));
                largest = std::max(largest, change.cwiseQuotient(line.Problem.Reference).mean());
            }
            EXPECT_NEAR(step.Gain, largest, 1e-9 * largest);
            const TDesignQuadripole& q = line.Problem.Candidates[step.Candidate];
            set.push_back(step.Swapped ? RolesSwapped(q) : q);
            chosen.insert(step.Candidate);
            EXPECT_LE(counter.Count(set), budget);
        }
        // With this counter one more reading adds at most one injection, so a run that stops only
        // when nothing fits ends exactly at the budget.
        EXPECT_EQ(counter.Count(set), budget);
    }
}

// A budget never reached changes no choice, and counts only the candidates
// that come near the top.
TEST(InjectionBudget, NeverReachedChangesNothing) {
    const TSmallLine line(12);
    const std::vector<TDesignQuadripole> base = DipoleDipole(12, 6);
    TGreedyOptions free;
    free.Target = static_cast<int>(base.size()) + 30;
    const TChannelCounter counter(4);
    // 10000 lies far above any count this line can reach, so the budget never binds.
    const TGreedyOptions budgeted = BudgetOptions(free.Target, 10000, counter);
    const TGreedyOutcome a = GreedyAdditions(line.Problem, base, free, {});
    const TGreedyOutcome b = GreedyAdditions(line.Problem, base, budgeted, {});
    ASSERT_EQ(a.Steps.size(), b.Steps.size());
    for (size_t i = 0; i < a.Steps.size(); ++i)
        EXPECT_EQ(a.Steps[i].Candidate, b.Steps[i].Candidate) << i;
    // Fewer counter calls than there are candidates shows that not even one full pass over the
    // candidates was counted.
    EXPECT_LT(counter.Calls, static_cast<int>(line.Problem.Candidates.size()));
}

} // namespace
