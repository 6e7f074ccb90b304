#pragma once

#include "common/messages.h"
#include "model/generation.h"
#include "model/sequence.h"

// Clears the chart and draws the whole sequence for the chart's current
// view: the quadripoles under the middle of their electrodes, or in the
// cable view every listed electrode of the cable set. A quadripole that
// cannot be drawn stops the drawing with "Error on Quadripole " and its
// index; the points already drawn stay.
void DrawSequence(const TSequence& s, TQuadripoleSink& chart, TMessages& messages);
