#pragma once

#include "sequence.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The array list as the user sees it, in list order: the arrays on a line,
// then the same arrays on a grid of lines, each kGridArrayLines further down.
inline constexpr int kGridArrayLines = 6;
inline constexpr std::array<std::string_view, 2 * kGridArrayLines> kArrayListLines = {
    "------------   2D Resistivity   ---------------",
    "Dipole dipole",
    "Pole dipole",
    "Pole pole",
    "Wenner",
    "Wenner-Schlumberger",
    "------------   3D Resistivity   ---------------",
    "3D Dipole dipole",
    "3D Pole dipole",
    "3D Pole pole",
    "3D Wenner",
    "3D Wenner-Schlumberger",
};

inline constexpr std::array<std::string_view, 12> kVmnRangeLines = {
    "Vmn Maximum", "Vmn High",   "Vmn Medium", "Vmn Low",    "Vmn =Save energy", "Vab = 12 V",
    "Vab = 25 V",  "Vab = 50 V", "Vab = 100V", "Vab = 200V", "Vab = 400V",       "Vab = 800V",
};

inline constexpr std::array<int, 4> kTimeLines = {2000, 1000, 500, 250};

// List index of an array type code on a line; none for codes without a line.
std::optional<int> ArrayListIndex(int arrayType);
// The list line that shows a record's array: its line array's, raised to the
// grid lines when GridLineX is set; none for a code without a line.
std::optional<int> ArrayLineOf(const TSequence& s);
// Array type code of a list line, line or grid alike; atNone for a header
// line or no line.
int ArrayTypeOfListIndex(int index);

std::string QuadripoleLabel(const TQuadripole& q, std::string_view separator);
bool SameQuadripole(const TQuadripole& a, const TQuadripole& b);

std::string SpacingText(const TSequence& s, int length, bool withSuffix);
std::string ModeText(const TSequence& s);
std::string VmnRangeText(const TSequence& s);
std::string ArrayTypeText(const TSequence& s);
std::string LevelsText(const TSequence& s, int length, std::string_view separator);
