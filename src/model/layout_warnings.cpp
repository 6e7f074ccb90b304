/*
 * Builds the warnings for a cable set and an electrode spacing a. LayoutWarnings runs two checks
 * in turn on one shared vector, so node-range warnings always come before spacing warnings. The
 * first check flags each non-empty segment whose last node lies beyond the electrode table. The
 * second flags each distinct node spacing that a is no whole multiple of, once per spacing value.
 */
#include "layout_warnings.h"

#include "common/numbers.h"
#include "model/sequence.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// "2nd", "3rd", "11th", "22nd"
std::string Ordinal(int n) {
    // The teens 11 to 13 keep "th" whatever their last digit: 112 has lastTwo 12 and gives
    // "112th", while 122 gives "122nd".
    const int lastTwo = n % 100, last = n % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13)
        suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

void AddNodesWithoutSlot(const TCable& cable, std::vector<std::string>& warnings) {
    for (const TSegment& segment : cable.Segments)
        if (!segment.IsEmpty() && segment.LastNode > kMaxElectrodeNumber)
            warnings.push_back("segment " + segment.Name() + " has nodes above " +
                               std::to_string(kMaxElectrodeNumber) +
                               "; a sequence has no electrode for them");
}

// The layout takes the next node at least a further along, so an a that
// is no whole multiple of a segment's node spacing puts the electrodes
// farther apart on the ground than the file says.
void AddSpacingOffTheNodes(const TCable& cable, float a, std::vector<std::string>& warnings) {
    std::set<float> warned;
    for (const TSegment& segment : cable.Segments) {
        const float spacing = segment.NodeSpacing;
        // Skips segments with no nodes, spacings that are zero, negative or NaN (the negated
        // comparison catches NaN), and spacings already reported, so segments that share a spacing
        // give one warning.
        if (segment.IsEmpty() || !(spacing > 0) || warned.count(spacing)) continue;
        const double ratio = double(a) / double(spacing);
        // Accepts a that lies within a relative 1e-4 of a whole multiple of at least one: a = 10
        // with spacing 5 gives ratio 2 and no warning. An a below half the spacing rounds to 0 and
        // is still warned about.
        if (std::round(ratio) >= 1 && std::fabs(ratio - std::round(ratio)) <= 1e-4 * ratio)
            continue;
        warned.insert(spacing);
        // The step is the smallest node count that reaches a, with 0.001 of slack for float noise
        // and at least 1: a = 7 with spacing 5 gives ceil(6.999 / 5) = 2, so every 2nd node, 10
        // apart.
        const int step = std::max(1, int(std::ceil((double(a) - 0.001) / double(spacing))));
        warnings.push_back(
            "a = " + ShortestDecimal(a) + " is not a whole multiple of the node spacing " +
            ShortestDecimal(spacing) + " of segment " + segment.Name() +
            ": the electrodes used are " +
            (step == 1 ? std::string("every node") : "every " + Ordinal(step) + " node") + ", " +
            ShortestDecimal(float(step) * spacing) +
            " apart on the ground, while the file places them " + ShortestDecimal(a) + " apart");
    }
}

} // namespace

std::vector<std::string> LayoutWarnings(const TCable& cable, float a) {
    std::vector<std::string> warnings;
    AddNodesWithoutSlot(cable, warnings);
    AddSpacingOffTheNodes(cable, a, warnings);
    return warnings;
}
