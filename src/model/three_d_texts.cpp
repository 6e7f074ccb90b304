#include "three_d_texts.h"

#include "common/display_text.h"
#include "common/numbers.h"
#include "grid.h"
#include "texts.h"

std::string ArrayAndGridText(const TSequence& s) {
    const std::string grid = GridText(s);
    return grid.empty() ? ArrayTypeText(s) : ArrayTypeText(s) + ", " + grid;
}

std::string GridCountsText(const TGridCounts& counts) {
    return "Made " + CountOf(counts.Total(), "reading") + ": " + std::to_string(counts.Along) +
           " along the lines, " + std::to_string(counts.Across) + " across them, " +
           std::to_string(counts.Between) + " between lines";
}

std::string LeftOutText(const TGridCounts& counts, double maxK) {
    if (counts.LeftOut == 0) return {};
    return CountOf(counts.LeftOut, "between-line reading") +
           " left out: " + (counts.LeftOut == 1 ? "its" : "their") + " |K| is above Max |K| " +
           ComputedDecimal(maxK) + ", too far apart for a measurable potential";
}

double EffectiveMaxK(const TSequence& s, double maxK) {
    return maxK > 0 ? maxK : DefaultMaxK(s);
}
