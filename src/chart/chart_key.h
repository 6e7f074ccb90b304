#pragma once

#include "chart_model.h"
#include "model/expected_signal.h"
#include "model/sequence.h"

// The axis titles and the colour legend of a sequence drawn in a view: the
// dipole lengths and the overlap marking in the quadripole views, the
// segments and the unused electrodes in the cable view. The signal view
// judges the readings on the site: its scale is logarithmic, the noise
// floor and ten times it are its levels, and its notes name the site and
// count the readings without signal, which it cannot draw.
TChartKey ChartKeyOf(const TSequence& s, int view, const TSiteModel& site);
