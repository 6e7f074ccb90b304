/*
 * Turns the design dialog's line or grid into a survey and says whether a design can be laid on a
 * record's cable set as the line asks. The check works in order: the grid's size first, then the
 * survey's own rules, then a trial laying on a copy of the record. The other functions prepare the
 * record a design starts from and the grid shape the dialog offers, which is capped so that lines
 * times nodes stay within kMaxDesignElectrodes.
 */
#include "shell/design_place.h"

#include "dialogs/three_d_grid_panel.h"

#include <algorithm>
#include <cctype>
#include <memory>

TDesignSurvey DesignSurveyOf(const TDesignLine& line) {
    if (!line.IsGrid()) return LineSurvey(line.Electrodes);
    // Both are made double before dividing, so a line spacing of 5 over an A of 2 gives 2.5
    // electrode spacings.
    return GridSurvey(line.Lines, line.Electrodes, double(line.LineSpacing) / double(line.A));
}

std::string DesignPlaceProblem(const TDesignLine& line, const TSequence& s) {
    // Checked before the survey so that an oversized grid is reported in lines and electrodes, not
    // by a survey rule.
    if (line.IsGrid() && line.Total() > kMaxDesignElectrodes)
        return std::to_string(line.Lines) + " lines of " + std::to_string(line.Electrodes) +
               " are " + std::to_string(line.Total()) + " electrodes, more than the " +
               std::to_string(kMaxDesignElectrodes) + " a design takes";
    // Capitalised survey messages get a lower-case first letter because the dialog prints them
    // after a colon.
    if (std::string problem = SurveyProblem(DesignSurveyOf(line)); !problem.empty()) {
        // The dialog's notes go on after a colon.
        problem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(problem[0])));
        return problem;
    }
    // The laying runs on a copy, so the caller's record is never changed; its answer is returned
    // as it is, empty when the design fits.
    auto trial = std::make_unique<TSequence>(s);
    return LayDesignOnCable(line, {}, *trial);
}

void ChooseDesignCable(TSequence& s, const TCable& cable) {
    s.ChooseCableSet(cable);
    // The grid position is reset to 0 in both directions.
    s.GridLineX = 0;
    s.GridLineY = 0;
}

TGridShape OfferedDesignGrid(const TSequence& s) {
    if (IsGrid(s)) return GridSettingsOf(s).Shape;
    return DesignGridOn(s.Cable, s.Spacing[0]);
}

TGridShape DesignGridOn(const TCable& cable, float a) {
    auto line = std::make_unique<TSequence>();
    line->ChooseCableSet(cable);
    line->Spacing[0] = a;
    TGridShape shape = GridSettingsOf(*line).Shape;
    // Integer division: with 4 lines, a line keeps at most a quarter of kMaxDesignElectrodes,
    // rounded down.
    shape.NodesPerLine = std::min(shape.NodesPerLine, kMaxDesignElectrodes / shape.Lines);
    return shape;
}
