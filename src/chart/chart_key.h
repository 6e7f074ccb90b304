#pragma once

#include "chart_model.h"
#include "model/sequence.h"

// The axis titles and the colour legend of a sequence drawn in a view: the
// dipole lengths and the overlap marking in the quadripole views, the
// segments and the unused electrodes in the cable view.
TChartKey ChartKeyOf(const TSequence& s, int view);
