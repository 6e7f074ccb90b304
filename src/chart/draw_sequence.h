#pragma once

#include "common/messages.h"
#include "model/generation.h"
#include "model/sequence.h"

#include <string>

// What stops a drawing: "Error on Quadripole " and the quadripole's index,
// "Error on Electrode " and the electrode's number.
std::string QuadripoleError(int index);
std::string ElectrodeError(int number);

// Clears the chart and draws the whole sequence for the chart's current
// view: the quadripoles under the middle of their electrodes (in the signal
// view those with a signal), or in the cable view every listed electrode
// of the cable set. A quadripole or an
// electrode that cannot be drawn stops the drawing with its error; the
// points already drawn stay.
void DrawSequence(const TSequence& s, TQuadripoleSink& chart, TMessages& messages);
