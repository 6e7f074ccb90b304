#pragma once

#include "chart_choice.h"
#include "chart_model.h"
#include "common/messages.h"
#include "model/expected_signal.h"
#include "model/sequence.h"

// The chart of a sequence as a choice shows it, keyed and titled, for the
// window, its pictures and the command line alike; the signal view judges
// the readings on the site. The choice is one the offer holds (FittedChoice
// makes one, ChoiceProblem tells one): a line or column the sequence lacks
// draws no reading. A quadripole that a pseudo-section cannot draw stops
// the drawing with "Error on Quadripole " and its index; the points
// already drawn stay.
TChartModel DrawChart(const TSequence& s, const TChartOffer& offer, const TChartChoice& choice,
                      const TSiteModel& site, TMessages& messages);
