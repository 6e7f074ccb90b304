#pragma once

#include "cable/cable.h"
#include "model/sequence.h"

#include <memory>

// The survey the pictures show, the same on every run so that a picture
// changes only when its window does: 48 electrodes 5 m apart on a cable set
// of two segments.
TCable SampleCable();

// Dipole-dipole a = 5 m, levels 1 to 6, on the sample cable set.
std::unique_ptr<TSequence> SampleDipoleDipole();
// Wenner-Schlumberger a = 5 m, levels 1 to 8, on the sample cable set.
std::unique_ptr<TSequence> SampleWennerSchlumberger();

// The README's grid: `generate --segment S1:1-96:1 --array dd --spacing 1
// --levels 1-6 --grid 4x24 --line-spacing 2`, 4 lines of 24 electrodes 1 m
// apart, 2 m between the lines, with the default readings across and
// between them.
std::unique_ptr<TSequence> SampleGrid();

// How many readings the optimised design of the pictures grows to: enough
// to show its additions, few enough to take a second or two.
inline constexpr int kSampleDesignReadings = 510;
