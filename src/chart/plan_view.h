#pragma once

#include "chart_model.h"
#include "common/messages.h"
#include "depth_bands.h"
#include "model/sequence.h"

#include <vector>

// The plan view of a sequence laid on the ground: the electrodes as small
// marks and each reading at the mean X and Y of its real electrodes,
// coloured by the band of its median depth.

struct TPlanReading {
    int Index; // in the quadripole table
    float X;
    float Y;
    double Depth; // median depth, metres
};

struct TPlanView {
    // In table order, up to the first whose place is no number: an
    // electrode's coordinate in a damaged record, which DrawPlan reports.
    std::vector<TPlanReading> Readings;
    std::vector<TDepthBand> Bands;
};

TPlanView PlanViewOf(const TSequence& s);

// Band 0 draws every band, 1 .. Bands.size() the one band numbered from the
// shallowest.
TChartKey PlanKey(const TPlanView& plan, int band);

// Draws into a cleared model keyed with PlanKey: the marks first, then the
// readings band after band, so that the deeper ones lie on top. An electrode
// whose place is no number stops the drawing with "Error on Electrode " and
// its number.
void DrawPlan(const TSequence& s, const TPlanView& plan, int band, TChartModel& model,
              TMessages& messages);
