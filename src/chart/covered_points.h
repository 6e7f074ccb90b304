#pragma once

#include "chart_model.h"

#include <vector>

// Which points a later point hides entirely: one of the same pointer on the
// very same spot, painted over it. A plan view stacks thousands of readings
// on a few hundred spots; painting only what shows keeps it as quick as a
// pseudo-section. Indexed as the model's series and their points.
std::vector<std::vector<bool>> CoveredPoints(const TChartModel& model);
