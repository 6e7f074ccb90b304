/*
 * Works out the settings the 3D Grid panel starts from. A grid record gives back its own shape and
 * readings, while a line record gets four lines that share the cable set's nodes. ReadingsForLines
 * keeps the readings within the count of lines when that count changes. MaxKText and ReadMaxK
 * convert between the Max |K| field's text and the stored value, in which 0 stands for the
 * default.
 */
#include "three_d_grid_panel.h"

#include "common/numbers.h"

#include <algorithm>

namespace {

constexpr int kDefaultLines = 4;

// The nodes of the cable set shared among the default count of lines.
int DefaultNodesPerLine(const TCable& cable) {
    int nodes = 0;
    for (const TSegment& segment : cable.Segments)
        if (!segment.IsEmpty()) nodes += segment.NodeCount();
    // Too few nodes for four lines of the minimum length keeps TGridShape's default count;
    // otherwise 96 nodes give 24 per line, capped at kMaxGridLines.
    if (nodes < kDefaultLines * kMinGridLines) return TGridShape{}.NodesPerLine;
    return std::min(nodes / kDefaultLines, kMaxGridLines);
}

TGridShape LineShape(const TSequence& s) {
    TGridShape shape;
    shape.Lines = kDefaultLines;
    shape.NodesPerLine = DefaultNodesPerLine(s.Cable);
    // A spacing of 0.001 or less keeps the default LineSpacing.
    if (s.Spacing[0] > 0.001f) shape.LineSpacing = s.Spacing[0];
    return shape;
}

} // namespace

bool SameGridSettings(const TGridSettings& a, const TGridSettings& b) {
    // Float and double fields are compared exactly, so any change in their bits counts as a
    // difference.
    return a.Shape.Lines == b.Shape.Lines && a.Shape.NodesPerLine == b.Shape.NodesPerLine &&
           a.Shape.LineSpacing == b.Shape.LineSpacing && a.Shape.Layout == b.Shape.Layout &&
           a.Readings.Across == b.Readings.Across &&
           a.Readings.BetweenLines == b.Readings.BetweenLines && a.Readings.MaxK == b.Readings.MaxK;
}

TGridSettings GridSettingsOf(const TSequence& s) {
    // A record that is not a grid gets the line defaults, with readings for four lines.
    if (!IsGrid(s)) return {LineShape(s), DefaultGridReadings(kDefaultLines)};
    // A record whose table describes no grid keeps its counts, brought into
    // range, on the default spacing.
    TGridShape fallback = LineShape(s);
    fallback.Lines = std::clamp(s.GridLineX, kMinGridLines, kMaxGridLines);
    fallback.NodesPerLine = std::clamp(s.GridLineY, kMinGridLines, kMaxGridLines);
    // GridShapeOf gives none when the table describes no grid, and the clamped counts are used
    // instead.
    TGridSettings settings{GridShapeOf(s).value_or(fallback), GridReadingsOf(s)};
    settings.Readings.BetweenLines =
        std::clamp(settings.Readings.BetweenLines, 0, settings.Shape.Lines - 1);
    return settings;
}

std::string MaxKText(const TSequence& s, double maxK) {
    TGridReadings readings;
    readings.MaxK = maxK;
    return ComputedDecimal(MaxKOf(s, readings));
}

std::optional<double> ReadMaxK(const TSequence& s, std::string_view text, double current) {
    // The text of the current value gives that value back unchanged, so a field left untouched
    // never rounds MaxK through its text.
    if (text == MaxKText(s, current)) return current;
    // The default's text maps back to 0, so the default goes on following a.
    if (text == MaxKText(s, 0)) return 0.0;
    const std::optional<double> value = ParseDecimal(text);
    // The negated test also refuses NaN, which compares false with anything.
    if (!value || !(*value > 0)) return std::nullopt;
    return *value;
}

TGridReadings ReadingsForLines(TGridReadings readings, int oldLines, int newLines) {
    // Across changes only while it still equals the old count's default, so a value the user set
    // is kept.
    if (readings.Across == DefaultGridReadings(oldLines).Across)
        readings.Across = DefaultGridReadings(newLines).Across;
    // The max with 0 keeps the upper bound at least the lower one when newLines is 0, which clamp
    // requires.
    readings.BetweenLines = std::clamp(readings.BetweenLines, 0, std::max(newLines - 1, 0));
    return readings;
}
