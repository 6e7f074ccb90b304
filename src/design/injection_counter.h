#pragma once

#include "design/quadripole_row.h"

#include <vector>

// How many injections a multi-channel receiver takes for a set of readings
// in its order, as the field time counts them. A receiver injects on one
// current pair at a time, so readings of different current pairs never
// share an injection: the count of a set is the sum of the counts of its
// current pairs' readings, which the design counts pair by pair as it grows.
// Called from one thread at a time.
class TInjectionCounter {
public:
    virtual ~TInjectionCounter() = default;
    virtual int Count(const std::vector<TDesignQuadripole>& readings) const = 0;
};
