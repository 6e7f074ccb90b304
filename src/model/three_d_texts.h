#pragma once

#include "grid_generation.h"
#include "sequence.h"

#include <array>
#include <string>
#include <string_view>

// What the windows and the command line say about a grid survey.

// The layouts in the order the grid panel lists them (TGridLayout's order).
inline constexpr std::array<std::string_view, 2> kGridLayoutNames = {"Parallel", "Snake"};

// Why a grid is never continued.
inline constexpr const char* kGridContinuationText =
    "A grid is laid out whole from its first electrode: roll along and move along continue "
    "a line";

// The array and, for a grid, its lines: "3D Dipole dipole, 4 lines x 24, 2 m
// apart".
std::string ArrayAndGridText(const TSequence& s);

// "Made 960 readings: 552 along the lines, 92 across them, 316 between lines".
std::string GridCountsText(const TGridCounts& counts);

// Why some between-line readings are missing: "12 between-line readings left
// out: their |K| is above Max |K| 2261.947, too far apart for a measurable
// potential". Empty when none was left out.
std::string LeftOutText(const TGridCounts& counts, double maxK);

// The Max |K| a grid of this sequence is made with: the one given, or when
// that is 0 the default for its a.
double EffectiveMaxK(const TSequence& s, double maxK);
