/*
 * Tracks the receiver's injections per current pair and caches each candidate's extra cost. Each
 * cost is stamped with a step counter, so it is reused only until its pair gains a reading.
 */
#include "design/injection_load.h"

TInjectionLoad::TInjectionLoad(const TInjectionCounter& counter, int budget, int pairs,
                               std::size_t candidates)
    : counter_(counter), budget_(budget), readings_(pairs), count_(pairs, 0), changed_(pairs, 0),
      cost_(candidates, 0), costPair_(candidates, -1), costStep_(candidates, 0) {}

void TInjectionLoad::Add(int pair, const TDesignQuadripole& reading) {
    std::vector<TDesignQuadripole>& readings = readings_[pair];
    readings.push_back(reading);
    const int count = counter_.Count(readings);
    // Only this pair's count changes, so the total moves by its difference.
    injections_ += count - count_[pair];
    count_[pair] = count;
    changed_[pair] = ++step_;
}

// A pair without readings takes one injection for its first.
bool TInjectionLoad::Known(std::size_t c, int pair) const {
    // A cost holds only if it was counted for this same pair after the pair's last change. step_
    // rises on every Add and Fits, and a candidate that was never counted has costPair_ -1.
    return readings_[pair].empty() || (costPair_[c] == pair && costStep_[c] > changed_[pair]);
}

int TInjectionLoad::KnownCost(std::size_t c, int pair) const {
    return readings_[pair].empty() ? 1 : cost_[c];
}

bool TInjectionLoad::MayFit(std::size_t c, int pair) const {
    // An unknown cost passes, so this only reads the cache.
    return !Known(c, pair) || injections_ + KnownCost(c, pair) <= budget_;
}

bool TInjectionLoad::Fits(std::size_t c, int pair, const TDesignQuadripole& reading) {
    if (!Known(c, pair)) {
        std::vector<TDesignQuadripole> readings = readings_[pair];
        readings.push_back(reading);
        cost_[c] = counter_.Count(readings) - count_[pair];
        costPair_[c] = pair;
        costStep_[c] = ++step_;
    }
    return injections_ + KnownCost(c, pair) <= budget_;
}
