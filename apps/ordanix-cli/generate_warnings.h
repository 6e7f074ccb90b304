#pragma once

#include "cable/cable.h"

#include <ostream>

// Warnings about a cable set that generation still accepts, one line each on
// the given stream: nodes above the electrode table, which no sequence can
// use, and an electrode spacing a that is no whole multiple of the node
// spacing, which puts the electrodes elsewhere on the ground than the file
// says.
void WarnAboutNodesWithoutSlot(const TCable& cable, std::ostream& err);
void WarnAboutSpacingOffTheNodes(const TCable& cable, float a, std::ostream& err);
