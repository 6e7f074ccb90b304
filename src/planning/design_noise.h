#pragma once

#include "model/expected_signal.h"
#include "planning/design_sequence.h"

#include <optional>
#include <string>
#include <vector>

// A design and the receiver's noise: what the noise weight does to its
// readings, and how many of a finished design's readings the noise floor
// threatens.

// Said beside the tick that weighs the noise: "KN = 2000: a reading with |K|
// above 2000 a counts less than half, its error more than doubled by the
// noise floor."
std::string NoiseWeightNote(double kNoise);

// The expected signals of a design laid as the line says on the record's
// cable set, with the record's factors in metres; none when it cannot be
// laid there.
std::optional<TSignalSummary> LaidDesignSignals(const TDesignLine& line,
                                                const std::vector<TDesignQuadripole>& design,
                                                const TSequence& start, const TSiteModel& site);

// Where the design of the same size without the noise weight stands, the
// one a weighted design's weak readings are compared with.
enum class TUnweightedDesign {
    NotAsked, // the design was not weighted
    Making,
    Missing, // stopped, or it failed
    Made,
};

// "Below 10 x the noise floor: 12 of its 144 readings, against 31 of 144
// without the noise weight."
std::string WeakReadingsText(const TSignalSummary& design,
                             TUnweightedDesign state = TUnweightedDesign::NotAsked,
                             const TSignalSummary& unweighted = {});
