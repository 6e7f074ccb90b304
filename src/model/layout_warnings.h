#pragma once

#include "cable/cable.h"

#include <string>
#include <vector>

// What a cable set and an electrode spacing a would make that generation
// still accepts but the user did not ask for, one sentence each: nodes above
// the electrode table, which no sequence can use, and an a that is no whole
// multiple of a segment's node spacing, which puts the electrodes elsewhere
// on the ground than the sequence says. Shown by the command line and by the
// sequence dialog before anything is generated.
std::vector<std::string> LayoutWarnings(const TCable& cable, float a);
