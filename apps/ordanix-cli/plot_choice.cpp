/*
 * Turns plot's chart-choosing options into one TChartChoice. AddTo registers handlers that only
 * record each value. Choice is called after every argument is scanned; it checks how the values
 * combine and builds the choice. The site options write into a TSiteModel and keep the name of the
 * last one given, so Choice can name it in an error. ChoiceText turns a finished choice back into
 * words for the command's report line.
 */
#include "plot_choice.h"

#include "chart/chart_texts.h"
#include "site_options.h"

#include <vector>

namespace {

// A number far above any count of rows or bands: the sequence says how many
// it has.
constexpr int kMaxRowNumber = 1000;

// The words of --view: the chart's views numbered from 1, and "plan".
std::vector<std::string> ViewWords() {
    // With N chart views the words are "1" to "N", then "plan".
    std::vector<std::string> words;
    for (size_t view = 1; view <= kChartViews.size(); ++view)
        words.push_back(std::to_string(view));
    words.push_back("plan");
    return words;
}

} // namespace

void TPlotChoiceOptions::AddTo(TOptionTable& table) {
    table.AddChoice("--view", ViewWords(), [this](const std::string& v) {
        // The user numbers views from 1, while view_ indexes kChartViews from 0: "3" stores 2.
        view_ = v == "plan" ? kPlanView : std::stoi(v) - 1;
    });
    table.WithValue["--depth-band"] = [this](const std::string& v) {
        band_ = IntegerOption("--depth-band", v, 1, kMaxRowNumber);
    };
    for (const auto& [option, kind] :
         {std::pair{"--line", TRowKind::Line}, std::pair{"--column", TRowKind::Column}})
        table.WithValue[option] = [this, option, kind](const std::string& v) {
            // A repeated --line or --column replaces the earlier number. Only mixing the two is
            // refused, found by comparing the option's name with the one recorded.
            if (row_ && rowOption_ != option)
                throw TUsageError(
                    "--line and --column do not go together: choose a line or a column");
            row_ = TRowChoice{kind, IntegerOption(option, v, 1, kMaxRowNumber)};
            rowOption_ = option;
        };
    AddSiteOptions(table, false, [this](const std::string& option) -> TSiteModel& {
        siteOption_ = option;
        return site_;
    });
}

TChartChoice TPlotChoiceOptions::Choice() const {
    // These checks wait until all options are scanned because options come in any order:
    // --depth-band given before --view plan must not fail.
    if (band_ && view_ != kPlanView)
        throw TUsageError("--depth-band chooses readings of the plan view: give --view plan too");
    if (row_ && !IsSectionView(view_))
        throw TUsageError(rowOption_ + " draws a pseudo-section: give --view 1, 2, 3 or 5, not " +
                          (view_ == kPlanView ? "plan" : "4"));
    if (!siteOption_.empty() && view_ != kSignalView)
        throw TUsageError(siteOption_ + " sets the ground of the signal view: give --view 5 too");
    // An absent band becomes 0, which ChoiceText reads as every band.
    return {view_, band_.value_or(0), row_};
}

std::string ChoiceText(const TChartOffer& offer, const TChartChoice& choice) {
    if (choice.View == kPlanView) {
        // Band N names Bands[N-1], so band 2 reads the second entry; at throws when N is above the
        // offer's count of bands.
        if (choice.Band == 0) return "plan view";
        return "plan view, depth band " + std::to_string(choice.Band) + " (" +
               DepthBandText(offer.PlanView.Bands.at(choice.Band - 1)) + ")";
    }
    const std::string view = std::string(kChartViews[choice.View]) + " view";
    return choice.Row ? view + " of " + RowText(offer, *choice.Row) : view;
}
