#include "chart_key.h"

#include "chart_texts.h"
#include "common/display_text.h"
#include "common/numbers.h"
#include "model/geometry.h"
#include "plan_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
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
    case kSignalView:
        return "Expected signal (mV)";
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

// A reading is weak below ten times the floor and lost below the floor:
// the two lines show which are which.
std::vector<TChartLevel> NoiseLevels(const TSiteModel& site) {
    const double floor = ReadValue(site.NoiseFloorMv);
    return {{static_cast<float>(std::log10(floor)),
             {190, 0, 0},
             "Noise floor " + ShortestDecimal(site.NoiseFloorMv) + " mV"},
            {static_cast<float>(std::log10(10 * floor)),
             {220, 110, 0},
             "10 x noise floor " + ComputedDecimal(10 * floor) + " mV"}};
}

// What the signals rest on, and the readings whose terms cancel: they see
// no signal, which a log scale cannot show.
std::vector<std::string> SignalNotes(const TSequence& s, const TSiteModel& site) {
    std::vector<std::string> notes{"Ground " + ShortestDecimal(site.Resistivity) +
                                   " ohm m, current " + ShortestDecimal(site.CurrentMa) + " mA"};
    if (const auto silent = std::ranges::count(ExpectedSignals(s, site), 0.0); silent > 0)
        notes.push_back("Not drawn: " + CountOf(static_cast<int>(silent), "reading") +
                        " whose terms cancel (no signal)");
    return notes;
}

TChartKey SignalKey(const TSequence& s, const TSiteModel& site) {
    TChartKey key = QuadripoleKey(s, kSignalView);
    key.SignalScale = true;
    key.Levels = NoiseLevels(site);
    key.Notes = SignalNotes(s, site);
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

TChartKey ChartKeyOf(const TSequence& s, int view, const TSiteModel& site) {
    switch (view) {
    case kCableView:
        return CableKey(s);
    case kSignalView:
        return SignalKey(s, site);
    default:
        return QuadripoleKey(s, view);
    }
}
