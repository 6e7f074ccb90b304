#pragma once

#include "common/field_time.h"

// What a time in the field buys: the injections that fit in the budget at
// the worst case of the stacks (the crew must finish), and the readings a
// receiver of that many channels takes in them.
struct TDesignBudget {
    int Injections = 0;
    int Readings = 0;
};

TDesignBudget BudgetFor(double minutes, int channels, const TAcquisition& acquisition,
                        const TFieldTimeModel& model);
