#pragma once

#include "model/grid.h"
#include "model/grid_generation.h"
#include "model/sequence.h"

#include <optional>
#include <string>
#include <string_view>

// The rules of the sequence dialog's "3D Grid" panel that need no window.
// The record stores only the counts of lines and nodes (GridLineX, GridLineY);
// the panel holds the rest of what a grid is made with.
struct TGridSettings {
    TGridShape Shape;
    TGridReadings Readings;
};

bool SameGridSettings(const TGridSettings& a, const TGridSettings& b);

// What the panel shows for a record. A grid's own settings, read back from its
// electrodes and readings, so that making it again makes the same record; for
// a line, four lines sharing the cable set's nodes, a apart.
TGridSettings GridSettingsOf(const TSequence& s);

// The Max |K| field: the value, or the default of the sequence's a for 0.
std::string MaxKText(const TSequence& s, double maxK);
// The Max |K| a text asks for: `current` while the text still shows it, 0
// (the default, which follows a) for the default's text, none for a text that
// is not a number above 0.
std::optional<double> ReadMaxK(const TSequence& s, std::string_view text, double current);
inline constexpr const char* kMaxKProblem = "Max |K| must be a number above 0";

// The readings once the count of lines changed: "across" follows its default
// while it still shows the default of the old count; the lines apart stay
// below the count of lines.
TGridReadings ReadingsForLines(TGridReadings readings, int oldLines, int newLines);
