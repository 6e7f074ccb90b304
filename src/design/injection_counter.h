#pragma once

#include "design/quadripole_row.h"

#include <vector>

// How many injections a multi-channel receiver takes for a set of readings,
// as the field time counts them. A receiver injects on one current pair at a
// time, so readings of different current pairs never share an injection:
// the count of a set is the sum of the counts of its current pairs' readings.
class TInjectionCounter {
public:
    virtual ~TInjectionCounter() = default;
    // The readings of one current pair, in the order of the set. Called from
    // one thread at a time.
    virtual int OfPair(const std::vector<TDesignQuadripole>& readings) const = 0;
    // A whole set, in its order.
    virtual int OfSet(const std::vector<TDesignQuadripole>& readings) const = 0;
};
