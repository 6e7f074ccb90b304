#pragma once

#include "chart/chart_choice.h"
#include "cli_args.h"
#include "model/expected_signal.h"

#include <optional>
#include <string>

// What plot's --view, --depth-band, --line and --column choose of the
// chart, and the site --resistivity, --current and --noise-floor give the
// signal view.
class TPlotChoiceOptions {
public:
    void AddTo(TOptionTable& table);
    // The choice the options make together; throws TUsageError when they do
    // not go together.
    TChartChoice Choice() const;
    const TSiteModel& Site() const { return site_; }

private:
    int view_ = 0;
    std::optional<int> band_;
    std::optional<TRowChoice> row_;
    std::string rowOption_;
    TSiteModel site_;
    std::string siteOption_;
};

// "plan view, depth band 2 (0.5 to 1 m)", "Level view of Line 2 (Y = 2 m)".
std::string ChoiceText(const TChartOffer& offer, const TChartChoice& choice);

inline constexpr const char* kPlotChoiceHelp =
    R"(  --view 1..5|plan   1 level (default), 2 investigation depth,
                     3 geometric factor, 4 cable array, 5 expected signal:
                     V = rho I / |K| of each reading on a uniform ground, in
                     mV on a log scale, with lines at the noise floor and at
                     10 times it (a reading whose terms cancel has no signal
                     and is left out, the legend says how many); plan: a
                     sequence laid on the ground (a grid, a 3D file) seen
                     from above, each reading at the middle of its
                     electrodes in the colour of its median depth
  --resistivity R    with --view 5: the ground's resistivity, ohm m (100)
  --current MA       with --view 5: the current injected, mA (100)
  --noise-floor MV   with --view 5: the receiver's noise floor, mV (0.1)
  --depth-band N     with --view plan: only the readings of depth band N, 1
                     the shallowest (the legend names the bands' depths)
  --line N           with --view 1, 2, 3 or 5: the pseudo-section of the
                     readings of line N of a sequence on the ground
                     (numbered from 1 in increasing Y)
  --column N         the same of column N (numbered in increasing X)
)";
