#pragma once

#include "common/field_time.h"
#include "design/design.h"

// What a time in the field buys: the injections that fit in the budget at
// the worst case of the stacks (the crew must finish), and the readings a
// receiver of that many channels takes in them.
struct TDesignBudget {
    int Injections = 0;
    int Readings = 0;
};

TDesignBudget BudgetFor(double minutes, int channels, const TAcquisition& acquisition,
                        const TFieldTimeModel& model);

// The budget as a design's limits: its readings are the target and, on a
// multi-channel receiver, its injections, as counter counts them, bound the
// set. A single channel injects once per reading, which the target already
// bounds. A bound on current pairs the user asked for is kept as it is.
void SpendBudget(const TDesignBudget& budget, int channels,
                 std::shared_ptr<const TInjectionCounter> counter, TDesignOptions& options);
