#pragma once

#include "plan_geometry.h"
#include "plan_view.h"

#include <optional>
#include <string>

// What the chart draws of a sequence: a view of kChartViews or the plan
// view, and for a sequence laid on the ground the depth band of the plan
// view or the one line or column of a pseudo-section.

struct TRowChoice {
    TRowKind Kind;
    int Number; // from 1, in increasing Y (lines) or X (columns)
    friend bool operator==(const TRowChoice&, const TRowChoice&) = default;
};

struct TChartChoice {
    int View = 0;                  // an index of kChartViews, or kPlanView
    int Band = 0;                  // plan view: 0 every band, else one from 1 (the shallowest)
    std::optional<TRowChoice> Row; // pseudo-sections: one row's readings, or none for all
    friend bool operator==(const TChartChoice&, const TChartChoice&) = default;
};

// What the chart can show of one sequence: a line's views, and for a
// sequence on the ground also its plan view and the rows that hold readings.
struct TChartOffer {
    bool Plan = false;
    TPlanView PlanView;
    TPlanRows Rows;
};

TChartOffer ChartOfferOf(const TSequence& s);

// The choice with what the sequence does not offer taken back: the plan
// view to the first view, a band to every band, a row to all readings.
TChartChoice FittedChoice(const TChartOffer& offer, TChartChoice choice);

// Empty when the sequence offers the choice; otherwise a sentence saying
// what it offers instead.
std::string ChoiceProblem(const TChartOffer& offer, const TChartChoice& choice);

// "Line 2 (Y = 2 m)", "Column 1 (X = 0 m)".
std::string RowText(const TChartOffer& offer, const TRowChoice& row);
