#include "chart_key.h"

#include "chart_texts.h"
#include "common/numbers.h"
#include "model/geometry.h"
#include "plan_geometry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kSegmentColours = 4;

// Only the arrays laid out by generation have a geometric pseudo-depth; any
// other plots the level number itself.
bool HasGeometry(int arrayType) {
    switch (arrayType) {
    case atDipoleDipole:
    case atPoleDipole:
    case atPolePole:
    case atWennerSchlumberger:
    case atWenner:
        return true;
    default:
        return false;
    }
}

std::string DepthTitle(const TSequence& s, int view) {
    switch (view) {
    case dvLevel:
        if (s.ArrayType == atOptimised) return "Median depth (m)";
        return HasGeometry(s.ArrayType) ? "Pseudo-depth (m)" : "Level";
    case dvInvestigationDepth:
        return "Investigation depth (m)";
    default:
        return "Geometric factor |K| (m)";
    }
}

// Named as the sequence dialog names the lengths, with their value.
std::string LengthText(const TSequence& s, int length) {
    static const std::array<const char*, kLengths> names = {"a", "Second length", "Third length"};
    std::string text = names[length];
    if (s.Spacing[length] > 0) text += " = " + ShortestDecimal(s.Spacing[length]) + " m";
    return text;
}

TChartKey QuadripoleKey(const TSequence& s, int view) {
    TChartKey key{"Distance along the line (m)", DepthTitle(s, view), {}};
    for (int length = 0; length < kLengths; ++length)
        key.Legend.push_back({ColourOfCode(length), LengthText(s, length)});
    key.Legend.push_back({kOverlapRed, "Overlap: same shape and X as an earlier point"});
    key.Legend.push_back({kOverlapWhite, "Overlap after a red point"});
    return key;
}

// The segments drawn in each colour, in cable order.
std::array<std::vector<std::string>, kSegmentColours> SegmentsByColour(const TSequence& s) {
    std::array<std::vector<std::string>, kSegmentColours> names;
    int last = -1;
    for (int n = 1; n <= kMaxElectrodeNumber; ++n) {
        const int index = s.Cable.SegmentIndexOf(n);
        if (s.Electrodes[n].Kind != ekActive || index < 0 || index == last) continue;
        std::vector<std::string>& same = names[index % kSegmentColours];
        const std::string name = s.Cable.Segments[index].Name();
        if (std::find(same.begin(), same.end(), name) == same.end()) same.push_back(name);
        last = index;
    }
    return names;
}

// A grid's nodes are drawn as a map of the ground; a line's keep the
// chart's own scales, which spread them to show every one.
TChartKey CableKey(const TSequence& s) {
    TChartKey key{"X (m)", "Y (m)", {}};
    key.Plane = !LiesOnOneLine(s);
    const auto names = SegmentsByColour(s);
    for (int code = 0; code < kSegmentColours; ++code) {
        if (names[code].empty()) continue;
        std::string text = names[code].size() == 1 ? "Segment " : "Segments ";
        for (std::size_t i = 0; i < names[code].size(); ++i)
            text += (i > 0 ? ", " : "") + names[code][i];
        key.Legend.push_back({ColourOfCode(code), text});
    }
    key.Legend.push_back({kGray, "Not used"});
    return key;
}

} // namespace

TChartKey ChartKeyOf(const TSequence& s, int view) {
    return view == kCableView ? CableKey(s) : QuadripoleKey(s, view);
}
