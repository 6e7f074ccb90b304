#pragma once

#include "design/injection_counter.h"
#include "planning/design_sequence.h"

#include <memory>

// Counts a design's injections as the field time counts those of the
// sequence it becomes on the cable: the optimizer's grouping for a receiver
// of channels (2 to 10) of the readings with the cable's electrode numbers,
// one injection per reading when it cannot group them. Null when the line
// does not fit the cable set.
std::shared_ptr<const TInjectionCounter> DesignInjectionCounter(const TDesignLine& line,
                                                                const TSequence& s, int channels);
