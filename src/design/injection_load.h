#pragma once

#include "design/injection_counter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The receiver's injections of a growing set against a budget. What one more
// reading costs depends only on the readings of its current pair, so a
// candidate's cost, once counted, holds until its pair takes a reading: a
// step of the greedy counts again only the few candidates it asks about.
class TInjectionLoad {
public:
    TInjectionLoad(const TInjectionCounter& counter, int budget, int pairs, std::size_t candidates);

    // The reading joins the set, injected on pair.
    void Add(int pair, const TDesignQuadripole& reading);
    int Injections() const { return injections_; }
    int Budget() const { return budget_; }

    // False only when candidate c, injected on pair, is known to overrun the
    // budget: safe to call from several threads.
    bool MayFit(std::size_t c, int pair) const;
    // Whether candidate c, measured as reading on pair, stays within the
    // budget; counts its cost when it is not known.
    bool Fits(std::size_t c, int pair, const TDesignQuadripole& reading);

private:
    bool Known(std::size_t c, int pair) const;
    int KnownCost(std::size_t c, int pair) const;

    const TInjectionCounter& counter_;
    int budget_;
    std::vector<std::vector<TDesignQuadripole>> readings_; // of each pair, in set order
    std::vector<int> count_;                               // injections of each pair's readings
    std::vector<std::uint32_t> changed_;                   // of each pair: the step it last changed
    std::vector<int> cost_, costPair_;                     // of each candidate, as last counted
    std::vector<std::uint32_t> costStep_;
    std::uint32_t step_ = 1;
    int injections_ = 0;
};
