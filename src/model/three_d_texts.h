#pragma once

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
